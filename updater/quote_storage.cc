/*
 * Collects imported quotes in one table, indexed by window slot in daily runs and by day in
 * historical ones, and keeps counters and report in step with it. clear() has to size the table
 * before quotes are stored. An entry counts as taken once its price is no longer -1, which is how
 * the first quote wins.
 */
#include "updater/quote_storage.h"

#include <algorithm>

namespace zeb {

int QuoteStorage::window_last() const {
  // The last window can be short: next_stock 401, a cache of 200 and 450 stocks give 450, not 600.
  return std::min(settings.next_stock + stocks.cache_size() - 1, stocks.count());
}

void QuoteStorage::clear() {
  // The extra entry is there because slots start at 1. Counters and updated_stocks are left alone.
  size_t n = static_cast<size_t>(std::max(stocks.cache_size() + 1, kTradingDays));
  table.quotes.assign(n, Quote{});
  table.kept_days.clear();
}

namespace {

// The entry of `stock` in the current cache window's slots, or none.
Quote* daily_entry(QuoteStorage& s, int stock) {
  // With next_stock 401, stock 401 gets slot 1; stock 400 gets slot 0 and is refused.
  const int slot = stock - s.settings.next_stock + 1;
  if (slot < 1 || slot >= static_cast<int>(s.table.quotes.size())) return nullptr;
  return &s.table.quotes[static_cast<size_t>(slot)];
}

}  // namespace

void QuoteStorage::store_daily(int stock, int32_t price, int32_t volume) {
  Quote* q = daily_entry(*this, stock);
  if (!q || !q->empty()) return;
  ImportCounters& n = table.counters;
  ++n.stocks_updated;
  q->volume = volume;
  q->price = price;
  report.stocks_updated(n.stocks_updated);
  report.stocks_processed(window_last());
  report.total_errors(n.total_errors);
  if (settings.interactive) report.daily_quote(price, volume, stocks.fetch(stock).symbol());
}

void QuoteStorage::store_price_only(int stock, int32_t price) {
  Quote* q = daily_entry(*this, stock);
  // The volume stays -1, but the entry is now taken, so a later full quote for this stock is
  // ignored.
  if (q && q->empty()) q->price = price;
}

void QuoteStorage::store_historical(int day, int32_t price, int32_t volume) {
  // The caller must pass a day inside the table; no range check is made here.
  Quote& q = table.quotes[static_cast<size_t>(day)];
  if (!q.empty()) return;
  ++table.counters.days_updated;
  q.volume = volume;
  q.price = price;
  report.historical_day(day, volume, price == kNotTradedMark ? 0 : price);
}

void QuoteStorage::keep_day(int day) {
  if (table.kept_days.empty()) table.kept_days.assign(kTradingDays, false);
  table.kept_days[static_cast<size_t>(day)] = true;
}

void QuoteStorage::fill_company_name(int stock, std::string_view text) {
  StockRecord& rec = stocks.fetch(stock);
  // The first byte alone decides: a name starting with a space counts as blank and is replaced.
  const char first = static_cast<char>(rec.bytes()[StockRecord::kNameOffset]);
  if (first != ' ' && first != '\0') return;
  rec.set_name(text.substr(0, std::min(text.size(), static_cast<size_t>(StockRecord::kNameLength))));
  // A name the cache cannot keep (expanded memory failing) is only a name
  // left blank: the quote writer reports what then fails to be written.
  stocks.store(stock);
}

void QuoteStorage::count_error(int code) {
  ++table.counters.stock_errors;
  ++table.counters.total_errors;
  report.field_error(code);
  report.total_errors(table.counters.total_errors, false);
}

}  // namespace zeb
