// The stock list: the text file that numbers the stocks. Three layouts: a
// listing of the data directory's file names (formats R and P: every line
// naming a "DAT" or "PRO" file), a plain list of symbols under a heading
// (format T), and the fixed columns the converter writes (format M: name,
// symbol, field count and data file number). The readers here turn the text
// into entries; the stock cache decides which entries it keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/run_state.h"

namespace zeb {

// One entry of the stock list: the symbol and, in format M, the company name
// and the data file it names.
struct StockListEntry {
  std::string symbol;   // up to 7 characters
  std::string name;     // format M: 16 characters; else empty
  int file_number = 0;  // format M
  int field_count = 0;  // format M: 5 or 7
  friend bool operator==(const StockListEntry&, const StockListEntry&) = default;
};

inline constexpr size_t kListingLineLength = 80;  // formats R and P
inline constexpr size_t kColumnLineLength = 99;   // format M: a longer line ends the list

// Reads the entries of a stock list in the layout of `format`. `text` is the
// file as DOS text mode delivers it (a CR before a line feed is dropped too).
// With `stop_after` above 0 the reading ends once that many entries are read.
std::vector<StockListEntry> parse_stock_list(std::string_view text, StockFileFormat format,
                                             size_t stop_after = 0);

// One line of a listing (formats R and P): the symbol before the blank in
// front of " DAT " (or " PRO "), after runs of blanks were made one and
// leading blanks dropped; empty when the line names no stock.
std::string parse_listing_line(std::string_view line, StockFileFormat format);

// One line of the converter's column layout (format M); false when the line
// does not reach the file-number columns.
bool parse_column_line(std::string_view line, StockListEntry& entry);

// A symbol becomes part of a stock file's name. Whether `symbol` (up to its
// first blank or zero) may name a file in the data directory: not empty, no
// path separator, no drive colon, no "..", no control character. A refused
// symbol's stock keeps an empty record.
bool is_safe_file_symbol(std::string_view symbol);

// The symbol up to its first blank or zero.
std::string_view symbol_for_name(std::string_view symbol);

// The data directory up to its first blank, with a backslash added when it
// has none at its end (an empty directory stays empty: the current one).
std::string data_directory_prefix(std::string_view data_directory);

}  // namespace zeb
