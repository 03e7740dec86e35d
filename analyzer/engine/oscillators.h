// Oscillators over one stock's prices: Wilder RSI (140), commodity channel
// index (150) and Lane stochastic (161). The plain functions do the
// arithmetic over a year by day index; the evaluators wire them to a column.
#pragma once

#include <cstdint>
#include <span>

#include "analyzer/engine/evaluate.h"

namespace zeb {

using DayRows = std::span<int32_t, kTradingDays>;

// Share of the rises in the last n price changes, in hundredths of a percent:
// by running sums, and by the plain walk over each row's changes that it is
// checked against.
void wilder_rsi(const DaySeries& days, int n, DayRows out);
void wilder_rsi_walk(const DaySeries& days, int n, DayRows out);
// Typical value over p priced days, its deviation from the average of n
// typical values, scaled by 1.5 x the mean absolute deviation (10000 = 1).
void commodity_channel_index(const DaySeries& days, int n, int p, DayRows out);
// Where the close lies in the range of the last n priced days (10000 = top).
void lane_stochastic(const DaySeries& days, int n, DayRows out);

void evaluate_rsi(EvalContext& ctx, const Column& column, int slot);         // 140
void evaluate_cci(EvalContext& ctx, const Column& column, int slot);         // 150
void evaluate_stochastic(EvalContext& ctx, const Column& column, int slot);  // 161

}  // namespace zeb
