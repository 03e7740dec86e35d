#include "analyzer/index_average.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "analyzer/engine/price_history.h"

namespace zeb {

namespace {

constexpr int kMinimumPricedDays = 10;

// Loads the first cache window with stock 1 current; the stock list has
// then been read for the run.
StartupFailure load_first_window(CoreState& core, StockCache& cache) {
  bool list_read = false;
  Status status = cache.reload(core, 1, list_read);
  // Only a stock list that could not be read ends the start-up; an
  // expanded-memory failure while loading is logged where it arose.
  if (!list_read) return StartupFailure::open(core, SystemFile::kStockList, status);
  cache.mark_list_read();
  return StartupFailure::none();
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

StartupFailure recompute_index_average(CoreState& core, StockCache& cache) {
  StockRecord& index = cache.index_record();
  prepare_record(index, "", core.calendar.year, true);
  index.set_earnings(kLastUpdateDay, static_cast<int16_t>(core.calendar.current_day));

  StartupFailure loaded = load_first_window(core, cache);
  if (loaded.failed()) return loaded;
  if (cache.stock_count() == 0) return loaded;

  // Per day: price-ratio sum, volume-ratio sum, contributing stocks, and
  // those of them with volumes.
  std::array<int64_t, kTradingDays> price_sum{}, volume_sum{};
  std::array<int32_t, kTradingDays> count{}, volume_count{};
  const int today = std::clamp(core.calendar.current_day, 0, kTradingDays - 1);
  const int last = std::min(cache.stock_count(), core.run.index_stock_count);
  int unread = 0;  // stocks whose file could not be read
  for (int i = 1; i <= last; ++i) {
    // A stock that cannot be fetched (its expanded-memory failure is
    // logged) does not contribute, nor one whose file could not be read
    // (told by the cache): its record is empty, not the stock's.
    if (!cache.get_stock(core, i)) continue;
    if (cache.file_unread(i)) {
      ++unread;
      continue;
    }
    const StockRecord& stock = cache.current();
    // The symbol field as the record holds it: seven characters, blank-padded.
    std::string symbol = stock.symbol();
    symbol.resize(std::min(symbol.find('\0'), symbol.size()));
    core.show_progress({ProgressEvent::Kind::kIndexStock, i, symbol});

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
    // A stock without volumes (closes imported without them) still
    // counts in the index's prices, not in its volume.
    const int64_t average_volume = volume_total / priced_days;
    for (int d = 0; d < kTradingDays; ++d) {
      int32_t price = stock.price_cents(d);
      if (price <= 0) continue;
      price_sum[d] += index_price_ratio(price, reference);
      ++count[d];
      if (average_volume <= 0) continue;
      volume_sum[d] += int64_t{stock.volume(d)} * 100 / average_volume;
      ++volume_count[d];
    }
  }

  bool any_day = false;
  for (int d = 0; d < kTradingDays; ++d) {
    if (price_sum[d] == 0) continue;
    any_day = true;
    // A day of the index reads 100.00 at the reference prices; values the
    // record cannot hold are held at its limits.
    int64_t ratio = std::clamp<int64_t>(price_sum[d] / count[d], 0, 32767 * 100 + 99);
    int64_t volume =
        volume_count[d] == 0 ? 0 : std::clamp<int64_t>(volume_sum[d] / volume_count[d], 0, kMaxRecordVolume);
    index.set_dollars(d, static_cast<int16_t>(ratio / 100));
    index.set_volume_field(d, static_cast<int32_t>(volume * 100 + ratio % 100));
  }

  // The file keeps an index only when it stands for the stocks: one made
  // without data (no stock had any day), or without stocks whose files
  // could not be read, would be kept as up to date by later runs that can
  // read them. It is computed again at the next start instead.
  if (!any_day || unread > 0) {
    if (!any_day) core.log.write("\nIndex average not stored: no stock had data");
    else
      core.log.printf("\nIndex average not stored: %d stock file%s could not be read", unread,
                      unread == 1 ? "" : "s");
    cache.get_stock(core, 0);
    return StartupFailure::none();
  }
  Status written = cache.get_stock(core, 0);
  if (written) written = cache.write_current(core);
  if (!written) core.log.write(write_failed_log_text("INDEX.DAT"));
  return StartupFailure::none();
}

StartupFailure bring_index_average_up_to_date(CoreState& core, StockCache& cache) {
  StockRecord& index = cache.index_record();
  name_index_record(index);
  // An index file that is missing or broken leaves the record prepared,
  // and the index average is computed afresh.
  const bool index_read = cache.read_index(core).is_ok();
  // An index file without a single day of data stands for no stocks (one
  // written from stock files that could not be read): computed again.
  bool any_day = false;
  for (int d = 0; d < kTradingDays && !any_day; ++d) any_day = index.price_cents(d) > 0;
  const bool outdated =
      !index_read || !any_day || index.earnings(kLastUpdateDay) != core.calendar.current_day;
  if (outdated && core.run.index_stock_count != 0) return recompute_index_average(core, cache);
  return load_first_window(core, cache);
}

}  // namespace zeb
