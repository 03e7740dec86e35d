// Headless export: evaluates one analysis table for one stock after the
// normal start-up, without a terminal, and writes it as CSV, one row per day
// (or per stock row of each comparison page) plus AVG, MIN and MAX.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "core/market/stock_records.h"
#include "core/files/run_state.h"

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
};

// A stock argument: a stock number 0..count, or a symbol (any case).
// Returns -1 when it names no stock.
int resolve_export_stock(std::string_view argument, StockRecords& stocks);

// The table (0-based) and stock that a headless run's arguments name; false
// with `error` saying why when either names none.
bool resolve_export_target(std::string_view table_argument, std::string_view stock_argument,
                           int max_tables, StockRecords& stocks, int& table, int& stock,
                           std::string& error);

// Evaluates table `table` (1-based) for `stock_argument` and appends the CSV
// to `csv`. Returns kExportOk, or kExportBadArgument with `error` set.
int export_table_csv(ExportInput& input, std::string_view table_argument,
                     std::string_view stock_argument, std::string& csv, std::string& error);

// Start-up of a run without a terminal: no screens, dialogs or log. False,
// with the message on `err`, when it failed.
bool run_headless_startup(Session& session, std::FILE* err);

// The whole run of `analyzer --export TABLE [--stock STOCK] [START_LIST]`:
// start-up without screens, dialogs or the log, the evaluation, the CSV on
// `out`; messages on `err`. Returns the exit status.
int run_export(Session& session, std::string_view table_argument, std::string_view stock_argument,
               std::FILE* out, std::FILE* err);

}  // namespace zeb
