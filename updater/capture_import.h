// Quote capture import: reads the capture log a communications program wrote
// while fetching quotes, line by line, and collects one quote per stock
// (daily updates, one cache window at a time) or one quote per trading day
// (historical updates, one stock after the other) for the quote writer. The
// pieces it is built from: the field readers (capture_fields), the service
// layouts (capture_layouts), the line filters and date search
// (capture_lines), the storing into the quote table (quote_storage), the
// writing (quote_writer) and the report texts (import_report). This file is
// the resumable walk over the log that ties them together.
//
// How the run window drives it:
//   - Build an UpdateSettings from the start-up choices, a StockRecords over the
//     stock cache, a ReportSink over the run window, and one ImportState per
//     opening of the run window (its counters start at 0).
//   - Each CONTINUE / NON-STOP press (or once in a non-interactive run) calls
//     run_import(state, context). It returns at a pause (step mode of an
//     interactive run: a line in error, the end of a daily cache window, the
//     end of a historical stock) or when the work is done; the next call goes
//     on exactly where it stopped.
//   - NON-STOP sets settings.run_mode = RunMode::kNonStop before the call.
//   - The work is done when settings.next_stock > store.count() (daily,
//     holiday) or settings.run_mode == RunMode::kFinished (historical).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/log.h"
#include "core/files/run_state.h"
#include "core/market/stock_records.h"
#include "updater/capture_fields.h"
#include "updater/capture_lines.h"
#include "updater/import_report.h"
#include "updater/quote_storage.h"
#include "updater/update_settings.h"

namespace zeb {

// Everything the import reads or reports through, for one call.
struct ImportContext {
  UpdateSettings& settings;
  const CalendarState& calendar;  // current year, start days, leap flags, current day
  StockRecords& store;
  ReportSink& sink;
  Log* log = nullptr;  // capture lines echoed while reading prices
  std::filesystem::path capture_path;
};

// Where the next call goes on.
enum class ImportPhase {
  kStart,       // nothing read yet
  kNextLine,    // paused after a line in error: read the next line
  kNextWindow,  // daily: paused before reading the log for the next window
  kNextStock,   // historical: paused after a stock; examine the line again
  kDone,
};

// What a daily line asks for once its filters and date are known; the same
// on every pass over the log, so it is worked out once per line.
struct DailyLineNote {
  enum class Action : uint8_t {
    kUnknown = 0,  // not worked out yet
    kSkip,
    kIssue,        // issue line: clears the mark, symbol at `column`
    kSymbol,       // symbol at column 0, then the layout's quote step
    kDatedSymbol,  // GEnie symbol step
    kIssueQuote,   // CompuServe quote step
  };
  Action action = Action::kUnknown;
  int8_t column = 0;  // kIssue: where the symbol begins; -1: none on the line
  DateMatch match = DateMatch::kNo;
};

// The import's state from call to call.
struct ImportState {
  ImportPhase phase = ImportPhase::kStart;
  QuoteTable table;            // the quotes and counters collected
  int current_stock = 0;       // stock number of the last symbol found
  int stock_being_filled = 0;  // historical
  int symbol_line_mark = 0;    // line number of the last accepted symbol line
  int last_found_stock = 0;    // GEnie: usable once by a line without symbol
  DateMatch date_matched = DateMatch::kNo;
  bool retry = false;
  int field_error = kFieldOk;
  std::string previous_symbol;
  std::string symbol_line_symbol;  // historical: the symbol of the last symbol line found
  int line_number = 0;             // within the current pass over the log
  // The capture log, read once (in DOS text mode) and split into capture
  // lines; every pass over it (daily updates pass once per cache window)
  // walks these lines.
  bool log_loaded = false;
  std::vector<CaptureLine> lines;
  size_t next_line = 0;  // index of the next line to read; the one before is in hand
  // Daily passes: what each line's layout work found that does not depend on
  // the cache window (filled on the first pass).
  std::vector<DailyLineNote> line_notes;
  struct LineStock {
    int first = 0;    // first stock with the line's symbol, 0 for none
    int count = 0;    // stocks with that symbol
    int column = -2;  // where the symbol begins; -1: none on the line; -2: not read yet
  };
  std::vector<LineStock> line_stocks;
};

enum class ImportResult { kPaused, kDone };

// Runs the import (or the holiday update) up to its next pause or its end.
ImportResult run_import(ImportState& state, ImportContext& context);

// Gives the import the capture log's text (as DOS text mode delivers it)
// instead of reading context.capture_path at the first open.
void load_capture_text(ImportState& state, std::string_view text);

}  // namespace zeb
