/*
 * Emulates a driver's paged memory with heap blocks. start() must succeed before allocate(),
 * write(), read() or free() will work; allocate() hands out an index into blocks_ as the handle,
 * and the other three look it up through block(). These calls leave their outcome in last_error_,
 * and pages_used_ keeps the count that allocate() checks against the capacity.
 */
#include "core/market/expanded_memory.h"

#include <cstdlib>
#include <cstring>

#include "core/base/text_format.h"

namespace zeb {

int ExpandedMemory::pages_from_text(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text == "none" || text == "NONE") return -1;
  int pages = 0;
  // A negative number gives the default too; only the word none yields -1.
  if (!parse_whole_number(text, pages) || pages < 0) return kEmsDefaultPages;
  return pages;
}

ExpandedMemory ExpandedMemory::from_environment() {
  const char* value = std::getenv(kEmsPagesVariable);
  return ExpandedMemory(value ? pages_from_text(value) : kEmsDefaultPages);
}

bool ExpandedMemory::start() {
  // A capacity of 0 does start; allocations then fail with kEmsNoPages.
  if (capacity_ < 0) return fail(kEmsNotStarted);
  started_ = true;
  last_error_ = kEmsOk;
  return true;
}

ExpandedMemory::Block* ExpandedMemory::block(int handle) {
  // The pointer returned below holds only until allocate() next grows blocks_.
  if (handle < 0 || handle >= static_cast<int>(blocks_.size()) || !blocks_[handle].bytes) return nullptr;
  return &blocks_[handle];
}

int ExpandedMemory::allocate(size_t bytes) {
  if (!started_) return fail_handle(kEmsNotStarted);
  if (bytes == 0) return fail_handle(kEmsZeroPages);
  // Rounds up: 16385 bytes take 2 pages.
  int pages = static_cast<int>((bytes + kEmsPageBytes - 1) / kEmsPageBytes);
  if (pages > pages_free()) return fail_handle(kEmsNoPages);
  Block b;
  b.size = static_cast<size_t>(pages) * kEmsPageBytes;
  b.bytes = std::make_unique<uint8_t[]>(b.size);  // zero-filled
  b.pages = pages;
  pages_used_ += pages;
  last_error_ = kEmsOk;
  // The lowest freed handle is used again before the list grows.
  for (size_t h = 0; h < blocks_.size(); ++h) {
    if (!blocks_[h].bytes) {
      blocks_[h] = std::move(b);
      return static_cast<int>(h);
    }
  }
  blocks_.push_back(std::move(b));
  return static_cast<int>(blocks_.size() - 1);
}

bool ExpandedMemory::write(int handle, size_t offset, const void* source, size_t count) {
  if (!started_) return fail(kEmsNotStarted);
  Block* b = block(handle);
  if (!b) return fail(kEmsBadHandle);
  // Written as a subtraction because offset + count could wrap round and pass the test.
  if (offset > b->size || count > b->size - offset) return fail(kEmsOutOfBlock);
  if (count) std::memcpy(b->bytes.get() + offset, source, count);
  last_error_ = kEmsOk;
  return true;
}

bool ExpandedMemory::read(int handle, size_t offset, void* target, size_t count) {
  if (!started_) return fail(kEmsNotStarted);
  Block* b = block(handle);
  if (!b) return fail(kEmsBadHandle);
  if (offset > b->size || count > b->size - offset) return fail(kEmsOutOfBlock);
  if (count) std::memcpy(target, b->bytes.get() + offset, count);
  last_error_ = kEmsOk;
  return true;
}

bool ExpandedMemory::free(int handle) {
  if (!started_) return fail(kEmsNotStarted);
  Block* b = block(handle);
  if (!b) return fail(kEmsBadHandle);
  // Must precede the reset, which clears the page count. The emptied entry stays in blocks_, so
  // other handles keep their index.
  pages_used_ -= b->pages;
  *b = Block();
  last_error_ = kEmsOk;
  return true;
}

}  // namespace zeb
