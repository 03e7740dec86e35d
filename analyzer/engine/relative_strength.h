// Relative strength against the other stocks (54): for every week, the share
// of the stock list whose price rose less over the lag than the stock
// evaluated. Reads each stock's 52 weekly prices from the week table, built
// with one pass over the stock cache the first time a run needs it and kept
// in the evaluation's kept state (ctx.kept.rs_weeks) from then on.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analyzer/engine/evaluate.h"

namespace zeb {

using DayRows = std::span<int32_t, kTradingDays>;
inline constexpr int kWeeks = 52;
using WeekPrices = std::array<int32_t, kWeeks>;

// The close of day indexes 4, 9, ..., 259 (the fifth day of each week); a
// day whose dollar part is 0 takes the next day's close instead, except the
// current trading day, which has no next day. 0 means no price.
WeekPrices week_prices(const DaySeries& days);
// The week prices divided by the smallest power of ten that brings every
// one to 30000 or less, as the week table keeps them.
std::array<int16_t, kWeeks> scaled_week_prices(const WeekPrices& prices);
// Builds the week table for stocks 1..u (one ascending pass over `stocks`).
void build_week_table(StockRecords& stocks, int u, int current_day, RelativeStrengthWeeks& table);
// Rows for the current stock's week prices against stocks 1..table.stocks
// with a lag of n days (rounded down to whole weeks, at least one week).
void relative_strength_rows(const WeekPrices& current, const RelativeStrengthWeeks& table, int n,
                            DayRows out);

void evaluate_relative_strength(EvalContext& ctx, const Column& column, int slot);  // 54

}  // namespace zeb
