// The state of one analyzer run, owned by main() and passed by reference to
// start-up, shutdown and analyzer/screen_runs, which builds each screen's
// struct of references from it: the program state both programs share
// (core state, screen state, stock cache, graphics, last graph day) and
// what only the analyzer holds, the user's current stock among it.
// Each part of the program adds the fields it owns here.
#pragma once

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "core/market/cache_stock_records.h"
#include "core/screens/program_startup.h"
#include "core/screens/program_state.h"

namespace zeb {

struct Session : ProgramState {
  Session() = default;
  // The stock records refer to the session's own cache and core state.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The one view of the stock records that start-up, the screens, the
  // exports and shutdown reach the stock data through (the cache below it
  // is changed only by them); a changed record is written by
  // change_and_write (analyzer/screens/data_screen_parts.h).
  CacheStockRecords stocks{core, cache};

  // 0 while all goes well; 8 after a fatal start-up failure, when the main
  // screen is skipped. `startup_failure` says what ended the start-up.
  int startup_status = 0;
  static constexpr int kStartupFailed = 8;
  StartupFailure startup_failure;
  Status week_shift_status;  // how the shutdown's week shift went (when it ran)

  // Graph geometry from the display type, worked out at start-up.
  int graph_width_class = 1;
  int graph_height_unit = 37;

  // The stock the user is looking at (0: the index average), kept from
  // screen to screen. It is stepped only by step_current_stock
  // (analyzer/screens/main_screen.h), which wraps it (wrapped_stock); the
  // cache's own current record follows it only when a screen fetches it.
  int current_stock = 0;

  // Stock-list positions before the first stock of a page of stocks: the
  // table display's comparison pages and the daily stock data screen's
  // groups start there. It lasts from screen to screen.
  int page_start = 0;

  // The main screen's table list selection (1-based; current table =
  // selection - 1) and the function editor's column (1-based), kept
  // between screens.
  int list_selection = 1;
  int editor_column = 1;
  // On only while LOG TABLE TO DISK shows a table.
  bool table_log = false;

  // Analysis tables, sized from the start list when the table file is read;
  // the result table of the last evaluation and what evaluations keep.
  AnalysisTables tables;
  ResultTable results;
  EngineState engine;

  // A run without a terminal (the export): start-up shows nothing, opens no
  // log and asks nothing.
  bool headless = false;
};

}  // namespace zeb
