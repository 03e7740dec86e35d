#include "core/base/memory_mark.h"

#include <unistd.h>

namespace zeb {

void MemoryMark::measure() {
  // The free physical memory stands for what the program could still
  // allocate; on any machine it runs on that is far above the ceiling.
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages < 0 || page_size <= 0) return;
  unsigned long bytes = static_cast<unsigned long>(pages);
  unsigned long size = static_cast<unsigned long>(page_size);
  note(bytes > kCeiling / size ? kCeiling : bytes * size);
}

}  // namespace zeb
