// "updater --import-csv FILE...": quotes from CSV files into the stock
// files, without moving the system date. Every row whose date falls in the
// installation's trading year (the current year up to the current trading
// day, the previous year after it) goes into its trading day's slot of the
// stock with that symbol, placed and stored by the capture import's rules
// (the calendar's date mapping; a historical update's storing, where the
// first row of a day wins, and its end-of-stock writing, which empties the
// days between a stock's first and last row that no row names). Rows before
// the trading year are counted, not stored; rows whose close says there is
// no quote are counted and store nothing; rows after the system date, bad
// rows and rows of symbols not in the stock list are skipped and reported,
// and a skipped row leaves its day as it was. Only stocks that received
// data are written, each once, through the atomic writer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/run_state.h"
#include "core/market/calendar.h"
#include "core/market/stock_records.h"
#include "updater/csv_quotes.h"
#include "updater/import_report.h"

namespace zeb {

// Where the import's own messages go: problems (standard error and the log
// in the program) and progress (standard output and the log).
class CsvImportOutput {
 public:
  virtual ~CsvImportOutput() = default;
  virtual void problem(std::string_view text) = 0;
  virtual void progress(std::string_view text) = 0;
};

struct CsvCounts {
  long rows = 0;      // data rows (blank lines not counted)
  long taken = 0;     // stored, or a later row of a day already stored
  long outside = 0;   // before the trading year
  long no_quote = 0;  // a close of "null", "N/A" or nothing
  long skipped = 0;   // bad, after the system date, or of a symbol not in the stock list
  CsvCounts& operator+=(const CsvCounts& o);
};

// How the files are read, as the command line says.
struct CsvImportOptions {
  bool adjusted = false;  // --adjusted: the Adj Close column
  CsvValueForms forms;    // --date-order, --decimal-comma
  // --suffix: an ending of the symbols (file names' stems and Symbol
  // fields) that is not part of them, ".US" in "EK.US"; any case.
  std::string suffix;
};

struct CsvImportResult {
  CsvCounts counts;
  int files = 0;
  int files_failed = 0;  // could not be read, or no usable header line
  int stocks_written = 0;
  // 0: every row taken (or outside the trading year, or without a quote);
  // 1: something skipped.
  int exit_status() const { return counts.skipped > 0 || files_failed > 0 ? 1 : 0; }
};

class CsvImport {
 public:
  // `sink` gets the storing's report lines (end of each stock, totals).
  CsvImport(CoreState& core, StockRecords& stocks, ReportSink& sink, CsvImportOutput& out,
            const CsvImportOptions& options);
  ~CsvImport();
  CsvImport(const CsvImport&) = delete;
  CsvImport& operator=(const CsvImport&) = delete;

  // Reads one file (a host path), collecting its rows.
  void add_file(const std::string& path);
  // The rows of one file already in memory; `name` is how messages name it
  // (its symbol, when the file has no Symbol column, is its name's stem).
  void add_text(std::string_view name, std::string_view text);
  // Writes every stock that received data, reports the totals and returns
  // what the run did.
  CsvImportResult finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The newest date of a good row in the files (host paths), for
// --move-date; none when no file has one.
std::optional<FullDate> newest_csv_date(const std::vector<std::string>& files, bool adjusted);

// The symbol a file without a Symbol column stands for: its name without
// the folders and the last extension, in upper case ("data/ibm.csv": IBM).
std::string symbol_from_file_name(std::string_view path);

// An ending that markets and data sources put after a symbol ("US" of
// "EK.US", "L" of "VOD.L"), without its dot; any case.
bool is_market_suffix(std::string_view ending);

}  // namespace zeb
