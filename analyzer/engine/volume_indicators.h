// Volume indicators: on-balance volume, price volume trend, the negative and
// positive volume indices (100..103, one evaluator reading its variant), the
// volume accumulator oscillator (110), ease of movement (120) and WVAD (121).
// Each reads one stock's year by day index and fills rows 0..259; the plain
// functions below do the arithmetic, the evaluators wire them to a column.
#pragma once

#include <cstdint>
#include <span>

#include "analyzer/engine/evaluate.h"

namespace zeb {

using DayRows = std::span<int32_t, kTradingDays>;

enum class VolumeTrend : uint8_t { kOnBalance, kPriceVolume, kNegativeIndex, kPositiveIndex };

// Running total over the day-to-day changes; row 0 and rows without a
// positive price or previous price are no-data.
void volume_trend(const DaySeries& days, VolumeTrend kind, DayRows out);
// Accumulated (close - midpoint of the last n priced days) x their volume / 100.
void volume_accumulator(const DaySeries& days, int n, DayRows out);
// Midpoint move between two windows of n priced days, times the range, per
// 1/10000 of the window's volume fields.
void ease_of_movement(const DaySeries& days, int n, DayRows out);
// Williams' variable accumulation over p priced days, then a moving sum of
// n rows when n >= 2.
void wvad(const DaySeries& days, int n, int p, DayRows out);

void evaluate_volume_trend(EvalContext& ctx, const Column& column, int slot);        // 100..103
void evaluate_volume_accumulator(EvalContext& ctx, const Column& column, int slot);  // 110
void evaluate_ease_of_movement(EvalContext& ctx, const Column& column, int slot);    // 120
void evaluate_wvad(EvalContext& ctx, const Column& column, int slot);                // 121

}  // namespace zeb
