/*
 * Turns evaluated values, days and stocks into the fixed-width text of screens and logs, and works
 * out the row order of comparison tables. Values are hundredths unless the volume flag is set. The
 * screen form is the base of the log form, while the plain form has no padding and writes nothing
 * for kNoData.
 */
#include "analyzer/engine/value_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "analyzer/engine/evaluate.h"
#include "core/market/calendar.h"

namespace zeb {

std::string value_screen_text(int32_t value, bool volume) {
  if (value == kNoData) return "  No Data";
  char buf[48];
  // Widened before the sign is dropped, as the smallest int32_t has no positive counterpart. The
  // volume form shows no sign: -500 prints as 500.
  const long long mag = std::llabs(static_cast<long long>(value));
  if (volume) {
    std::snprintf(buf, sizeof buf, "%9lld", mag);
    return buf;
  }
  const char sign = value < 0 ? '-' : ' ';
  // 99998.99 is the largest amount shown in digits; from 99999.00 on the field is starred.
  if (mag / 100 >= 99999) {
    std::snprintf(buf, sizeof buf, "%c*****.**", sign);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%c%5lld.%2.2lld", sign, mag / 100, mag % 100);
  return buf;
}

std::string value_log_text(int32_t value, bool volume) { return value_screen_text(value, volume) + "   "; }

// The caller provides kPlainTextRoom bytes. No terminator is written; the returned pointer marks
// the end.
char* put_value_plain_text(char* out, int32_t value, bool volume) {
  if (value == kNoData) return out;
  char* const end = out + kPlainTextRoom;
  if (volume) return std::to_chars(out, end, value).ptr;
  const long long mag = std::llabs(static_cast<long long>(value));
  // The sign is written apart because -50 / 100 is 0 and would lose it; the result is -0.50.
  if (value < 0) *out++ = '-';
  out = std::to_chars(out, end, mag / 100).ptr;
  *out++ = '.';
  *out++ = static_cast<char>('0' + mag % 100 / 10);
  *out++ = static_cast<char>('0' + mag % 10);
  return out;
}

std::string value_plain_text(int32_t value, bool volume) {
  char text[kPlainTextRoom];
  return std::string(text, put_value_plain_text(text, value, volume));
}

ColumnHeading column_heading(const std::string& name_in) {
  std::string name = name_in.substr(0, 27);
  const int len = static_cast<int>(name.size());
  // Positions past the end read as blanks, so a short name simply leaves blank lines.
  auto at = [&](int p) { return p < len ? name[p] : ' '; };
  // Up to the next blank, at most 9 characters, not beyond the name's end.
  auto word = [&](int& p) {
    std::string w;
    while (p < len && name[p] != ' ' && w.size() < 9) w += name[p++];
    return w;
  };
  ColumnHeading h;
  int p = 0;
  h.lines[0] = word(p);
  // Past the blank that ended line 1, or at 9 when line 1 filled its field.
  p = h.lines[0].size() == 9 ? 9 : p + 1;
  if (at(p) == ' ') ++p;
  h.lines[1] = word(p);
  if (at(p) == ' ') ++p;
  h.lines[2] = word(p);
  for (std::string& l : h.lines) l.resize(9, ' ');
  return h;
}

std::vector<int> comparison_row_order(const ResultTable& result, int page_start, int rows,
                                      char sort_setting) {
  std::vector<int> order(kSlotRows);
  for (int r = 0; r < kSlotRows; ++r) order[r] = page_start + r;
  // '0' to '9' sort columns 0 to 9 ascending and the next ten characters descending: '0' + 12 is
  // column 2, largest first. Any other setting keeps the page order.
  const int d = sort_setting - '0';
  if (d < 0 || d > 19) return order;
  const int column = d < 10 ? d : d - 10;
  const bool ascending = d < 10;
  auto key = [&](int entry) { return result.stock_slot(column)[entry - page_start]; };
  rows = std::min(rows, kSlotRows);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int r = 1; r < rows; ++r) {
      const int32_t a = key(order[r - 1]), b = key(order[r]);
      // Only a strict difference swaps, so equal rows keep their order and the loop can end.
      if (ascending ? a > b : a < b) {
        std::swap(order[r - 1], order[r]);
        swapped = true;
      }
    }
  }
  return order;
}

std::string day_number_text(int slot) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3.3d", slot + 1);
  return buf;
}

std::string date_text(int month, int day, int two_digit_year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2.2d/%2.2d/%2.2d", month, day, two_digit_year);
  return buf;
}

std::string trading_date_text(const CalendarState& calendar, int slot) {
  const CalendarDate d = slot_date(calendar, slot);
  return date_text(d.month, d.day, d.year);
}

std::string day_row_label(const CalendarState& calendar, int slot) {
  return day_number_text(slot) + " " + trading_date_text(calendar, slot);
}

// Padding or cutting the symbol to 7 characters keeps the label 12 wide for positions up to 9999.
std::string stock_row_label(int position, const std::string& symbol) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4.4d %-7.7s", position, symbol.c_str());
  return buf;
}

// The line feed comes first, so each row starts its own line and its values can follow directly.
std::string day_row_log_start(const CalendarState& calendar, int slot) {
  return "\n " + day_number_text(slot) + "  " + trading_date_text(calendar, slot) + "  ";
}

std::string stock_row_log_start(int position, const std::string& symbol) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "\n %4.4d  %-7.7s   ", position, symbol.c_str());
  return buf;
}

}  // namespace zeb
