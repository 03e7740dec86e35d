/*
 * Switches between the graph and the table display of the current table, F2 leading to the table
 * and F1 back, until either one ends in another way.
 */
#include "analyzer/screens/graph_cycle.h"

#include "analyzer/screen_runs.h"
#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/table_display.h"

namespace zeb {

void run_graph_cycle(ui::Kit& kit, Session& s) {
  while (true) {
    // Asked anew each round, since the current table can change; a comparison table goes straight
    // to the table display.
    if (!s.tables.is_comparison(s.tables.current)) {
      GraphRun run = graph_run(s, s.stocks);
      const GraphDisplayEnd how = run_graph_display(kit, run);
      // The graph display may have moved to another table.
      s.list_selection = s.tables.current + 1;
      if (how != GraphDisplayEnd::kF2) return;
    }
    if (run_table_display(kit, table_run(s)) != TableDisplayEnd::kF1) return;
  }
}

}  // namespace zeb
