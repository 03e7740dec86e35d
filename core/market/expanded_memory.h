// Expanded memory as the stock cache uses it: a pool of 16 KB pages, handed
// out in blocks that are addressed by a handle and reached only by copying
// bytes in and out. On a modern machine it is emulated in ordinary memory;
// its capacity can be limited (environment variable ZEB_EMS_PAGES) so that a
// short supply behaves as it did on a machine with little expanded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zeb {

// The environment variable that limits the emulated pages: a page count, or
// "none" for a machine without an expanded-memory driver.
inline constexpr const char* kEmsPagesVariable = "ZEB_EMS_PAGES";
inline constexpr size_t kEmsPageBytes = 16384;
inline constexpr int kEmsDefaultPages = 2048;  // 32 MB, the most a driver ever offered

// Error codes, as a driver reports them (a byte; 0 for success).
enum EmsError : uint8_t {
  kEmsOk = 0,
  kEmsNotStarted = 0x80,  // no driver, or start-up not called
  kEmsBadHandle = 0x83,
  kEmsNoPages = 0x88,  // not enough free pages
  kEmsZeroPages = 0x89,
  kEmsOutOfBlock = 0x93,  // copy reaches past the block's end
};

class ExpandedMemory {
 public:
  // A pool of `pages` pages; a negative count stands for a machine without a driver.
  explicit ExpandedMemory(int pages = kEmsDefaultPages) : capacity_(pages) {}
  // The pool ZEB_EMS_PAGES asks for (the default size when it is unset or unreadable).
  static ExpandedMemory from_environment();
  // Parses a ZEB_EMS_PAGES value: a count, or "none" (-1).
  static int pages_from_text(std::string_view text);

  // Detects the driver; false (error kEmsNotStarted) when there is none.
  bool start();
  bool started() const { return started_; }

  // Allocates a block of `bytes` bytes rounded up to whole pages; returns its
  // handle, or -1 with the error code set.
  int allocate(size_t bytes);
  // Copies `count` bytes from `source` into the block at `offset`.
  bool write(int handle, size_t offset, const void* source, size_t count);
  // Copies `count` bytes of the block at `offset` into `target`.
  bool read(int handle, size_t offset, void* target, size_t count);
  bool free(int handle);

  uint8_t last_error() const { return last_error_; }
  int pages_total() const { return capacity_ < 0 ? 0 : capacity_; }
  int pages_free() const { return pages_total() - pages_used_; }

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    int pages = 0;
  };
  Block* block(int handle);
  bool fail(uint8_t code) {
    last_error_ = code;
    return false;
  }
  int fail_handle(uint8_t code) {
    last_error_ = code;
    return -1;
  }

  int capacity_;
  int pages_used_ = 0;
  bool started_ = false;
  uint8_t last_error_ = kEmsOk;
  std::vector<Block> blocks_;  // index = handle; a freed block has no bytes
};

}  // namespace zeb
