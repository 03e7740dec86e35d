// The cycle between the graph display and the table display: a table is
// drawn as a graph unless it is a comparison table (shown as a table);
// F2 on the graph shows the table, F1 on the table goes back to the graph.
#pragma once

#include "analyzer/session.h"
#include "core/ui/kit.h"

namespace zeb {

void run_graph_cycle(ui::Kit& kit, Session& session);

}  // namespace zeb
