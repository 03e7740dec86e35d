// Functions over other columns of the same table: COLUMN MATH, the four
// column changes, COLUMN SUMMATION, STANDARD DEVIATION, MOMENTUM, RATE OF
// CHANGE and OSCILLATOR. They read other columns only through the values
// array, so a column sees the columns to its left as evaluated this time.
#pragma once

#include <cstdint>
#include <span>

#include "analyzer/engine/evaluate.h"

namespace zeb {

// The function table's variants of the column changes (41..44) and of
// momentum (51) and rate of change (52).
enum class ColumnChange : uint8_t { kDifference, kPercent, kVersusAverage, kLogic };
enum class MomentumLine : uint8_t { kMomentum, kRateOfChange };

void evaluate_column_math(EvalContext& ctx, const Column& column, int slot);    // 40
void evaluate_column_change(EvalContext& ctx, const Column& column, int slot);  // 41..44
void evaluate_summation(EvalContext& ctx, const Column& column, int slot);      // 50
void evaluate_std_deviation(EvalContext& ctx, const Column& column, int slot);  // 30
void evaluate_momentum(EvalContext& ctx, const Column& column, int slot);       // 51, 52
void evaluate_oscillator(EvalContext& ctx, const Column& column, int slot);     // 53

// Integer square root by bisection as standard deviation takes it.
int32_t bisect_sqrt(uint64_t variance);
// The same for `count` variances, several at once where the processor can.
void bisect_sqrt_rows(const uint64_t* variances, int count, int32_t* out);
// Rows of a standard deviation of period n >= 2 over the rows of `source`
// (row 0 is never read): in one pass where the divisor n - 1 is small and
// the values lie close enough together, else each window summed again.
void standard_deviation(std::span<const int32_t, kTradingDays> source, int n,
                        std::span<int32_t, kTradingDays> out);

}  // namespace zeb
