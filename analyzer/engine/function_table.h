// The one table of analysis functions. For every function code it holds
// everything a reader needs: the name, how evaluation treats the column, the
// evaluator and which function of its family the evaluator computes, the
// meaning of the parameter words, the function editor's OTHER chain, and how
// the graph display draws and scales the column. Nothing else in the system
// switches over function codes: evaluation, the function editor, the table
// display, the export and the graph display all read this table.
//
// How a reader gets what it needs for a column:
//
//   const FunctionInfo& f = function_info(column.code());  // never null
//   f.name_number, function_name(code)      the 23-character name
//   f.kind, f.smoothed, f.evaluate          evaluation (evaluate.cc)
//   f.volume                                whole-number values: shown as such, drawn as bars
//   f.graph.use, f.graph.fixed, f.graph.low, f.graph.high, f.graph.mark
//                                           graph display: drawn or not, a fixed
//                                           range (0..10000 for the percent lines)
//   for (ParamWindow w : f.chain) {         function editor, OTHER: in order
//     const ParamWindowInfo& i = param_window_info(w);
//     if (!param_window_opens(i, column)) continue;       // column math's choice
//     if (i.kind == WindowKind::kList) { selection_list(i.number) ... }
//     int v = param_start_value(i, column, limits);       // limited starting value
//     ... slider from i.minimum to param_maximum(i, limits), page step i.page_step,
//         title i.title, lines param_limits_line(i, limits) and
//         param_value_line(i, v, moved) ...
//     param_store(i, column, v);                          // the window's result rule
//   }
//
// The moving-average time and colour windows of the editor's own buttons are
// value windows of the same table (ParamWindow::kMovingAverageTime, kColour),
// and the editor's other lists (function, band, half, moving-average kind,
// scale) are selection_list(0..3) and half_list().
//
// Adding a function: its evaluator in the family file under analyzer/engine/
// (`void evaluate_xxx(EvalContext&, const Column&, int slot)`, reading
// ctx.variant where one evaluator serves several codes), and one entry in
// function_table.cc; a static_assert there checks that every name of the name
// list has its entry.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "analyzer/engine/evaluate.h"

