// The table display "  Table Function Values  ": the current table,
// evaluated for the current stock, as text in a scroll area of 267 rows by
// 120 columns: one row per trading day (or per stock of a page of the
// stock list for a comparison table), then AVG, MIN and MAX. PgUp, PgDn
// and the arrows scroll; Tab and Shift-Tab page through the stock list;
// F1 asks for the graph. With the table log on every page is also written
// to the log file, all columns included.
#pragma once

#include <string>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "core/files/run_state.h"
#include "core/market/stock_records.h"
#include "core/screens/program_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

inline constexpr int kTableAreaRows = 267;
inline constexpr int kTableAreaCols = 120;
inline constexpr int kShownColumnSlots = 10;
// The heading lines (three of names, one of rules) and the row labels'
// columns, which stay in view while the values scroll.
inline constexpr int kTableHeadingRows = 4;
inline constexpr int kTableLabelCols = 13;

// What one page is drawn from.
struct TablePageInput {
  const AnalysisTables& tables;
  int table = 0;  // 0-based
  ResultTable& result;
  StockRecords& stocks;
  const CalendarState& calendar;
  const RunSettings& settings;
  EngineState& kept;
  int stock = 0;       // the current stock
  std::string symbol;  // its symbol (the log heading)
  int page_start = 0;
  bool with_log = false;
};

struct TablePage {
  std::vector<std::string> rows;  // area rows from 0, each kTableAreaCols wide
  std::string log;                // the log block of the page (with_log only)
  int last_stock = -1;            // stock number of the last stock row labelled
};

// Evaluates the table for the page and lays it out.
TablePage build_table_page(const TablePageInput& input);

// Prints the page into the window's scroll area (once: scrolling redraws
// nothing).
void draw_table_page(ui::Window& window, const TablePage& page, uint8_t attr);

// How the display was left: F1 leads back into the graph cycle.
enum class TableDisplayEnd { kClosed, kF1 };

// What the display reads and changes: the tables (the current one shown),
// the result table and engine state the evaluation keeps, the stock
// records, the user's current stock (moved to the last stock of a
// comparison page), the page start kept from screen to screen, whether the
// table log is on, the screen state and the core state.
struct TableRun {
  const AnalysisTables& tables;
  ResultTable& results;
  EngineState& engine;
  StockRecords& stocks;
  int& current_stock;
  int& page_start;
  bool table_log;
  ScreenState& screen;
  CoreState& core;
};

// Shows the current table, page after page, until it is left.
TableDisplayEnd run_table_display(ui::Kit& kit, const TableRun& run);

}  // namespace zeb
