#include "core/market/stock_cache_startup.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zeb {

namespace {

constexpr const char* kMemoryFailed = "**** MEMORY ALLOCATION FAILED";
constexpr const char* kEmsStartFailed = "**** EMS INITIALIZATION FAILED";
constexpr int kMinimumBlocks = 15;
constexpr int kFallbackCacheSize = 26;

CacheStartup memory_failure(const char* message) {
  CacheStartup r;
  r.outcome = CacheStartup::Outcome::kMemory;
  r.message = message;
  return r;
}

}  // namespace

MemoryLimits MemoryLimits::from_environment() {
  MemoryLimits limits;
  if (const char* value = std::getenv(kRecordSlotsVariable)) {
    int slots = 0;
    const char* end = value + std::strlen(value);
    auto [ptr, ec] = std::from_chars(value, end, slots);
    if (ec == std::errc() && ptr == end && slots >= 0) limits.record_slots = slots;
  }
  return limits;
}

CacheStartup allocate_stock_cache(CoreState& core, StockCache& cache, const MemoryLimits& limits,
                                  ExpandedMemory memory) {
  int size = core.run.cache_size;
  int symbols = core.run.symbol_capacity;
  bool limited = limits.record_slots >= 0;
  if (!core.run.expanded_memory) {
    // Slots 0 .. S; with room for fewer, a cache of 26 stocks still runs.
    if (limited && limits.record_slots < size + 1) {
      if (limits.record_slots < kFallbackCacheSize + 1) return memory_failure(kMemoryFailed);
      size = kFallbackCacheSize;
    }
    core.run.cache_size = size;
    cache.use_conventional(size, symbols);
    return CacheStartup();
  }
  // Only the index record and the transfer buffer live in conventional memory.
  if (limited && limits.record_slots < 2) return memory_failure(kMemoryFailed);
  if (!cache.use_expanded(size, symbols, std::move(memory))) return memory_failure(kEmsStartFailed);
  int failed = cache.allocate_blocks();
  if (failed >= 0) {
    char text[64];
    std::snprintf(text, sizeof text, "**** EMS ALLOCATION FAILED, CODE = %d", cache.ems_error());
    core.show_progress(2, 2, text, ProgressStyle::kTitle);
    if (failed < kMinimumBlocks) {
      cache.release();
      CacheStartup r;
      r.outcome = CacheStartup::Outcome::kExpandedBlocks;
      r.message = text;
      return r;
    }
    int cut = failed < 29 ? 130 : failed < 58 ? 260 : 520;
    size = std::min(size, cut);
    cache.cut_expanded(size, failed - 1);
    core.run.cache_size = size;
  }
  return CacheStartup();
}

void name_index_record(StockRecord& index) {
  auto& b = index.bytes();
  index.set_symbol(kIndexSymbol);
  b[StockRecord::kSymbolOffset + StockRecord::kSymbolLength] = 0;
  index.set_name(kIndexName);
  b[StockRecord::kNameOffset + StockRecord::kNameLength] = 0;
}

}  // namespace zeb
