// Volume indicators: on-balance volume, price volume trend, the negative and
// positive volume indices (100..103, one evaluator reading the code), the
// volume accumulator oscillator (110), ease of movement (120) and WVAD (121).
// Evaluators plugged into the function table (function_table.cc).
#pragma once

#include "analyzer/engine/evaluate.h"

namespace zeb {

void evaluate_volume_trend(EvalContext& ctx, const Column& column, int slot);  // 100..103
void evaluate_volume_accumulator(EvalContext& ctx, const Column& column, int slot);  // 110
void evaluate_ease_of_movement(EvalContext& ctx, const Column& column, int slot);  // 120
void evaluate_wvad(EvalContext& ctx, const Column& column, int slot);  // 121

}  // namespace zeb
