// Quote capture import: reads the capture log a communications program wrote
// while fetching quotes, finds dates, symbols, prices and volumes at the
// columns of each online service's layout, and collects one quote per stock
// (daily updates, one cache window at a time) or one quote per trading day
// (historical updates, one stock after the other) for the quote writer.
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
#include "core/base/status.h"
#include "core/market/stock_record.h"
#include "core/market/stock_records.h"

namespace zeb {

// What the run window does and how the capture log is read. The values are
// those the run window and the data-source choice map to.
enum class UpdateMode : int {
  kDowJonesDaily = 0,         // also data source OTHER, daily
  kHistorical = 2,            // Dow Jones layout; also GENIE, PRODIGY, OTHER
  kGenieDaily = 3,
  kCompuServeDaily = 4,
  kCompuServeHistorical = 5,
  kProdigyDaily = 6,
  kHoliday = 9,
  kScript = 10,
};

inline bool is_historical(UpdateMode m) {
  return m == UpdateMode::kHistorical || m == UpdateMode::kCompuServeHistorical;
}
inline bool is_daily(UpdateMode m) {
  return m == UpdateMode::kDowJonesDaily || m == UpdateMode::kGenieDaily ||
         m == UpdateMode::kCompuServeDaily || m == UpdateMode::kProdigyDaily;
}

enum class RunMode { kStep, kNonStop, kFinished };

// Fixed by the start-up; next_stock and run_mode change as the work goes on.
struct UpdateSettings {
  UpdateMode mode = UpdateMode::kDowJonesDaily;
  int first_day = 0;          // update range; daily: both the current trading day
  int last_day = 0;           // historical: current + 1 .. current (brought into 0..259)
  bool share_volume = false;  // captured volumes count single shares
  RunMode run_mode = RunMode::kStep;
  int next_stock = 1;         // first stock of the cache window handled next
  bool interactive = true;    // false for a "*" run: never pauses, no CLOSE lines
};

// The run window's side: report lines, progress overprints and the status
// panel. The sink pads, prints and logs report lines as the run window does
// (lines beginning ">" or "**" are logged; a capture line beginning "NEWS A"
// is logged while the current cache window is the last one, i.e.
// settings.next_stock + store.cache_size() > store.count()).
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Outputs a report line at the report row and advances the row.
  virtual void report(std::string_view line) = 0;
  // Prints over the previous report row without advancing or logging.
  virtual void overprint(std::string_view line) = 0;
  // Status panel text at `row` (19..22), column 54.
  virtual void status(int row, std::string_view text) = 0;
};

// Status panel rows.
inline constexpr int kStatusUpdatedRow = 19;
inline constexpr int kStatusProcessedRow = 20;   // stocks processed / days updated
inline constexpr int kStatusTotalRow = 21;
inline constexpr int kStatusErrorsRow = 22;

// A status panel text: the label, the number and three blanks (none with
// `trailing` false).
std::string panel_line(std::string_view label, int value, bool trailing = true);

// A short report or panel text built in place, for the lines the import and
// the quote writer put out once per stock or per day: no allocation, and
// numbers as printf's "%d" and "%.<digits>d" give them.
class ReportText {
 public:
  static constexpr size_t kCapacity = 120;
  ReportText& text(std::string_view s);
  // `value` with at least `digits` digits (zeros in front), a "-" before a
  // negative one.
  ReportText& number(long value, int digits = 1);
  std::string_view view() const { return {buf_, size_}; }

 private:
  char buf_[kCapacity];
  size_t size_ = 0;
};

// panel_line without the allocation.
ReportText panel_text(std::string_view label, int value, bool trailing = true);

// Everything the import reads or reports through, for one call.
struct ImportContext {
  UpdateSettings& settings;
  const CalendarState& calendar;   // current year, start days, leap flags, current day
  StockRecords& store;
  ReportSink& sink;
  Log* log = nullptr;              // capture lines echoed while reading prices
  std::filesystem::path capture_path;
};

