// The own stock file: one stock's record as eight text lines of value
// characters ("A" symbol and name, "B" the earnings block, "C" the year and
// year start day it was written in, "G" to "K" the 260 slots of dollars and
// volume fields). Written in DOS text mode (CR LF); the index average's file
// is "INDEX.DAT" in the current directory.
#pragma once

#include <string>
#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"
#include "core/market/stock_record.h"

namespace zeb {

// Largest value a value pair or a group's first two characters can carry:
// dollars and earnings-block values are limited to it when written.
inline constexpr int kMaxOwnFileValue = 12799;

// The DOS name of a stock's own stock file: the data directory, the symbol up
// to its first blank, ".DAT". Empty when the symbol is refused
// (is_safe_file_symbol).
std::string own_stock_file_name(std::string_view data_directory, std::string_view symbol);

// Fills a prepared record from the text of an own stock file (as DOS text
// mode delivers it, CR LF or LF). Raises `stock_file_counter` to the file's
// write counter plus one. After the "K" line the slots are realigned when
// the file was written before the calendar moved its trading year's start
// one week later; `realigned`, when given, tells whether they were. A file
// without a "K" line is a corruption status: the caller keeps the prepared
// record.
Status read_own_stock_file(std::string_view text, const CalendarState& calendar, StockRecord& record,
                           int& stock_file_counter, bool* realigned = nullptr);

// The file's text with LF line ends, for write_dos_text (which writes CR LF).
// Dollars and earnings values beyond what the file can hold are limited to
// 0..12799 (earnings down to -7799); control characters in the symbol, flag
// and name are written as blanks so that they cannot end a line. The write
// counter is written as it stands: the caller sets it to 0 first.
std::string format_own_stock_file(const StockRecord& record, const CalendarState& calendar);

// The own stock file text without its "C" line, as the updater writes its
// files (a later reading takes the current year and year start for them).
std::string without_year_line(std::string_view own_file_text);

}  // namespace zeb
