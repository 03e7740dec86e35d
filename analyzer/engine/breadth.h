// Market breadth: advances (80), declines (81), advancing (82) and declining
// volume (83), Arms index (85); one evaluator reading the code.
// Evaluators plugged into the function table (function_table.cc).
#pragma once

#include "analyzer/engine/evaluate.h"

namespace zeb {

void evaluate_breadth(EvalContext& ctx, const Column& column, int slot);  // 80..83, 85

}  // namespace zeb
