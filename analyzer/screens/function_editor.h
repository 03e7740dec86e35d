// The function editor "  MODIFY ANALYSIS FUNCTION  ": builds the current
// table's columns. A main window with the column list and ten buttons; each
// button opens a selection list, a name entry or a value window for one
// field of the chosen column, and OTHER walks through the windows of the
// column function's parameters. COLUMN TYPE starts a sequence through every
// window of the column. Every window stores its result when it closes.
#pragma once

#include "analyzer/session.h"
#include "core/ui/kit.h"

namespace zeb {

void run_function_editor(ui::Kit& kit, Session& session);

}  // namespace zeb
