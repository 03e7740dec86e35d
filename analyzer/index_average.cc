#include "analyzer/index_average.h"

#include <algorithm>
#include <array>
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
constexpr int kMinimumPricedDays = 10;

CacheStartup memory_failure(const char* message) {
  CacheStartup r;
  r.outcome = CacheStartup::Outcome::kMemory;
  r.message = message;
  return r;
}

CacheStartup open_failure(SystemFile file) {
  CacheStartup r;
  r.outcome = CacheStartup::Outcome::kOpenFailed;
  r.file = file;
  return r;
}

// Loads the first cache window with stock 1 current; the stock list has
// then been read for the run.
CacheStartup load_first_window(CoreState& core, StockCache& cache) {
  cache.set_window_first(1);
  cache.current_stock = cache.requested_stock = 1;
  Status status = cache.reload(core);
  if (!status && core.open_failed) return open_failure(SystemFile::kStockList);
  cache.list_read_once = true;
  return CacheStartup();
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

int64_t index_price_ratio(int32_t price, int32_t reference) {
  if (reference <= 0) return 0;
  // Large prices are scaled down first so that 32 bits hold the product;
  // against a reference below 10.00 that would divide by zero, so the exact
  // ratio is taken in 64 bits instead.
  if (price > 100000 && reference >= 1000) return int64_t{price} * 10 / (reference / 1000);
  return int64_t{price} * 10000 / reference;
}

CacheStartup recompute_index_average(CoreState& core, StockCache& cache) {
  StockRecord& index = cache.index_record();
  prepare_record(index, "", core.calendar.year, true);
  index.set_earnings(kLastUpdateDay, static_cast<int16_t>(core.calendar.current_day));

  CacheStartup loaded = load_first_window(core, cache);
  if (!loaded.ok()) return loaded;
  if (cache.stock_count() == 0) return loaded;

  // Per day: price-ratio sum, volume-ratio sum, contributing stocks.
  std::array<int64_t, kTradingDays> price_sum{}, volume_sum{};
  std::array<int32_t, kTradingDays> count{};
  const int today = std::clamp(core.calendar.current_day, 0, kTradingDays - 1);
  const int last = std::min(cache.stock_count(), core.run.index_stock_count);
  for (int i = 1; i <= last; ++i) {
    if (cache.get_stock(core, i) < 0) continue;
    const StockRecord& stock = cache.current();
    core.show_progress(1, 7, "STOCK INDEX CALCULATION  : ", ProgressStyle::kLabel);
    char text[64];
    std::snprintf(text, sizeof text, "%4.4d %s                     ", i, cache.symbol_buffer().c_str());
    core.show_progress(1, 34, text, ProgressStyle::kLabel);

    int32_t reference = 0;
    for (int back = 0; back < 3 && reference <= 0; ++back)
      reference = stock.price_cents((today - back + kTradingDays) % kTradingDays);
    if (reference <= 0) continue;

    int64_t volume_total = 0;
    int priced_days = 0;
    for (int d = 0; d < kTradingDays; ++d) {
      if (stock.price_cents(d) <= 0) continue;
      volume_total += stock.volume(d);
      ++priced_days;
    }
    if (priced_days < kMinimumPricedDays) continue;
    int64_t average_volume = volume_total / priced_days;
    if (average_volume <= 0) continue;
    for (int d = 0; d < kTradingDays; ++d) {
      int32_t price = stock.price_cents(d);
      if (price <= 0) continue;
      price_sum[d] += index_price_ratio(price, reference);
      volume_sum[d] += int64_t{stock.volume(d)} * 100 / average_volume;
      ++count[d];
    }
  }

  for (int d = 0; d < kTradingDays; ++d) {
    if (price_sum[d] == 0) continue;
    // A day of the index reads 100.00 at the reference prices; values the
    // record cannot hold are held at its limits.
    int64_t ratio = std::clamp<int64_t>(price_sum[d] / count[d], 0, 32767 * 100 + 99);
    int64_t volume = std::clamp<int64_t>(volume_sum[d] / count[d], 0, 21474835);
    index.set_dollars(d, static_cast<int16_t>(ratio / 100));
    index.set_volume_field(d, static_cast<int32_t>(volume * 100 + ratio % 100));
  }

  cache.get_stock(core, 0);
  if (!cache.write_current(core)) core.log.printf("\nWrite failed for file INDEX.DAT");
  return CacheStartup();
}

CacheStartup bring_index_average_up_to_date(CoreState& core, StockCache& cache) {
  StockRecord& index = cache.index_record();
  auto& b = index.bytes();
  index.set_symbol(kIndexSymbol);
  b[7] = 0;
  index.set_name(kIndexName);
  b[StockRecord::kNameOffset + StockRecord::kNameLength] = 0;
  (void)cache.read_index(core);
  core.open_failed = false;
  if (index.earnings(kLastUpdateDay) != core.calendar.current_day && core.run.index_stock_count != 0)
    return recompute_index_average(core, cache);
  return load_first_window(core, cache);
}

}  // namespace zeb
