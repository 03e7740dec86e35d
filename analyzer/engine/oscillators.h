// Oscillators: Wilder RSI (140), commodity channel index (150), Lane
// stochastic (161).
// Evaluators plugged into the function table (function_table.cc).
#pragma once

#include "analyzer/engine/evaluate.h"

namespace zeb {

void evaluate_rsi(EvalContext& ctx, const Column& column, int slot);  // 140
void evaluate_cci(EvalContext& ctx, const Column& column, int slot);  // 150
void evaluate_stochastic(EvalContext& ctx, const Column& column, int slot);  // 161

}  // namespace zeb
