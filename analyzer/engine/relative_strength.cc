/*
 * Scores each week of a stock by the share of the list it matched or beat over the lag.
 * evaluate_relative_strength has build_week_table fill the kept table once, then
 * relative_strength_rows compares the stock's own week prices with it. Both start from
 * week_prices, but only the table's prices are scaled down to 16 bits.
 */
#include "analyzer/engine/relative_strength.h"

#include <algorithm>

#include "analyzer/engine/indicator_math.h"

namespace zeb {

using namespace indic;

namespace {

constexpr int kWeekDayOffset = 4;  // day index of week 0's price
constexpr int kMaxRelativeStocks = 259;

// Rise from the reference week in hundredths of a percent (10000 = flat);
// large prices are divided first, as the ratios have always been rounded.
int32_t week_ratio(int32_t now, int32_t then) {
  // The caller must rule out a zero `then`. 15000 against 14000 gives 107 x 100 = 10700 here,
  // where the other formula would give 10714.
  if (now >= 10000) return to_value(int64_t{now} * 100 / then * 100);
  return to_value(int64_t{now} * 10000 / then);
}

}  // namespace

WeekPrices week_prices(const DaySeries& d) {
  WeekPrices w{};
  for (int i = 0; i < kWeeks; ++i) {
    const int k = kWeekDayOffset + 5 * i;
    w[i] = d.price[k];
    if (d.dollars[k] == 0 && k + 1 < kTradingDays) w[i] = d.price[k + 1];
  }
  return w;
}

std::array<int16_t, kWeeks> scaled_week_prices(const WeekPrices& prices) {
  int32_t divisor = 1;
  // One divisor serves all the weeks, so the ratios between them survive: a peak of 250000 gives
  // divisor 10 and is kept as 25000.
  while (divisor < 1000000000 &&
         std::any_of(prices.begin(), prices.end(), [&](int32_t p) { return p / divisor > 30000; }))
    divisor *= 10;
  std::array<int16_t, kWeeks> out{};
  for (int i = 0; i < kWeeks; ++i) {
    int32_t q = prices[i] / divisor;
    out[i] = static_cast<int16_t>(std::clamp<int32_t>(q, -32768, 32767));  // negatives: corrupt data
  }
  return out;
}

void build_week_table(StockRecords& stocks, int u, int current_day, RelativeStrengthWeeks& table) {
  table.weeks.assign(static_cast<size_t>(std::max(u, 0)) + 1, {});
  table.stocks = std::max(u, 0);
  if (u >= 1)
    stocks.for_each(1, u, [&](int number, StockRecord& record) {
      table.weeks[number] = scaled_week_prices(week_prices(day_series(record, current_day)));
    });
  table.built = true;
}

void relative_strength_rows(const WeekPrices& current, const RelativeStrengthWeeks& table, int n,
                            DayRows out) {
  std::fill(out.begin(), out.end(), kNoData);
  const int lag_weeks = std::max(n / 5, 1);
  const int stocks = std::min(table.stocks, static_cast<int>(table.weeks.size()) - 1);
  for (int i = 0; i < kWeeks; ++i) {
    // The first weeks lack a full lag and compare with week 0. Week 0 compares with itself, so
    // every counted stock ties and the result is 10000.
    const int ref = std::max(i - lag_weeks, 0);
    if (current[i] == 0 || current[ref] == 0) continue;
    const int32_t mine = week_ratio(current[i], current[ref]);
    int counted = 0, wins = 0;
    for (int s = 1; s <= stocks; ++s) {
      const auto& w = table.weeks[s];
      if (w[i] == 0 || w[ref] == 0) continue;
      ++counted;
      // A tie counts as a win: 3 of 4 counted stocks give 7500.
      if (mine >= week_ratio(w[i], w[ref])) ++wins;
    }
    if (counted > 0) out[kWeekDayOffset + 5 * i] = wins * 10000 / counted;  // at most 259 x 10000
  }
}

void evaluate_relative_strength(EvalContext& ctx, const Column& column, int slot) {
  RelativeStrengthWeeks& table = ctx.kept.rs_weeks;
  if (!table.built) {
    const int u = std::min({ctx.stock_count(), ctx.settings.scan_stock_count, kMaxRelativeStocks});
    build_week_table(ctx.stocks, u, ctx.calendar.current_day, table);
    // The pass fetched other stocks, so the evaluated one is fetched again.
    ctx.stocks.fetch(ctx.stock);
  }
  relative_strength_rows(week_prices(ctx.days), table, column.word(kWord3),
                         ctx.slot(slot).first<kTradingDays>());
}

}  // namespace zeb
