/*
 * Sizes, resets and queries the in-memory analysis tables. Columns and names lie in flat vectors,
 * max_columns entries per table, so the constructor clamps both limits before allocating from
 * them, then fills everything through clear().
 */
#include "analyzer/engine/analysis_tables.h"

#include <algorithm>

#include "analyzer/engine/function_table.h"

namespace zeb {

// A longer name is cut at 27 characters; the terminator leaves the scale and sort bytes after it
// untouched.
void TableRecord::set_name(std::string_view s) {
  for (int i = 0; i < kNameLength; ++i) bytes[i] = i < static_cast<int>(s.size()) ? s[i] : ' ';
  bytes[kNameLength] = 0;
}

void ColumnName::set(std::string_view s) {
  for (int i = 0; i < kNameLength; ++i) bytes[i] = i < static_cast<int>(s.size()) ? s[i] : ' ';
  bytes[kNameLength] = 0;
}

AnalysisTables::AnalysisTables(int t, int c)
    : max_tables(std::clamp(t, kMinTables, kMaxTables)),
      max_columns(std::clamp(c, kMinColumns, kMaxColumns)),
      tables(max_tables),
      columns(static_cast<size_t>(max_tables) * max_columns),
      names(static_cast<size_t>(max_tables) * max_columns) {
  clear();
}

// The modified flag keeps its value here, so a caller that wants it changed must set it.
void AnalysisTables::clear() {
  TableRecord spare;
  spare.set_name(kSpareTableName);
  spare.set_scale_option('2');
  spare.set_sort_setting('0');
  spare.bytes[30] = '0';
  spare.bytes[31] = '0';
  ColumnName blank;
  blank.set("");
  std::fill(tables.begin(), tables.end(), spare);
  std::fill(names.begin(), names.end(), blank);
  std::fill(columns.begin(), columns.end(), Column{});
  current = 0;
  last_read = -1;
}

bool AnalysisTables::is_comparison(int t) const {
  return function_info(column(t, 0).code()).comparison_table;
}

int AnalysisTables::shown_columns(int t) const {
  // Scanning from the right counts empty slots in between: codes 80, 0, 81 give 3.
  for (int c = max_columns - 1; c >= 0; --c)
    if (column(t, c).code() != 0) return c + 1;
  return 0;
}

}  // namespace zeb
