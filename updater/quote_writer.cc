#include "updater/quote_writer.h"

#include <algorithm>

namespace zeb {

namespace {

int32_t clamp_volume(int32_t v) { return std::clamp<int32_t>(v, 0, kMaxVolume); }
int32_t clamp_price(int32_t p) { return std::clamp<int32_t>(p, 0, kMaxPrice); }
int previous_day(int day) { return day == 0 ? kTradingDays - 1 : day - 1; }

// A stock file that cannot be written leaves the old file; the run goes on
// with the next stock. The record stays stored in the cache either way.
Status write_stock(StockRecords& stocks, int stock) {
  Status stored = stocks.store(stock);
  Status written = stocks.write_file(stock);
  return written ? stored : written;
}

// A stock file that could not be written, reported and counted (once: a
// stock whose file could not be read either counts already).
void not_written(QuoteStorage& storage, const Status& why, int stock) {
  const bool counted = stock > 0 && storage.stocks.file_unread(stock);
  storage.report.stock_file_not_written(why.message(), !counted);
  if (!counted) ++storage.table.counters.file_errors;
}

// The same, the failure reported: inside a file batch only what fails at
// once (the rest fails at the commit). False when it failed.
bool write_stock_reported(QuoteStorage& storage, int stock) {
  Status w = write_stock(storage.stocks, stock);
  if (!w) not_written(storage, w, stock);
  return w.is_ok();
}

// Commits a file batch; every file that could not be written is reported.
// The stocks whose files failed, in `failed` when given.
void commit_reported(QuoteStorage& storage, std::vector<int>* failed = nullptr) {
  std::vector<FailedWrite> failures;
  const Status w = storage.stocks.commit_files(&failures);
  if (failures.empty() && !w) failures.push_back({-1, w});
  for (const FailedWrite& f : failures) {
    not_written(storage, f.status, f.stock);
    if (failed) failed->push_back(f.stock);
  }
}

// A stock whose file could not be read (the cache logged its name): its
// record was empty, and the update is written into a file made anew.
void note_unread(QuoteStorage& storage, int stock) {
  if (!storage.stocks.file_unread(stock)) return;
  ++storage.table.counters.file_errors;
  storage.report.sink().stock_file_failed();
}

}  // namespace

void holiday_update(QuoteStorage& storage) {
  StockRecords& stocks = storage.stocks;
  const int day = storage.settings.first_day;
  storage.report.holiday_started();
  stocks.begin_file_batch();
  for (int s = 1; s <= stocks.count(); ++s) {
    storage.report.holiday_stock(s);
    StockRecord& rec = stocks.fetch(s);
    note_unread(storage, s);
    rec.set_day(day, 0, 0);
    write_stock_reported(storage, s);
  }
  commit_reported(storage);
  storage.settings.next_stock = stocks.count() + 1;
}

void write_daily_window(QuoteStorage& storage) {
  StockRecords& stocks = storage.stocks;
  UpdateSettings& settings = storage.settings;
  std::vector<Quote>& quotes = storage.table.quotes;
  const int day = settings.first_day;
  const int count = stocks.count();
  const int cache = stocks.cache_size();
  ImportCounters& n = storage.table.counters;

  if (settings.share_volume) {
    for (int d = 1; d <= cache && d < static_cast<int>(quotes.size()); ++d) {
      Quote& q = quotes[static_cast<size_t>(d)];
      q.volume = q.volume < 0 ? 0 : q.volume / 100;
    }
  }
  storage.report.writing_stock_files();
  // The window's files are written together; each stays whole on its own.
  stocks.begin_file_batch();
  std::vector<int> updated;  // stocks of the window with a quote, written so far
  for (int d = 1; d <= cache; ++d) {
    const int s = settings.next_stock + d - 1;
    if (s > count) break;
    storage.report.stocks_processed(s);
    StockRecord& rec = stocks.fetch(s);
    note_unread(storage, s);
    rec.set_day(day, 0, 0);
    Quote q = d < static_cast<int>(quotes.size()) ? quotes[static_cast<size_t>(d)] : Quote{};
    if (q.empty() && n.stocks_updated > 0) storage.report.not_updated(rec.symbol());
    int32_t price = q.price, volume = q.volume;
    if (price == 0) {
      // No trade on the update day: carry the last close forward, with no
      // volume (the shares of the day the close is from were not traded on
      // this one).
      int prev = previous_day(day);
      price = rec.price_cents(prev);
      if (price == 0) price = rec.price_cents(previous_day(prev));
      volume = 0;
    }
    rec.set_day(day, clamp_price(price), clamp_volume(volume));
    if (write_stock_reported(storage, s)) {
      if (!q.empty()) updated.push_back(s);
    } else if (!q.empty()) {
      ++n.unwritten_updates;
    }
  }
  std::vector<int> failed;
  commit_reported(storage, &failed);
  for (int s : failed)
    if (std::find(updated.begin(), updated.end(), s) != updated.end()) ++n.unwritten_updates;
  // The window's totals once its files are written: the stocks whose quote
  // reached their file, and the errors of the capture log and of the files.
  storage.report.end_of_file(n.stocks_updated - n.unwritten_updates, storage.window_last(),
                             n.total_errors + n.file_errors);
  settings.next_stock += cache;
  // A window that cannot be loaded holds no records of its stocks to write:
  // the update ends there, reported, and the stocks not reached keep their
  // files as they were.
  if (settings.next_stock <= count) {
    if (Status loaded = stocks.load_window(settings.next_stock); !loaded) {
      storage.report.window_not_loaded(loaded.message());
      settings.next_stock = count + 1;
    }
  }
}

Status write_historical_stock(QuoteStorage& storage, int stock) {
  ImportCounters& n = storage.table.counters;
  if (stock == 0 || n.days_updated == 0) return Status::ok();
  StockRecords& stocks = storage.stocks;
  const int first_day = storage.settings.first_day;
  auto day_at = [&](int pos) { return (first_day + pos) % kTradingDays; };
  auto entry = [&](int day) -> Quote& { return storage.table.quotes[static_cast<size_t>(day)]; };

  int first = -1, last = -1;
  for (int pos = 0; pos < kTradingDays; ++pos) {
    Quote& q = entry(day_at(pos));
    if (q.empty()) continue;
    if (first < 0) first = pos;
    last = pos;
    if (storage.settings.share_volume) q.volume = q.volume < 0 ? 0 : q.volume / 100;
  }
  StockRecord& rec = stocks.fetch(stock);
  note_unread(storage, stock);
  if (first >= 0) {
    for (int pos = first; pos <= last; ++pos) {
      const int day = day_at(pos);
      const Quote& q = entry(day);
      if (q.empty()) {
        const auto& kept = storage.table.kept_days;
        if (kept.empty() || !kept[static_cast<size_t>(day)]) rec.set_day(day, 0, 0);
        continue;
      }
      if (q.price == kNotTradedMark) {
        // The last close before the day; the update range's oldest day has
        // none (the slot before it holds the newest day).
        int32_t price = pos >= 1 ? rec.price_cents(day_at(pos - 1)) : 0;
        if (price == 0 && pos >= 2) price = rec.price_cents(day_at(pos - 2));
        rec.set_day(day, clamp_price(price), 0);
      } else {
        rec.set_day(day, clamp_price(q.price), clamp_volume(q.volume));
      }
    }
  }
  const Status written = write_stock(stocks, stock);
  // A stock whose file could not be written was not updated (the caller
  // reports the failure).
  if (written) {
    n.total_days += n.days_updated;
    std::vector<int>& counted = storage.table.updated_stocks;
    if (std::find(counted.begin(), counted.end(), stock) == counted.end()) {
      counted.push_back(stock);
      ++n.stocks_updated;
    }
  } else if (!stocks.file_unread(stock)) {
    ++n.file_errors;
  }
  storage.report.days_updated(n.days_updated);
  storage.report.stocks_updated(n.stocks_updated);
  storage.report.total_errors(n.total_errors + n.file_errors);
  storage.report.end_of_stock(n.days_updated, n.stock_errors);
  return written;
}

void report_totals(QuoteStorage& storage) {
  const ImportCounters& n = storage.table.counters;
  storage.report.totals(n.total_days, n.total_errors + n.file_errors, n.stocks_updated,
                        storage.stocks.count());
}

}  // namespace zeb
