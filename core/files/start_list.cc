/*
 * Turns "#NN=value" lines into system file paths and run settings. read_start_list fetches the
 * text, apply_start_list hands it on line by line, and apply_line either stores a path or sets an
 * option. Lines act in file order on the same settings, and some look at what earlier lines left,
 * so their order can change the result. limit_cache_size is a separate step for after the whole
 * list, as it weighs settings that different lines supply.
 */
#include "core/files/start_list.h"

#include <algorithm>
#include <filesystem>

#include "core/base/dos_text.h"

namespace zeb {
namespace {

constexpr int kValueColumn = 4;

// Which table entry each path key sets (-1: the key is no path key).
SystemFile path_entry_for_key(int key, bool& found) {
  found = true;
  switch (key) {
    case 1: return SystemFile::kStockList;
    case 2: return SystemFile::kDataDirectory;
    case 3: return SystemFile::kParameters;
    case 4: return SystemFile::kTables;
    case 5: return SystemFile::kLog;
    case 6: return SystemFile::kEarnings;
    case 7: return SystemFile::kNotesDirectory;
    case 8: return SystemFile::kHelpMessages;
    case 9: return SystemFile::kHelpIndex;
    case 11: return SystemFile::kColoursOther;
    case 12: return SystemFile::kColoursEgaVga;
    case 13: return SystemFile::kColoursPalette;
    case 14: return SystemFile::kCaptureLog;
    case 15: return SystemFile::kScriptInput1;
    case 16: return SystemFile::kScriptInput2;
    case 17: return SystemFile::kScriptInput3;
    case 18: return SystemFile::kScriptOutput;
    // The entry returned here is only a filler; the caller must test `found` before using it.
    default: found = false; return SystemFile::kParameters;
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Digits are not checked: a non-digit counts as its code minus 48, as it
// always has. Each character after the first is taken unless it is blank.
int number_at(const TextLine& line, int column, int max_digits) {
  // The first character counts even when blank, giving -16, so callers must bring the result into
  // range. "52" and a blank gives 5, then 52, and stops.
  int v = line.at(column) - '0';
  for (int i = 1; i < max_digits; ++i) {
    char c = line.at(column + i);
    if (c == ' ') break;
    v = 10 * v + (c - '0');
  }
  return v;
}

void set_path(const TextLine& line, std::string& entry) {
  // The old path goes first, so a value that starts with a blank leaves the entry empty; for the
  // log entry that turns logging off.
  entry.clear();
  for (int i = 0; i < kPathFieldLength; ++i) {
    char c = line.at(kValueColumn + i);
    if (c == ' ') break;
    entry.push_back(c);
  }
}

void apply_line(const TextLine& line, SystemFileTable& files, RunSettings& run) {
  // Any line not of this exact shape is a comment, including one with a blank before "#" or a
  // single-digit key.
  if (line.at(0) != '#' || !is_digit(line.at(1)) || !is_digit(line.at(2)) || line.at(3) != '=') return;
  const int key = 10 * (line.at(1) - '0') + (line.at(2) - '0');
  const char c = line.at(kValueColumn);
  bool is_path = false;
  SystemFile entry = path_entry_for_key(key, is_path);
  if (is_path) {
    set_path(line, files[entry]);
    return;
  }
  switch (key) {
    case 20:
      switch (upper(c)) {
        case 'R': run.format = StockFileFormat::kOwn; break;
        case 'P': run.format = StockFileFormat::kP; break;
        case 'T': run.format = StockFileFormat::kT; break;
        case 'M': run.format = StockFileFormat::kM; break;
        default: break;
      }
      break;
    case 21:
      if (c == '7') run.printer_port = 1;
      break;
    case 22:
      switch (upper(c)) {
        case 'V': run.display_type = 10; break;
        case 'E': run.display_type = 8; break;
        case 'C': run.display_type = 1; break;
        case 'H': run.display_type = 11; break;
        default: break;
      }
      break;
    case 23:
      if (c == '6') {
        run.palette_programming = true;
      } else if (c == '2' || c == '0') {
        run.monochrome = true;
        // This adjusts only a display type that is already set. "#22=V" and then "#23=2" gives 10
        // and then 9; in the opposite order the type ends as 10.
        if (run.display_type == 10) run.display_type = 9;
        if (run.display_type == 8) run.display_type = 6;
      }
      break;
    case 24:
      // Four digits, so that the largest cache (1040) can be asked for.
      run.cache_size = round_cache_size(number_at(line, kValueColumn, 4));
      // The cache size also resets the stocks per page, so key 31 holds only when it comes after
      // key 24. A cache of 1040 gives 260 per page.
      run.stocks_per_page = std::min(run.cache_size, 260);
      // The format is looked at as it stands now, so key 20 must come before key 24 for this limit
      // to apply.
      if (run.format == StockFileFormat::kM && run.cache_size < run.symbol_capacity)
        run.symbol_capacity = run.cache_size;
      break;
    case 25:
      if (upper(c) == 'Y') run.expanded_memory = true;
      break;
    case 26: run.max_tables = std::clamp(number_at(line, kValueColumn, 3), 10, 100); break;
    case 27:
      // Always two characters: a single digit and a blank read as 10 x digit - 16.
      run.max_columns =
          std::clamp(10 * (line.at(kValueColumn) - '0') + (line.at(kValueColumn + 1) - '0'), 10, 28);
      break;
    // Non-digits could push these far outside what the value's three
    // characters mean; the stock counts stay within 0..999.
    case 28: run.index_stock_count = std::clamp(number_at(line, kValueColumn, 3), 0, 999); break;
    case 29: run.scan_stock_count = std::clamp(number_at(line, kValueColumn, 3), 0, 999); break;
    case 30:
      if (upper(c) == 'Y') run.date_screen_at_start = true;
      break;
    case 31: run.stocks_per_page = std::clamp(number_at(line, kValueColumn, 3), 0, 260); break;
    default: break;
  }
}

}  // namespace

int round_cache_size(int requested) {
  // The sizes must stay in descending order, as the first one that fits is taken: 300 gives 260.
  // Anything under 13, negative numbers included, gives 5.
  static constexpr int kSizes[] = {1040, 520, 260, 130, 65, 52, 26, 13};
  for (int size : kSizes)
    if (requested >= size) return size;
  return 5;
}

// Keys that do not appear keep the values the caller passed in.
void apply_start_list(std::string_view text, SystemFileTable& files, RunSettings& run) {
  LineReader reader(text);
  TextLine line;
  while (reader.next(line)) apply_line(line, files, run);
}

Status read_start_list(CoreState& state) {
  std::filesystem::path path;
  // One status runs through both steps, so nothing is applied unless the path resolved and the
  // text was read. No key sets the start-list entry, so the table still names this file
  // afterwards.
  Status s = state.dos.resolve_argument(state.files[SystemFile::kStartList], path);
  std::string text;
  if (s) s = read_dos_text(path, text);
  if (!s) return s;
  apply_start_list(text, state.files, state.run);
  return Status::ok();
}

void limit_cache_size(RunSettings& run) {
  // A cache of 520 is cut to 65 without expanded memory; with it the cache stays and a symbol
  // capacity of 260 rises to 520. Key 25 may follow key 24, so this cannot be settled while lines
  // are still being applied.
  if (!run.expanded_memory) {
    run.cache_size = std::min(run.cache_size, 65);
  } else if (run.cache_size > run.symbol_capacity) {
    run.symbol_capacity = run.cache_size;
  }
}

}  // namespace zeb
