// Relative strength against the other stocks (54), with the week table kept in
// ctx.kept.rs_weeks.
// Evaluators plugged into the function table (function_table.cc).
#pragma once

#include "analyzer/engine/evaluate.h"

namespace zeb {

void evaluate_relative_strength(EvalContext& ctx, const Column& column, int slot);  // 54

}  // namespace zeb
