#include "analyzer/screen_runs.h"

namespace zeb {

EditorRun editor_run(Session& s) {
  return EditorRun{.tables = s.tables,
                   .list_selection = s.list_selection,
                   .editor_column = s.editor_column,
                   .stock_count = s.cache.stock_count(),
                   .screen = s.screen,
                   .core = s.core};
}

GraphRun graph_run(Session& s, StockRecords& stocks) {
  return GraphRun{s.tables,
                  s.results,
                  s.engine,
                  stocks,
                  s.core,
                  s.graphics,
                  s.current_stock,
                  s.last_graph_day,
                  s.graph_width_class,
                  s.graph_height_unit,
                  &s.screen};
}

ModifySymbolRun modify_symbol_run(Session& s) {
  return ModifySymbolRun{
      .stocks = s.stocks, .current_stock = s.current_stock, .screen = s.screen, .core = s.core};
}

EarningsRun earnings_run(Session& s) {
  return EarningsRun{
      .stocks = s.stocks, .current_stock = s.current_stock, .screen = s.screen, .core = s.core};
}

TableRun table_run(Session& s) {
  return TableRun{.tables = s.tables,
                  .results = s.results,
                  .engine = s.engine,
                  .stocks = s.stocks,
                  .current_stock = s.current_stock,
                  .page_start = s.page_start,
                  .table_log = s.table_log,
                  .screen = s.screen,
                  .core = s.core};
}

DataScreenRun data_screen_run(Session& s) {
  return DataScreenRun{.stocks = s.stocks,
                       .current_stock = s.current_stock,
                       .page_start = s.page_start,
                       .screen = s.screen,
                       .core = s.core};
}

void run_graph_cycle(ui::Kit& kit, Session& s) {
  while (true) {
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