// Field error codes of a capture line.
enum FieldError : int {
  kFieldOk = 0,
  kFieldBlank = 1,
  kFieldNonNumeric = 2,
  kFieldPriceTooHigh = 3,
  kFieldNotTraded = 9,
};

// One quote table entry; price -1 marks it empty.
struct Quote {
  int32_t volume = -1;
  int32_t price = -1;
  bool empty() const { return price == -1; }
};

inline constexpr int kNotTradedMark = 1;   // price of a day reported as not traded
inline constexpr int kMaxVolume = 9999999;
inline constexpr int kMaxPrice = 999999;   // cents a stock file can hold

// A capture line as the import keeps it: at most 90 characters of blank..'z',
// two blanks after them; columns past those read as the end of the line.
struct CaptureLine {
  static constexpr int kMaxLength = 90;
  std::string text;                // the L characters kept, then two blanks
  int length = 0;                  // L
  char at(int column) const {
    return column >= 0 && column < static_cast<int>(text.size()) ? text[column] : '\0';
  }
};

enum class DateMatch { kNo, kYes, kLater };

struct ImportCounters {
  int lines_read = 0;
  int stocks_updated = 0;
  int days_updated = 0;            // of the current historical stock
  int total_days = 0;
  int stock_errors = 0;            // of the current historical stock
  int total_errors = 0;
};

// Where the next call goes on.
enum class ImportPhase {
  kStart,           // nothing read yet
  kNextLine,        // paused after a line in error: read the next line
  kNextWindow,      // daily: paused before reading the log for the next window
  kNextStock,       // historical: paused after a stock; examine the line again
  kDone,
};

// The import's state from call to call.
struct ImportState {
  ImportPhase phase = ImportPhase::kStart;
  ImportCounters counters;
  std::vector<Quote> quotes;       // daily: by slot (1-based); historical: by day
  int current_stock = 0;           // stock number of the last symbol found
  int stock_being_filled = 0;      // historical
  int symbol_line_mark = 0;        // line number of the last accepted symbol line
  int last_found_stock = 0;        // GEnie: usable once by a line without symbol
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
  size_t next_line = 0;            // index of the next line to read; the one before is in hand
  // Daily passes: what each line's layout work found that does not depend on
  // the cache window (filled on the first pass).
  std::vector<uint32_t> line_notes;
  struct LineStock {
    int first = 0;       // first stock with the line's symbol, 0 for none
    int count = 0;       // stocks with that symbol
    int column = -2;     // where the symbol begins; -1: none on the line; -2: not read yet
  };
  std::vector<LineStock> line_stocks;
};

enum class ImportResult { kPaused, kDone };

// Runs the import (or the holiday update) up to its next pause or its end.
ImportResult run_import(ImportState& state, ImportContext& context);

// Gives the import the capture log's text (as DOS text mode delivers it)
// instead of reading context.capture_path at the first open.
void load_capture_text(ImportState& state, std::string_view text);

// Pieces of the import other code and tests use directly.

// Reads one capture line from `text` at `pos` (advanced). Returns false at
// the end of the log (a last line of fewer than two characters is not read).
bool read_capture_line(std::string_view text, size_t& pos, CaptureLine& line);

struct PriceField {
  int32_t cents = 0;
  int error = kFieldOk;
};
// Reads a price beginning at or after column `start` (blanks skipped for at
// most 11 columns). In CompuServe historical mode a leading "H" is reported
// through `held` (price and volume 0).
PriceField read_price(const CaptureLine& line, int start, bool compuserve_historical = false,
                      bool* held = nullptr);

struct VolumeField {
  int32_t volume = -1;
  int error = kFieldOk;
};
VolumeField read_volume(const CaptureLine& line, int start);

// A date found on a line, mapped to a trading day of the calendar.
struct TradingDate {
  int trading_day = 0;
  bool previous_year = false;      // belongs to the previous trading year
};
// Maps month, day and two-digit year to a trading day; false when the date
// lies outside the trading year the calendar covers.
bool map_trading_date(int month, int day, int year, const CalendarState& calendar,
                      TradingDate& out);

}  // namespace zeb
