/*
 * Turns the text of a stock list into entries, and prepares symbols and the data directory for use
 * in file names. parse_stock_list cuts the text with next_line and picks a line parser by format;
 * the entries keep the order of the text, duplicates included. It does not apply
 * is_safe_file_symbol, so its result can hold symbols which that check refuses. No state is kept
 * between calls.
 */
#include "core/market/stock_list.h"

#include "core/base/text_format.h"

namespace zeb {

namespace {

// Cuts the next line from `text` at `pos`: up to a line end (LF, or CR LF)
// or `max_length` characters, the rest of a longer line being the next line.
// `ended` tells whether a line end was read.
bool next_line(std::string_view text, size_t& pos, size_t max_length, std::string_view& line, bool& ended) {
  if (pos >= text.size()) return false;
  const size_t start = pos;
  ended = false;
  while (pos < text.size() && pos - start < max_length) {
    const char c = text[pos];
    if (c == '\n') {
      line = text.substr(start, pos - start);
      ++pos;
      ended = true;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      return true;
    }
    ++pos;
  }
  line = text.substr(start, pos - start);
  // A full line whose end follows at once has its line end read with it.
  if (pos < text.size() && text[pos] == '\n') {
    // Without this, a line of exactly `max_length` characters would be followed by an empty line
    // that is not in the text.
    ++pos;
    ended = true;
  } else if (pos + 1 < text.size() && text[pos] == '\r' && text[pos + 1] == '\n') {
    pos += 2;
    ended = true;
  }
  // The CR can be the last character that fitted: with a limit of 80, 79 characters and CR LF stop
  // the loop just before the LF.
  if (ended && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

// Runs of blanks become one blank; leading blanks are dropped.
std::string squeeze_blanks(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  return out;
}

bool starts_with_digit(std::string_view s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

bool blank_only(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

std::string parse_listing_line(std::string_view line, StockFileFormat format) {
  const std::string squeezed = squeeze_blanks(line);
  if (squeezed.empty() || starts_with_digit(squeezed)) return {};
  // The blank after the token is part of the match, so a line ending right after "DAT" names no
  // stock.
  const char* token = format == StockFileFormat::kP ? " PRO " : " DAT ";
  const size_t at = squeezed.find(token);
  // The position is also the symbol's length: "IBM     DAT 9" squeezes to "IBM DAT 9", found at 3,
  // giving "IBM"; an 8-character name is refused.
  if (at == std::string::npos || at < 1 || at > 7) return {};
  return squeezed.substr(0, at);
}

bool parse_column_line(std::string_view line, StockListEntry& entry) {
  if (line.size() < 37) return false;
  // Clears what a reused entry held; a line refused above leaves the entry untouched.
  entry = StockListEntry();
  entry.name = std::string(line.substr(0, 16));
  entry.symbol = std::string(line.substr(17, 7));
  entry.field_count = line[32] - '0';
  int number = 0;
  for (size_t c = 33; c <= 36; ++c) {
    // Blanks are skipped wherever they stand, so "  12" gives 12 and four blanks give 0.
    if (line[c] == ' ') continue;
    number = number * 10 + (line[c] - '0');
  }
  entry.file_number = number;
  return true;
}

std::vector<StockListEntry> parse_stock_list(std::string_view text, StockFileFormat format,
                                             size_t stop_after) {
  std::vector<StockListEntry> entries;
  size_t pos = 0;
  std::string_view line;
  bool ended = false;
  bool heading_seen = false;
  auto full = [&] { return stop_after > 0 && entries.size() >= stop_after; };
  switch (format) {
    case StockFileFormat::kOwn:
    case StockFileFormat::kP:
      while (!full() && next_line(text, pos, kListingLineLength, line, ended)) {
        std::string symbol = parse_listing_line(line, format);
        if (!symbol.empty()) entries.push_back(StockListEntry{symbol, {}, 0, 0});
      }
      break;
    case StockFileFormat::kT:
      while (!full() && next_line(text, pos, kListingLineLength, line, ended)) {
        // An overlong line also comes back without a line end, so it ends the list here.
        if (!ended) break;  // a last line without a line end is not used
        const std::string squeezed = squeeze_blanks(line);
        if (blank_only(squeezed)) continue;
        if (!heading_seen) {
          // The first line that is not blank is the heading, even when it starts with a digit.
          heading_seen = true;
          continue;
        }
        if (starts_with_digit(squeezed)) continue;
        // The cut is by length, not at a blank, so the symbol may contain one; symbol_for_name
        // drops the rest.
        entries.push_back(StockListEntry{squeezed.substr(0, 7), {}, 0, 0});
      }
      break;
    case StockFileFormat::kM:
      while (!full() && next_line(text, pos, kColumnLineLength, line, ended)) {
        // A shorter last line without a line end is still read.
        if (!ended && line.size() >= kColumnLineLength) break;  // an overlong line ends the list
        StockListEntry entry;
        if (parse_column_line(line, entry)) entries.push_back(std::move(entry));
      }
      break;
  }
  return entries;
}

std::string_view symbol_for_name(std::string_view symbol) { return before_blank(symbol); }

bool is_safe_file_symbol(std::string_view symbol) {
  symbol = symbol_for_name(symbol);
  if (symbol.empty()) return false;
  for (char c : symbol) {
    // Unsigned, so that characters above 127 do not compare as negative and count as control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '\\' || c == '/' || c == ':') return false;
  }
  return symbol.find("..") == std::string_view::npos;
}

std::string data_directory_prefix(std::string_view data_directory) {
  std::string dir(symbol_for_name(data_directory));
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
}

}  // namespace zeb
