// Texts of analysis values: the 9-character screen field of the table
// display, the 12-character log field, and the plain decimal of the export.
// The table display only draws what these return.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeb {

// "  No Data", "%9ld" of a volume's magnitude, "%c*****.**" from a whole
// part of 99999 up, else "%c%5ld.%2.2ld".
std::string value_screen_text(int32_t value, bool volume);
// The screen text followed by three blanks.
std::string value_log_text(int32_t value, bool volume);
// Export: "" for no data, whole numbers for volumes, else hundredths with
// two places ("-0.05", "12345.67").
std::string value_plain_text(int32_t value, bool volume);
// The same written at `out`, which has room for kPlainTextRoom characters
// (the longest is "-21474836.48"); returns the end of what was written. The
// export writes millions of them.
inline constexpr int kPlainTextRoom = 12;
char* put_value_plain_text(char* out, int32_t value, bool volume);

// The three heading lines (9 characters each, blank-padded) of a column name.
struct ColumnHeading {
  std::string lines[3];
};
ColumnHeading column_heading(const std::string& name);

struct ResultTable;
struct CalendarState;

// The display order of a comparison page: entry r is a stock-list position
// (stock number - 1, one past the last stock for the index average), starting
// as page_start + r and bubble-sorted over the page's `rows` by the
// stock-row values of the sort column: sort setting "0" + d sorts ascending
// by column d + 1 (d 0..9) or descending by column d - 9 (d 10..19). Other
// settings name no column and keep the stock-list order.
std::vector<int> comparison_row_order(const ResultTable& result, int page_start, int rows, char sort_setting);

// Day row label pieces: the day number ("%3.3d", slot + 1) and a date as
// "MM/DD/YY".
std::string day_number_text(int slot);
std::string date_text(int month, int day, int two_digit_year);
// Row labels of the table display: "%3.3d %2.2d/%2.2d/%2.2d" (day number
// and date of a record slot) and "%4.4d %s" (position on the page, symbol
// padded to 7 characters).
std::string day_row_label(const CalendarState& calendar, int slot);
std::string stock_row_label(int position, const std::string& symbol);
// Row starts of the table log: "\n %3.3d  MM/DD/YY  " and "\n %4.4d  %s   ".
std::string day_row_log_start(const CalendarState& calendar, int slot);
std::string stock_row_log_start(int position, const std::string& symbol);

// The date of record slot `slot` as day rows show it: trading day `slot` of
// the current year, or of the previous year after the current trading day.
std::string trading_date_text(const CalendarState& calendar, int slot);

}  // namespace zeb
