// The memory low-water mark of a run: the smallest amount of free memory
// measured so far, never above 300000 bytes. The log shows it on its
// "Memory Unused" lines; start-up, shutdown and the key hook measure it.
#pragma once

namespace zeb {

struct MemoryMark {
  static constexpr unsigned long kCeiling = 300000;
  unsigned long low = kCeiling;

  // Measures the free memory now and lowers the mark when it is smaller.
  void measure();
  // Lowers the mark to `free_bytes` when that is smaller (measure() and tests).
  void note(unsigned long free_bytes) {
    if (free_bytes < low) low = free_bytes;
  }
};

}  // namespace zeb
