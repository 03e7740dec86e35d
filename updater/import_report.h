// The report texts of an import: the run window's report lines and status
// panel as the capture import, the quote storing and the quote writer put
// them out, whatever the input format. Every text is built here; the rest
// of the import says only what happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

// The run window's side: report lines, progress overprints and the status
// panel. The sink pads, prints and logs report lines as the run window does
// (lines beginning ">" or "**" are logged; a capture line beginning "NEWS A"
// is logged while the current cache window is the last one, i.e.
// settings.next_stock + stocks.cache_size() > stocks.count()).
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Outputs a report line at the report row and advances the row.
  virtual void report(std::string_view line) = 0;
  // Prints over the previous report row without advancing or logging.
  virtual void overprint(std::string_view line) = 0;
  // Status panel text at `row` (19..22), column 54.
  virtual void status(int row, std::string_view text) = 0;
  // Notes a stock file that could not be written or read (after its report
  // line), so that the run can end with a status that says so.
  virtual void stock_file_failed() {}
};

// A sink that shows and logs nothing: runs without a run window (the CSV
// import's collecting, tests, fuzz targets, benchmarks).
class SilentReportSink : public ReportSink {
 public:
  void report(std::string_view) override {}
  void overprint(std::string_view) override {}
  void status(int, std::string_view) override {}
};

// Status panel rows.
inline constexpr int kStatusUpdatedRow = 19;
inline constexpr int kStatusProcessedRow = 20;  // stocks processed / days updated
inline constexpr int kStatusTotalRow = 21;
inline constexpr int kStatusErrorsRow = 22;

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

// A status panel text: the label, the number and three blanks (none with
// `trailing` false).
ReportText panel_text(std::string_view label, int value, bool trailing = true);

// The import's report lines and panel texts, put out through a sink.
class ImportReport {
 public:
  explicit ImportReport(ReportSink& sink) : sink_(sink) {}
  ReportSink& sink() { return sink_; }

  // Status panel: rows 19 to 22.
  void stocks_updated(int n);
  void stocks_processed(int n);
  void days_updated(int n);
  void total_stocks(int n);
  // `trailing` false: without the three blanks (the line after an error).
  void total_errors(int n, bool trailing = true);

  // A capture line as read, shown in the report area.
  void capture_line(std::string_view line) { sink_.report(line); }
  void log_not_opened(std::string_view path);
  // "*** Error N In Preceding Record " and the line naming the error.
  void field_error(int code);
  // A daily quote collected, with the stock's 7-character symbol.
  void daily_quote(int32_t cents, int32_t volume, std::string_view symbol);
  // A historical day collected (`day` 0-based; the not-traded mark shows 0.00).
  void historical_day(int day, int32_t volume, int32_t cents);

  // End of a daily cache window.
  void end_of_file(int updated, int last_stock, int errors);
  void writing_stock_files();
  void not_updated(std::string_view symbol);
  // A stock file that could not be written (the old file stays), with why;
  // `count` false: the stock's file failed already (it could not be read).
  void stock_file_not_written(std::string_view why, bool count = true);
  // The next cache window could not be loaded (the update ends), with why.
  void window_not_loaded(std::string_view why);
  // End of a historical stock, and the totals at the end of the log.
  void end_of_stock(int days, int errors);
  void totals(int days, int errors, int stocks_updated, int stock_count);
  // The holiday update, stock by stock (the first reported, the others
  // printed over it).
  void holiday_started();
  void holiday_stock(int stock);

 private:
  ReportSink& sink_;
};

}  // namespace zeb
