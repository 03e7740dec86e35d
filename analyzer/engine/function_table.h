// The one table of analysis functions: for every function code its name
// number, the meaning of its parameter words and the editor windows that set
// them, how evaluation treats it (smoothing, statistics, stock dependence),
// its fixed graph range and its evaluator. Evaluation, the function editor,
// the table display and the graph display read this table; nothing else
// switches over function codes.
//
// Adding an evaluator: declare `void evaluate_xxx(EvalContext&, const Column&,
// int slot)` in the family's header under analyzer/engine/ and put its name
// in the entry of function_table.cc.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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

// The editor's windows for parameter words ("OTHER" opens a function's chain
// in order). Lists carry their list number; value windows their title number.
enum class ParamWindow : uint8_t {
  kMathOperationList,    // list 4 -> word 5
  kFirstOperand,         // word 6
  kSecondOperand,        // word 7; opened only when word 5 is 0..3
  kConstant,             // words 7 (whole part) and 4 (hundredths); only when word 5 is 4..7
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
};

// Upper bound of a value window's slider.
enum class RangeLimit : uint8_t { kFixed, kMaxColumnsLess1, kMaxColumns, kStocksPlus1 };

// How a value window's slider value v is stored.
enum class StoreRule : uint8_t {
  kWord,       // word = v
  kPeriod,     // day window (word, second_word) keeps its end and gets length v
  kOffset,     // day window keeps its length and ends 260 - v
  kConstant,   // word = v / 100, second_word = v % 100
  kListItem,   // selection lists: word = item - 1
};

struct ParamWindowInfo {
  ParamWindow window;
  bool is_list;          // selection list (number = list number) or value window (title number)
  int number;
  StoreRule rule;
  int minimum;
  int maximum;           // used when limit is kFixed
  RangeLimit limit;
  int page_step;
  int word;              // the word set (first word of a pair)
  int second_word;       // -1, or the second word of a pair
  const char* value_line;  // printf format of the value line ("" for lists and special lines)
  int math_operations;   // -1 always opened; 0 only when word 5 is 0..3; 1 only when 4..7
};
const ParamWindowInfo& param_window_info(ParamWindow w);

struct GraphRange {
  bool fixed = false;
  int32_t low = 0, high = 0;
};

struct FunctionInfo {
  int16_t code;
  int8_t name_number;
  FunctionKind kind;
  bool smoothed;           // the moving average of word 1 applies
  bool weekly;             // smoothing time is divided by 5 (relative strength)
  bool stock_dependent;    // uses the stock's own prices or volumes
  bool stock_selector;     // word 3 chooses the stock (20, 21, 26)
  bool volume;             // whole-number volumes: shown as such, drawn as bars
  bool truncated;          // cut at 4 x average after the statistics (26)
  GraphRange range;
  std::array<ParamUse, 5> words;       // meaning of words 3..7
  std::span<const ParamWindow> chain;  // the editor's OTHER windows
  Evaluator evaluate;                  // null for empty, notes and unlisted codes
};

// The entry of a code. Codes not in the table get a shared "NULL" entry of
// kind kUnlisted (32 and 170 one of kind kEmpty); never null.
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
