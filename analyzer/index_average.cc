#include "analyzer/index_average.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace zeb {

namespace {

constexpr int kMinimumPricedDays = 10;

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
    // The symbol field as the record holds it: seven characters, blank-padded.
    std::string symbol = stock.symbol();
    symbol.resize(std::min(symbol.find('\0'), symbol.size()));
    std::snprintf(text, sizeof text, "%4.4d %s                     ", i, symbol.c_str());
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
  name_index_record(index);
  (void)cache.read_index(core);
  core.open_failed = false;
  if (index.earnings(kLastUpdateDay) != core.calendar.current_day && core.run.index_stock_count != 0)
    return recompute_index_average(core, cache);
  return load_first_window(core, cache);
}

}  // namespace zeb
