// Market breadth: advances (80), declines (81), advancing (82) and declining
// volume (83) and the Arms index (85) of every day of the year over the
// stocks 1..u of the stock list. The stocks are walked once, in ascending
// order, each adding its 260 days to the day counts, so that an evaluation
// loads every stock-cache window once.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analyzer/engine/evaluate.h"

namespace zeb {

using DayRows = std::span<int32_t, kTradingDays>;

// Per-day counts over the stocks added so far (BreadthWork::counts).
enum BreadthCountIndex : int {
  kAdvanceCount = 0,
  kDeclineCount = 1,
  kAdvancingVolume = 2,
  kDecliningVolume = 3
};
using BreadthCounts = std::array<std::array<int64_t, kTradingDays>, 4>;

enum class BreadthLine : uint8_t { kAdvances, kDeclines, kAdvancingVolume, kDecliningVolume, kArmsIndex };

// Adds one stock's year: a rise adds the day's volume, a fall the volume of
// the day it is compared with.
void add_to_breadth(const DaySeries& days, BreadthCounts& counts);
// Advances and declines x 100, the volumes, or the Arms index in hundredths.
void breadth_rows(const BreadthCounts& counts, BreadthLine line, DayRows out);
// The breadth universe: stocks 1..min(number of stocks, scan stock count).
int breadth_stocks(int stock_count, int scan_stock_count);

void evaluate_breadth(EvalContext& ctx, const Column& column, int slot);  // 80..83, 85

}  // namespace zeb
