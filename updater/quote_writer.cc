#include "updater/quote_writer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/base/text_format.h"

namespace zeb {

namespace {

int32_t clamp_volume(int32_t v) { return std::clamp<int32_t>(v, 0, kMaxVolume); }
int32_t clamp_price(int32_t p) { return std::clamp<int32_t>(p, 0, kMaxPrice); }
int previous_day(int day) { return day == 0 ? kTradingDays - 1 : day - 1; }

// A stock file that cannot be written leaves the old file; the run goes on
// with the next stock.
void write_stock(StockRecords& store, int stock) {
  store.store(stock);
  (void)store.write_file(stock);
}

}  // namespace

void holiday_update(ImportState&, ImportContext& context) {
  StockRecords& store = context.store;
  const int day = context.settings.first_day;
  context.sink.report(">>> Holiday Stock File Update In Progress");
  for (int s = 1; s <= store.count(); ++s) {
    ReportText line;
    line.text("... Setting Price and Volume To Zero For Symbol ").number(s).text("    ");
    if (s == 1)
      context.sink.report(line.view());
    else
      context.sink.overprint(line.view());
    StockRecord& rec = store.fetch(s);
    rec.set_day(day, 0, 0);
    write_stock(store, s);
  }
  context.settings.next_stock = store.count() + 1;
}

void write_daily_window(ImportState& state, ImportContext& context) {
  StockRecords& store = context.store;
  UpdateSettings& settings = context.settings;
  const int day = settings.first_day;
  const int stocks = store.count();
  const int cache = store.cache_size();
  const int last = std::min(settings.next_stock + cache - 1, stocks);
  ImportCounters& n = state.counters;

  context.sink.report(format_text(">>> End Of File:  Updates = %d/%d,  Errors = %d ",
                             n.stocks_updated, last, n.total_errors));
  if (settings.share_volume) {
    for (int d = 1; d <= cache && d < static_cast<int>(state.quotes.size()); ++d) {
      Quote& q = state.quotes[static_cast<size_t>(d)];
      q.volume = q.volume < 0 ? 0 : q.volume / 100;
    }
  }
  context.sink.report("... Writing Updated Stock Files To Disk");
  for (int d = 1; d <= cache; ++d) {
    const int s = settings.next_stock + d - 1;
    if (s > stocks) break;
    context.sink.status(kStatusProcessedRow, panel_text("Stocks Processed = ", s).view());
    StockRecord& rec = store.fetch(s);
    rec.set_day(day, 0, 0);
    Quote q = d < static_cast<int>(state.quotes.size()) ? state.quotes[static_cast<size_t>(d)] : Quote{};
    if (q.empty() && n.stocks_updated > 0)
      context.sink.report(format_text(">** Symbol=%s Not Updated ", rec.symbol().c_str()));
    int32_t price = q.price, volume = q.volume;
    if (price == 0) {
      // No trade on the update day: carry the last close forward.
      int prev = previous_day(day);
      price = rec.price_cents(prev);
      volume = rec.volume(prev);
      if (price == 0) {
        int before = previous_day(prev);
        price = rec.price_cents(before);
        volume = rec.volume(before);
      }
    }
    rec.set_day(day, clamp_price(price), clamp_volume(volume));
    write_stock(store, s);
  }
  settings.next_stock += cache;
  if (settings.next_stock <= stocks) (void)store.load_window(settings.next_stock);
}

void write_historical_stock(ImportState& state, ImportContext& context) {
  const int stock = state.stock_being_filled;
  ImportCounters& n = state.counters;
  if (stock == 0 || n.days_updated == 0) return;
  StockRecords& store = context.store;
  const int first_day = context.settings.first_day;
  auto day_at = [&](int pos) { return (first_day + pos) % kTradingDays; };
  auto entry = [&](int day) -> Quote& { return state.quotes[static_cast<size_t>(day)]; };

  int first = -1, last = -1;
  for (int pos = 0; pos < kTradingDays; ++pos) {
    Quote& q = entry(day_at(pos));
    if (q.empty()) continue;
    if (first < 0) first = pos;
    last = pos;
    if (context.settings.share_volume) q.volume = q.volume < 0 ? 0 : q.volume / 100;
  }
  StockRecord& rec = store.fetch(stock);
  if (first >= 0) {
    for (int pos = first; pos <= last; ++pos) {
      const int day = day_at(pos);
      rec.set_day(day, 0, 0);
      const Quote& q = entry(day);
      if (q.empty()) continue;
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
  write_stock(store, stock);
  n.total_days += n.days_updated;
  ++n.stocks_updated;
  context.sink.status(kStatusProcessedRow, panel_text("Days Updated     = ", n.days_updated).view());
  context.sink.status(kStatusUpdatedRow, panel_text("Stocks Updated   = ", n.stocks_updated).view());
  context.sink.status(kStatusErrorsRow, panel_text("Total Errors     = ", n.total_errors).view());
  context.sink.report(">>> End Of Data For Symbol ");
  context.sink.report(ReportText().text(">>> Days Updated = ").number(n.days_updated).text("   ").view());
  context.sink.report(ReportText().text(">>> Errors       = ").number(n.stock_errors).text("   ").view());
}

void report_totals(ImportState& state, ImportContext& context) {
  const ImportCounters& n = state.counters;
  context.sink.report(format_text(">>> Total Days Updated = %d   ", n.total_days));
  context.sink.report(format_text(">>> Total Errors       = %d   ", n.total_errors));
  context.sink.report(format_text(">>> Stocks Updated     = %d/%d   ", n.stocks_updated,
                             context.store.count()));
}

}  // namespace zeb
