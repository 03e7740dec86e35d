/*
 * Counts rising and falling stocks and their volumes per day, then turns the counts into one
 * column's rows. The first breadth column evaluated walks the stocks and keeps the counts in
 * ctx.kept; later ones reuse them while they stay valid, and differ just in the line they derive.
 */
#include "analyzer/engine/breadth.h"

#include <algorithm>

#include "analyzer/engine/indicator_math.h"

namespace zeb {

using namespace indic;

void add_to_breadth(const DaySeries& d, BreadthCounts& c) {
  // Written without branches on the price moves, which follow no pattern:
  // this loop runs for every day of every stock of the list.
  for (int k = 1; k < kTradingDays; ++k) {
    // One zero price is stepped over: 50, 0, 52 compares 52 with 50. After two zeros q is 0 and
    // the day goes uncounted. The k < 2 test keeps the index from reaching -1.
    const int prev = (d.price[k - 1] != 0 || k < 2) ? k - 1 : k - 2;
    const int32_t p = d.price[k], q = d.price[prev];
    const bool counted = p > 0 && q > 0;
    const int32_t up = counted && p > q, down = counted && p < q;
    c[kAdvanceCount][k] += up;
    c[kDeclineCount][k] += down;
    c[kAdvancingVolume][k] += up ? d.volume[k] : 0;
    c[kDecliningVolume][k] += down ? d.volume[prev] : 0;
  }
}

void breadth_rows(const BreadthCounts& c, BreadthLine line, DayRows out) {
  for (int k = 0; k < kTradingDays; ++k) {
    const int64_t a = c[kAdvanceCount][k], d = c[kDeclineCount][k];
    const int64_t av = c[kAdvancingVolume][k], dv = c[kDecliningVolume][k];
    switch (line) {
      case BreadthLine::kAdvances: out[k] = to_value(a * 100); break;
      case BreadthLine::kDeclines: out[k] = to_value(d * 100); break;
      case BreadthLine::kAdvancingVolume: out[k] = to_value(av); break;
      case BreadthLine::kDecliningVolume: out[k] = to_value(dv); break;
      case BreadthLine::kArmsIndex:
        // Whole-number steps, left to right: 3 advances, 2 declines, volumes 1000 up and 2000 down
        // give 150, then 300.
        out[k] = (a == 0 || d == 0 || av == 0 || dv == 0) ? kNoData : to_value(a * 100 / d * dv / av);
        break;
    }
  }
}

int breadth_stocks(int stock_count, int scan_stock_count) {
  return std::max(0, std::min(stock_count, scan_stock_count));
}

void evaluate_breadth(EvalContext& ctx, const Column&, int slot) {
  const auto line = static_cast<BreadthLine>(ctx.variant);
  BreadthWork& work = ctx.kept.breadth;
  if (!work.valid) {
    work.counts = {};
    const int u = breadth_stocks(ctx.stock_count(), ctx.settings.scan_stock_count);
    if (u >= 1) {
      const int current_day = ctx.calendar.current_day;
      ctx.stocks.for_each(1, u, [&](int, StockRecord& record) {
        add_to_breadth(day_series(record, current_day), work.counts);
      });
      // The walk ends on another stock, so the one under evaluation is fetched again.
      ctx.stocks.fetch(ctx.stock);
    }
    // Set even when no stock was walked; the zeroed counts then stand.
    work.valid = true;
  }
  breadth_rows(work.counts, line, ctx.slot(slot).first<kTradingDays>());
}

}  // namespace zeb
