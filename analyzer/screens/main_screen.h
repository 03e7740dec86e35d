// The main screen, the hub of the analyzer: the current stock in two header
// boxes, the list of analysis tables and eight push buttons. Each pass
// builds the window anew, runs it and carries out what ended it; the
// program ends with EXIT, END PROGRAM or Esc.
#pragma once

#include <string>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "core/files/run_state.h"
#include "core/market/stock_records.h"
#include "core/screens/program_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

// How a pass of the main screen ended: the command of its button, or a
// table picked in the list.
enum class MainCommand : int {
  kNone = 0,
  kNextSymbol = 1,
  kPreviousSymbol = 2,
  kDisplayTable = 3,
  kOther = 4,
  kModifyFunction = 5,
  kHistoricalData = 6,
  kEarnings = 7,
  kExit = 8,
  kTablePicked = 9,
};

inline constexpr int kTableListLines = 260;

// The window title by stock-file format.
std::string main_window_title(StockFileFormat format);

// The 260 lines of 41 characters of the table list: "[NN] " and 27 name
// characters and 9 blanks for each table slot, blank lines after them.
std::vector<std::string> table_list_lines(const AnalysisTables& tables);

// What a pass of the main screen reads and changes: the tables (the
// current one picked), the stock records, the user's current stock
// (stepped), the table list selection and the editor column kept between
// screens, the screen state and the core state.
struct MainRun {
  AnalysisTables& tables;
  StockRecords& stocks;
  int& current_stock;
  int& list_selection;
  int& editor_column;
  ScreenState& screen;
  CoreState& core;
};

// One pass: builds and runs the window; returns how it ended (kNone when
// it was closed by Esc or the right mouse button). NEXT and PREVIOUS SYMBOL
// step the current stock without ending the pass.
MainCommand run_main_pass(ui::Kit& kit, const MainRun& run);

// Steps the current stock by `step` (+1 or -1), wrapping past the last
// stock to the index average (0) and below 0 to the last stock of
// `stocks`; `step` 0 only wraps it.
void step_current_stock(int& current_stock, const StockRecords& stocks, int step);

}  // namespace zeb