namespace zeb {

inline constexpr int kFunctionNames = 43;
inline constexpr int kFunctionNameLength = 23;

// Names 0..42, each blank-padded to 23 characters; 0 and 1 are "NULL".
std::string_view function_name_text(int name_number);

// How evaluation treats a column.
enum class FunctionKind : uint8_t {
  kEmpty,       // 0, 1, 32, 170: slot set to 0, evaluation of the table ends
  kNotes,       // 31: slot set to 0, no statistics
  kPerDay,      // computed, smoothed, statistics over 260 rows
  kChange,      // 41..44: computed, not smoothed, statistics
  kComparison,  // 180..183: one row per stock of the page, statistics over the page
  kUnlisted,    // any other code: nothing computed, statistics over the slot as it is
};

// What a parameter word means for a function.
enum class ParamUse : uint8_t {
  kNone,
  kStockSelector,     // 0 current, 1 index average, n + 1 stock n
  kValueType,         // 0 minimum, 1 maximum, 2 average
  kWindowStart,
  kWindowEnd,
  kConstantHundredths,
  kMathOperation,     // 0..7
  kColumnA,           // 1-based
  kColumnBOrConstant, // 1-based column, or the constant's whole part
  kSourceColumn0,     // 0-based
  kSourceColumn1,     // 1-based
  kChangeFunction,    // 0..5
  kAbsoluteValue,     // 0, 1
  kPeriod,
  kSecondPeriod,
  kSmoothingPeriod,
  kValue2Start,
  kValue2End,
  kValue1Type,
  kValue1Start,
  kValue1End,
};

// The function editor's small windows: the lists and value windows of the
// OTHER chains, and the moving-average time and colour windows.
enum class ParamWindow : uint8_t {
  kMathOperationList,    // list 4 -> word 5
  kFirstOperand,         // word 6
  kSecondOperand,        // word 7; opened only when word 5 is 0..3
  kConstant,             // words 7 (whole part) and 4 (hundredths); when word 5 is not 0..3
  kChangeSource,         // word 5
  kChangeFunctionList,   // list 6 -> word 6
  kAbsoluteValue,        // word 7
  kSummationPeriod,      // word 7
  kSourceColumn,         // word 6
  kPeriod,               // word 3
  kPeriod2,              // word 7
  kIndicatorPeriod,      // word 6
  kSmoothingPeriod,      // word 3
  kSinglePeriod,         // word 3
  kValue1TypeList,       // list 7 -> word 5
  kValue1Period,         // words 6, 7
  kValue1Offset,         // words 6, 7
  kValue2TypeList,       // list 8 -> word 2
  kValue2Period,         // words 3, 4
  kValue2Offset,         // words 3, 4
  kValueTypeList,        // list 5 -> word 5
  kWindowPeriod,         // words 6, 7
  kWindowOffset,         // words 6, 7
  kStock,                // word 3
  kMovingAverageTime,    // word 1 (MOVING AVG TIME)
  kColour,               // word 2 (GRAPH COLOR)
};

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
  kNone,         // selection lists
  kValue,        // value_line with v
  kValuePlusOne, // value_line with v + 1 (a 0-based column shown 1-based)
  kConstant,     // value_line with v / 100 and v % 100
  kYesNo,        // " ABSOLUTE VALUE = NO " for 0, " ABSOLUTE VALUE = YES" otherwise
  kStock,        // the stock lines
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
  int number;             // list number, or the value window's title number
  const char* title;      // value windows; lists take theirs from selection_list(number)
  const char* help_key;   // "I.." for lists, "K.." for value windows
  int minimum;
  int maximum;            // used when limit is kFixed
  RangeLimit limit;
  int page_step;
  StartRule start;
  StartLimit start_limit;
  StoreRule store;
  int word;               // the word set (first word of a pair)
  int second_word;        // -1, or the second word of a pair
  ValueLine line;
  const char* value_line; // printf pattern of the value line ("" where line says otherwise)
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

// How the graph display treats a column.
enum class GraphUse : uint8_t {
  kPlot,      // a line, or bars for volume functions, in its band
  kSkipped,   // 0: not drawn, not scaled together with others
  kNotes,     // 31: the stock's notes text; not scaled together with others
  kChain,     // 32: the next table continues the graph; not scaled together
  kTable,     // 180 and up: not drawn; the display returns so that the table is shown
};
struct GraphInfo {
  GraphUse use = GraphUse::kPlot;
  bool fixed = false;       // a fixed range instead of the column's minimum and maximum
  int32_t low = 0, high = 0;
  char mark = 0;            // written at the line's end ('P' for 152, 'M' for 153)
};

struct FunctionInfo {
  int16_t code;
  int8_t name_number;
  FunctionKind kind;
  uint8_t variant = 0;            // which function of its evaluator's family (ctx.variant)
  bool smoothed = false;          // the moving average of word 1 applies
  bool weekly = false;            // smoothing time is divided by 5 (relative strength)
  bool stock_dependent = false;   // uses the stock's own prices or volumes
  bool stock_selector = false;    // word 3 chooses the stock (20, 21, 26)
  bool volume = false;            // whole-number volumes: shown as such, drawn as bars
  bool truncated = false;         // cut at 4 x average after the statistics (26)
  bool comparison_table = false;  // in the first column: one row per stock (180 and up)
  bool earnings = false;          // reads the earnings file (22, 23, 182, 183)
  GraphInfo graph{};
  std::array<ParamUse, 5> words{};     // meaning of words 3..7
  std::span<const ParamWindow> chain;  // the editor's OTHER windows, in order
  Evaluator evaluate = nullptr;        // null for empty, notes and unlisted codes
};

// The entry of a code; never null. Codes not in the table get a shared
// "NULL" entry of kind kUnlisted (32 and 170 their own, of kind kEmpty).
const FunctionInfo& function_info(int code);
// Every listed function, in name-number order (1..42, "NULL" as code 1).
std::span<const FunctionInfo> listed_functions();
// The name of a code, 23 characters.
inline std::string_view function_name(int code) {
  return function_name_text(function_info(code).name_number);
}
// Smallest code whose name number is `name_number` (the editor's choice).
int code_for_name_number(int name_number);

}  // namespace zeb
