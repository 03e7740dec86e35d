/*
 * Settles the size of the stock cache at start-up and names the index average's record. With
 * conventional memory the slot limit is checked before the cache is set up; with expanded memory
 * the blocks are tried first and the cache is then cut to what was had. When start-up goes on,
 * core.run.cache_size is the size in use.
 */
#include "core/market/stock_cache_startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/text_format.h"

namespace zeb {

namespace {

constexpr const char* kMemoryFailed = "**** MEMORY ALLOCATION FAILED";
constexpr const char* kEmsStartFailed = "**** EMS INITIALIZATION FAILED";
constexpr int kMinimumBlocks = 15;
constexpr int kFallbackCacheSize = 26;

}  // namespace

MemoryLimits MemoryLimits::from_environment() {
  MemoryLimits limits;
  if (const char* value = std::getenv(kRecordSlotsVariable)) {
    int slots = 0;
    // Text that does not parse, or a negative number, leaves -1 and so no limit; 0 is a real
    // limit.
    if (parse_whole_number(value, slots) && slots >= 0) limits.record_slots = slots;
  }
  return limits;
}

StartupFailure allocate_stock_cache(CoreState& core, StockCache& cache, const MemoryLimits& limits,
                                    ExpandedMemory memory) {
  int size = core.run.cache_size;
  int symbols = core.run.symbol_capacity;
  bool limited = limits.record_slots >= 0;
  if (!core.run.expanded_memory) {
    // Slots 0 .. S; with room for fewer, a cache of 26 stocks still runs.
    if (limited && limits.record_slots < size + 1) {
      // Room for 27 slots or more means size was above 26 here, so the fallback can only shrink
      // it: size 100 with 50 slots gives 26, not 49.
      if (limits.record_slots < kFallbackCacheSize + 1) return StartupFailure::memory(kMemoryFailed);
      size = kFallbackCacheSize;
    }
    core.run.cache_size = size;
    cache.use_conventional(size, symbols);
    return StartupFailure::none();
  }
  // Only the index record and the transfer buffer live in conventional memory.
  if (limited && limits.record_slots < 2) return StartupFailure::memory(kMemoryFailed);
  if (!cache.use_expanded(size, symbols, std::move(memory))) return StartupFailure::memory(kEmsStartFailed);
  if (cache.allocate_blocks()) return StartupFailure::none();
  const int failed = cache.block_count();
  char text[64];
  std::snprintf(text, sizeof text, "**** EMS ALLOCATION FAILED, CODE = %d", cache.ems_error());
  if (failed < kMinimumBlocks) {
    cache.release();
    return StartupFailure::message(text);
  }
  core.show_progress({ProgressEvent::Kind::kNotice, 0, text});
  // A failure at 40 blocks cuts a size of 400 to 260 but leaves 200 as it is.
  const int cut = failed < 29 ? 130 : failed < 58 ? 260 : 520;
  size = std::min(size, cut);
  cache.cut_expanded(size, failed - 1);
  core.run.cache_size = size;
  return StartupFailure::none();
}

void name_index_record(StockRecord& index) {
  auto& b = index.bytes();
  index.set_symbol(kIndexSymbol);
  b[StockRecord::kSymbolOffset + StockRecord::kSymbolLength] = 0;
  index.set_name(kIndexName);
  b[StockRecord::kNameOffset + StockRecord::kNameLength] = 0;
}

}  // namespace zeb
