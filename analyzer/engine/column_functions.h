// Functions over other columns of the same table: COLUMN MATH, the four
// column changes, COLUMN SUMMATION, STANDARD DEVIATION, MOMENTUM, RATE OF
// CHANGE and OSCILLATOR. They read other columns only through the values
// array, so a column sees the columns to its left as evaluated this time.
#pragma once

#include <cstdint>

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

}  // namespace zeb
