/*
 * Drives the interactive part of the program: a main loop runs one pass of the main screen, gets a
 * command back and enters the screen it asks for. Before each screen is entered, a small struct is
 * built from the session; it refers to the session's own state, so what a screen changes, such as
 * the current stock or table, is there for the next one. Graph and table displays hand over to
 * each other through the keys they end with, and the option list is a second way into many of the
 * same screens.
 */
#include "analyzer/screen_runs.h"

#include "analyzer/screens/daily_data_screen.h"
#include "analyzer/screens/earnings_screen.h"
#include "analyzer/screens/function_editor.h"
#include "analyzer/screens/historical_data_screen.h"
#include "core/screens/system_date_screen.h"

namespace zeb {
namespace {

// Passes the stocks and the last graph day along by pointer, so the date screen can reach both.
void system_parameters(ui::Kit& kit, Session& s) {
  SystemDateContext date{s.core, s.screen, &kit, &s.stocks, &s.last_graph_day};
  run_system_date_screen(date);
  // The week shift may have moved the current record; fetch it again (a
  // stock that cannot be fetched is fetched again by the screen that
  // shows it, which shows it without data).
  s.stocks.get(s.current_stock);
}

}  // namespace

// The stock count comes from the cache, the other state from the session itself.
EditorRun editor_run(Session& s) {
  return EditorRun{.tables = s.tables,
                   .list_selection = s.list_selection,
                   .editor_column = s.editor_column,
                   .stock_count = s.cache.stock_count(),
                   .screen = s.screen,
                   .core = s.core};
}

// The members are given by position, without names, so this order must follow the declaration of
// GraphRun. The stocks come from the parameter rather than from the session, which lets a caller
// substitute its own view.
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

// The test for a comparison table is made again on every round, because the current table can
// change in between. For a comparison table F1 has no graph to go back to, so the round shows the
// table again.
void run_graph_cycle(ui::Kit& kit, Session& s) {
  while (true) {
    if (!s.tables.is_comparison(s.tables.current)) {
      GraphRun run = graph_run(s, s.stocks);
      const GraphDisplayEnd how = run_graph_display(kit, run);
      // The graph display may have moved to another table.
      s.list_selection = s.tables.current + 1;
      // The selection above is set before this test, so the main screen's list follows the table
      // also when the user leaves from the graph. The list counts one higher than the table index:
      // table 4 is selection 5.
      if (how != GraphDisplayEnd::kF2) return;
    }
    if (run_table_display(kit, table_run(s)) != TableDisplayEnd::kF1) return;
  }
}

OptionOutcome run_option(ui::Kit& kit, Session& s, MainOption option) {
  switch (option) {
    case MainOption::kNone: break;
    case MainOption::kSystemParameters: system_parameters(kit, s); break;
    case MainOption::kDailyData: run_daily_data_screen(kit, data_screen_run(s)); break;
    case MainOption::kHistoricalData: run_historical_data_screen(kit, data_screen_run(s)); break;
    case MainOption::kModifySymbol: run_modify_symbol(kit, modify_symbol_run(s)); break;
    case MainOption::kModifyFunction: run_function_editor(kit, editor_run(s)); break;
    // The end key is not looked at here, so F1 leads back to the main screen; from the main
    // screen's own table command it leads to the graph.
    case MainOption::kDisplayTable: run_table_display(kit, table_run(s)); break;
    case MainOption::kDisplayGraph: run_graph_cycle(kit, s); break;
    case MainOption::kLogTable:
      // The flag lives in the session and is seen by the table display through its struct. It is
      // cleared afterwards so that later table displays do not run with it set.
      s.table_log = true;
      run_table_display(kit, table_run(s));
      s.table_log = false;
      break;
    case MainOption::kEndProgram: return OptionOutcome::kEndProgram;
  }
  return OptionOutcome::kBackToMain;
}

MainRun main_run(Session& s) {
  return MainRun{.tables = s.tables,
                 .stocks = s.stocks,
                 .current_stock = s.current_stock,
                 .list_selection = s.list_selection,
                 .editor_column = s.editor_column,
                 .screen = s.screen,
                 .core = s.core};
}

// The structs are built anew for every pass and every screen.
void run_main_screen(ui::Kit& kit, Session& s) {
  while (true) {
    const MainCommand command = run_main_pass(kit, main_run(s));
    switch (command) {
      // A pass that ends without a command ends the program just as an explicit exit does.
      case MainCommand::kNone:
      case MainCommand::kExit: return;
      case MainCommand::kDisplayTable:
        if (run_table_display(kit, table_run(s)) == TableDisplayEnd::kF1) run_graph_cycle(kit, s);
        break;
      case MainCommand::kOther:
        // The option list runs first and its choice goes to run_option; only the end-program
        // option leaves the loop, any other outcome starts another pass.
        if (run_option(kit, s, run_option_list(kit, s.screen, s.core)) == OptionOutcome::kEndProgram) return;
        break;
      case MainCommand::kModifyFunction: run_function_editor(kit, editor_run(s)); break;
      case MainCommand::kHistoricalData: run_historical_data_screen(kit, data_screen_run(s)); break;
      case MainCommand::kEarnings: run_earnings_screen(kit, earnings_run(s)); break;
      // A picked comparison table goes this way too, and the cycle shows it as a table.
      case MainCommand::kTablePicked: run_graph_cycle(kit, s); break;
      // Nothing is left to do for these two here; the loop simply starts the next pass.
      case MainCommand::kNextSymbol:
      case MainCommand::kPreviousSymbol: break;
    }
  }
}

}  // namespace zeb
