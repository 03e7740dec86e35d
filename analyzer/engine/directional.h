// Directional movement (151), positive (152) and negative directional (153):
// one evaluator reading the code; work series in slots max_columns ..
// max_columns + 2, reused through ctx.kept.directional.
// Evaluators plugged into the function table (function_table.cc).
#pragma once

#include "analyzer/engine/evaluate.h"

namespace zeb {

void evaluate_directional(EvalContext& ctx, const Column& column, int slot);  // 151..153

}  // namespace zeb
