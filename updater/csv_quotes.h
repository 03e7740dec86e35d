// Reading quotes from CSV files, as brokers and data vendors give them: one
// file per symbol with years of history, or one file a day with every
// symbol. The header line names the columns (any case; blanks, dots,
// underscores and brackets in names ignored, so "Adj Close", "adj_close" and
// "<CLOSE>" are all understood): Date; Symbol or Ticker (else the file name
// gives the symbol); Close (or Close/Last), or Adj Close when the adjusted
// closes are asked for; Volume. Other columns (Open, High, Low, ...) are
// passed over. Fields are separated by commas, semicolons or tabs
// (whichever the header line uses most) and may be quoted. Dates are
// year-first, month-first (or day-first when asked for) or name the month
// in English; numbers have a decimal point (or a decimal comma when asked
// for), a close may have a "$" before it, and a close of "null", "N/A" or
// nothing is a day without a quote.
//
// Everything here works on bytes in memory and survives any input; nothing
// allocates per row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/market/calendar.h"

namespace zeb {

// How the values of the files are written, as the command line says (the
// dates are read by parse_date, DateForms::kQuoteFile).
struct CsvValueForms {
  DateOrder date_order = DateOrder::kMonthFirst;
  bool decimal_comma = false;  // 12,50 and 1.234.500 (--decimal-comma)
};

// Where a file's quotes are: the field numbers (0-based) of its columns.
struct CsvColumns {
  char separator = ',';
  int date = -1;
  int symbol = -1;               // none: the symbol comes from the file name
  int close = -1;                // Close, or Adj Close for the adjusted closes
  int volume = -1;               // none: every volume is 0
  bool line_holds_data = false;  // the line read as a header was a row of quotes
  // The fields a row must have.
  int needed() const;
};

// The separator a header line uses most, outside double quotes: a tab, a
// semicolon or (also on a tie with no tabs) a comma.
char csv_separator(std::string_view line);

// Reads the header line. False with `problem` set when the line holds data
// rather than names (line_holds_data set), or names no Date or no Close
// (Adj Close) column.
bool read_csv_header(std::string_view line, bool adjusted, CsvColumns& columns, std::string& problem);

// A file's lines: a UTF-8 byte-order mark at the start is dropped, CR LF and
// LF both end a line, and a last line without a line end is read too.
class CsvLines {
 public:
  explicit CsvLines(std::string_view text);
  // The next line (without its line end) and its 1-based number.
  bool next(std::string_view& line, int& number);

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

// Splits a line at `separator` outside double quotes, up to `max` fields. A
// field's blanks around it are dropped, and a quoted field loses its quotes
// (a doubled quote inside stays doubled). Returns the number of fields put
// in `fields`: all of the line's when it has fewer than `max`.
int split_csv_fields(std::string_view line, char separator, std::string_view* fields, int max);

// A date that cannot be read in `order` but can in the other one
// ("14/09/2000" month first): a file whose dates are in the other order.
bool read_only_the_other_way(std::string_view text, DateOrder order);
// A non-negative number with an optional decimal point (a decimal comma,
// with dots between groups of digits, when asked for) and an optional "$"
// before it, in hundredths (digits past the second decimal are dropped):
// "12.5" and "$12.50" are 1250.
bool parse_cents(std::string_view text, int64_t& cents, bool decimal_comma = false);
// A non-negative count of shares; commas between digits are ignored and a
// decimal part is dropped (the other way round with a decimal comma). An
// empty field is 0.
bool parse_shares(std::string_view text, int64_t& shares, bool decimal_comma = false);
// A close that says the day has no quote: nothing, "null" or "N/A" (any case).
bool is_no_quote(std::string_view close);

// One row's quote.
struct CsvRow {
  FullDate date;
  bool dated = false;  // the date was read (also in a row refused for another field)
  int64_t cents = 0;
  int64_t shares = 0;
  std::string_view symbol;     // empty without a Symbol column (or when the row is too short)
  bool before_oldest = false;  // dated before the `oldest` asked about: nothing else read
  bool no_quote = false;       // the close says the day has none: cents and shares 0
};

// Reads one data line. False with `problem` set ("bad date '13/45/2000'",
// "the row has 3 fields, the Close column is field 5", ...); `row` then
// holds what could be read (its date when `dated`, its symbol), so that the
// caller knows which day and stock the refused row names. A row dated
// before `oldest` (when given) is read no further than its date: years of
// history before the days that can be stored cost little.
bool read_csv_row(std::string_view line, const CsvColumns& columns, CsvRow& row, std::string& problem,
                  const FullDate* oldest = nullptr, const CsvValueForms& forms = {});

}  // namespace zeb
