// Directional movement (151), positive (152) and negative directional (153).
// The three share their work series (true range, plus and minus movement x
// 100, smoothed over n days), kept in the work slots max_columns ..
// max_columns + 2 and in the evaluation's kept state, so that a second
// directional column with the same two periods does not walk the prices again.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analyzer/engine/evaluate.h"

namespace zeb {

using DayRows = std::span<int32_t, kTradingDays>;

// Indexes of the three work series: true range, plus movement, minus
// movement (DirectionalWork::series, in work-slot order).
enum DirectionalSeriesIndex : int { kTrueRange = 0, kPlusMovement = 1, kMinusMovement = 2 };
using DirectionalSeries = std::array<std::array<int32_t, kTradingDays>, 3>;

enum class DirectionalLine : uint8_t { kMovement, kPositive, kNegative };

// Steps over two adjacent windows of p priced days, then (n > 1) the simple
// moving average of time n on each series.
DirectionalSeries directional_series(const DaySeries& days, int n, int p);
// DX (151), +DI (152) or -DI (153) in hundredths of a percent.
void directional_line(const DirectionalSeries& work, DirectionalLine line, DayRows out);

void evaluate_directional(EvalContext& ctx, const Column& column, int slot);  // 151..153

}  // namespace zeb
