// Headless export: evaluates one analysis table for one stock, or for
// several (every stock, or a list), after the normal start-up, without a
// terminal, and writes it as CSV, one row per day (or per stock row of each
// comparison page) plus AVG, MIN and MAX; with several stocks each row
// begins with the stock's number and symbol.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "core/files/run_state.h"
#include "core/market/stock_records.h"

namespace zeb {

struct Session;

// Exit statuses of an export run.
inline constexpr int kExportOk = 0;
inline constexpr int kExportStartupFailed = 1;
inline constexpr int kExportBadArgument = 2;

// What the export reads.
struct ExportInput {
  const AnalysisTables& tables;
  StockRecords& stocks;
  const CalendarState& calendar;
  const RunSettings& settings;
  EngineState& kept;
  ResultTable& result;
  // "MM/DD/YY" of record slot `slot` (the previous year for slots after the
  // current trading day), as the table display labels day rows.
  std::function<std::string(int slot)> date;
  // Told after each stock of several (done of total); may be empty.
  std::function<void(int done, int total)> progress;
  // Given the CSV after each stock of several, to write out what it holds
  // and empty it (a run over every stock need not hold all of it); may be
  // empty.
  std::function<void(std::string& csv)> flush;
};

// A stock argument: a stock number 0..count, or a symbol (any case).
// Returns -1 when it names no stock.
int resolve_export_stock(std::string_view argument, StockRecords& stocks);

// The --stock argument that names every stock of the stock list.
inline constexpr std::string_view kEveryStock = "all";

// What a headless run's table and stock arguments name: the table (0-based)
// and its stocks. "all" (any case) is every stock of the stock list, 1 to
// count, in order; an argument with a comma is a list of stock numbers and
// symbols in the order given (blanks around each item ignored). Both are
// `several` stocks, written in the forms for several (a CSV whose rows name
// their stock, one PNG per stock); anything else is one stock.
struct ExportTarget {
  int table = 0;
  std::vector<int> stocks;
  bool several = false;
};

// Whether a stock argument names several stocks ("all" or a list).
bool names_several_stocks(std::string_view stock_argument);

// False with `error` saying why when the table or a stock names none.
bool resolve_export_target(std::string_view table_argument, std::string_view stock_argument, int max_tables,
                           StockRecords& stocks, ExportTarget& target, std::string& error);

// The line for standard error when "all" names every stock while a stock's
// symbol is ALL (which "all" used to name): how to name that stock; empty
// when no stock has that symbol or the argument is not "all".
std::string every_stock_note(std::string_view stock_argument, StockRecords& stocks);

// Evaluates table `table` (1-based) for `stock_argument` and appends the CSV
// to `csv`. Returns kExportOk, or kExportBadArgument with `error` set (also
// for a comparison table with several stocks: its rows cover every stock
// already).
int export_table_csv(ExportInput& input, std::string_view table_argument, std::string_view stock_argument,
                     std::string& csv, std::string& error);

// Progress of a run over several stocks, on standard error: nothing during
// its first second, then "analyzer: 300 of 1040 stocks" at most once a
// second, and the last count at the end when anything was said.
class StockProgress {
 public:
  using Clock = std::chrono::steady_clock;
  // `now` gives the time (tests pass their own).
  explicit StockProgress(std::FILE* err, std::function<Clock::time_point()> now = Clock::now);
  void done(int count, int total);
  void finish();

 private:
  std::FILE* err_;
  std::function<Clock::time_point()> now_;
  Clock::time_point start_, last_;
  bool said_ = false;
  int count_ = 0, total_ = 0, said_count_ = 0;
};

// Start-up of a run without a terminal: no screens, dialogs or log. False,
// with the message on `err`, when it failed.
bool run_headless_startup(Session& session, std::FILE* err);

// The whole run of `analyzer --export TABLE [--stock STOCK] [START_LIST]`:
// start-up without screens, dialogs or the log, the evaluation, the CSV on
// `out`; messages on `err`. Returns the exit status.
int run_export(Session& session, std::string_view table_argument, std::string_view stock_argument,
               std::FILE* out, std::FILE* err);

}  // namespace zeb
