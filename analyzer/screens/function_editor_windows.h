// How the function editor shows and stores each of its small windows: the
// lists and value windows of the OTHER chains (which windows a function's
// chain opens is the function table's, ParamWindow), the moving-average
// time and colour windows, and the selection lists. For a window w of a
// column's chain:
//
//   const ParamWindowInfo& i = param_window_info(w);
//   if (!param_window_opens(i, column)) continue;       // column math's choice
//   if (i.kind == WindowKind::kList) { selection_list(i.number) ... }
//   int v = param_start_value(i, column, limits);       // limited starting value
//   ... slider from i.minimum to param_maximum(i, limits), page step i.page_step,
//       title i.title, lines param_limits_line(i, limits) and
//       param_value_line(i, v, moved) ...
//   param_store(i, column, v);                          // the window's result rule
//
// The editor's other lists (function, band, half, moving-average kind,
// scale) are selection_list(0..3) and half_list().
#pragma once

#include <span>
#include <string>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/function_table.h"

namespace zeb {

enum class WindowKind : uint8_t { kList, kValue };

// Upper bound of a value window's slider.
enum class RangeLimit : uint8_t { kFixed, kMaxColumnsLess1, kMaxColumns, kStocksPlus1 };

// The slider's value when the window opens, before it is limited.
enum class StartRule : uint8_t {
  kWord,         // the word
  kListItem,     // word + 1
  kPeriod,       // second word - word + 1; 1 when the end lies before the start
  kOffset,       // 260 - second word
  kConstant,     // word (within 0..300) x 100 + second word (within 0..99)
  kAverageTime,  // word modulo 300
  kColour,       // word / 100
};

// How the starting value is brought into the window's range.
enum class StartLimit : uint8_t {
  kRange,         // negative -> 0, above the maximum -> the maximum
  kColumnOrZero,  // negative or above max columns - 1 -> 0
  kColumn,        // below 1 -> 1, above max columns -> max columns
  kListItem,      // below 1 -> 1, above the item count -> the item count
};

// How the slider value v (or chosen item) is stored when the window closes.
enum class StoreRule : uint8_t {
  kWord,         // word = v
  kListItem,     // word = item - 1
  kPeriod,       // day window (word, second word) keeps its end and gets length v
  kOffset,       // day window keeps its length and ends at 260 - v
  kConstant,     // word = v / 100, second word = v % 100
  kAverageTime,  // word = kind x 300 + v, the kind kept
  kColour,       // word = v x 100 + word modulo 100
};

// What the value line shows for v.
enum class ValueLine : uint8_t {
  kNone,          // selection lists
  kValue,         // value_line with v
  kValuePlusOne,  // value_line with v + 1 (a 0-based column shown 1-based)
  kConstant,      // value_line with v / 100 and v % 100
  kYesNo,         // " ABSOLUTE VALUE = NO " for 0, " ABSOLUTE VALUE = YES" otherwise
  kStock,         // the stock lines
};

// Which windows of column math's chain open.
enum class OpenWhen : uint8_t {
  kAlways,
  kColumnOperation,    // word 5 is 0..3 (two columns)
  kConstantOperation,  // word 5 is not 0..3 (a column and the constant)
};

struct ParamWindowInfo {
  ParamWindow window;
  WindowKind kind;
  int number;            // list number, or the value window's title number
  const char* title;     // value windows; lists take theirs from selection_list(number)
  const char* help_key;  // "I.." for lists, "K.." for value windows
  int minimum;
  int maximum;  // used when limit is kFixed
  RangeLimit limit;
  int page_step;
  StartRule start;
  StartLimit start_limit;
  StoreRule store;
  int word;         // the word set (first word of a pair)
  int second_word;  // -1, or the second word of a pair
  ValueLine line;
  const char* value_line;   // printf pattern of the value line ("" where line says otherwise)
  const char* limits_line;  // printf pattern with the minimum and maximum ("" for lists)
  OpenWhen opens;
};
const ParamWindowInfo& param_window_info(ParamWindow w);

// What the ranges of the value windows depend on.
struct ParamLimits {
  int max_columns = 10;
  int stocks = 0;  // number of stocks of the stock list
};
int param_maximum(const ParamWindowInfo& w, const ParamLimits& limits);
bool param_window_opens(const ParamWindowInfo& w, const Column& column);
// The starting value (or chosen item of a list), limited as the window
// requires; the column's words are never changed by opening a window.
int param_start_value(const ParamWindowInfo& w, const Column& column, const ParamLimits& limits);
// Stores the value v (or chosen item) by the window's result rule.
void param_store(const ParamWindowInfo& w, Column& column, int v);
// The value line for v; `moved` after a move of the slider (the stock lines
// differ by one blank).
std::string param_value_line(const ParamWindowInfo& w, int v, bool moved);
std::string param_limits_line(const ParamWindowInfo& w, const ParamLimits& limits);

// The editor's selection lists 0..8 (0 the function names 1..42, 1 the band
// list) and the half list that list 1 shows second.
struct SelectionList {
  int number;
  const char* title;
  const char* header;
  const char* help_key;
  std::span<const char* const> items;
};
const SelectionList& selection_list(int number);  // number brought into 0..8
const SelectionList& half_list();

}  // namespace zeb
