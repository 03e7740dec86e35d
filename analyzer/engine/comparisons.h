// Comparison functions over a page of stocks: price (180), volume (181),
// earnings (182) and PE comparison (183); one evaluator reading the code;
// writes rows of both result arrays.
// Evaluators plugged into the function table (function_table.cc).
#pragma once

#include "analyzer/engine/evaluate.h"

namespace zeb {

void evaluate_comparison(EvalContext& ctx, const Column& column, int slot);  // 180..183

}  // namespace zeb
