// The one table of analysis functions. For every function code it holds
// everything a reader needs: the name, how evaluation treats the column, the
// evaluator and which function of its family the evaluator computes, the
// function editor's OTHER chain, and how the graph display draws and scales
// the column. Nothing else in the system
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
//   f.chain                                 the function editor's OTHER windows, in
//                                           order (analyzer/screens/function_editor_windows.h
//                                           says what each window shows and stores)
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

// The function editor's small windows: the lists and value windows of the
// OTHER chains, and the moving-average time and colour windows. Which
// windows a function's chain opens is the function's fact and lives here;
// how each window looks and stores its value is the editor's
// (analyzer/screens/function_editor_windows.h).
enum class ParamWindow : uint8_t {
  kMathOperationList,   // list 4 -> word 5
  kFirstOperand,        // word 6
  kSecondOperand,       // word 7; opened only when word 5 is 0..3
  kConstant,            // words 7 (whole part) and 4 (hundredths); when word 5 is not 0..3
  kChangeSource,        // word 5
  kChangeFunctionList,  // list 6 -> word 6
  kAbsoluteValue,       // word 7
  kSummationPeriod,     // word 7
  kSourceColumn,        // word 6
  kPeriod,              // word 3
  kPeriod2,             // word 7
  kIndicatorPeriod,     // word 6
  kSmoothingPeriod,     // word 3
  kSinglePeriod,        // word 3
  kValue1TypeList,      // list 7 -> word 5
  kValue1Period,        // words 6, 7
  kValue1Offset,        // words 6, 7
  kValue2TypeList,      // list 8 -> word 2
  kValue2Period,        // words 3, 4
  kValue2Offset,        // words 3, 4
  kValueTypeList,       // list 5 -> word 5
  kWindowPeriod,        // words 6, 7
  kWindowOffset,        // words 6, 7
  kStock,               // word 3
  kMovingAverageTime,   // word 1 (MOVING AVG TIME)
  kColour,              // word 2 (GRAPH COLOR)
};

// How the graph display treats a column.
enum class GraphUse : uint8_t {
  kPlot,     // a line, or bars for volume functions, in its band
  kSkipped,  // 0: not drawn, not scaled together with others
  kNotes,    // 31: the stock's notes text; not scaled together with others
  kChain,    // 32: the next table continues the graph; not scaled together
  kTable,    // 180 and up: not drawn; the display returns so that the table is shown
};
struct GraphInfo {
  GraphUse use = GraphUse::kPlot;
  bool fixed = false;  // a fixed range instead of the column's minimum and maximum
  int32_t low = 0, high = 0;
  char mark = 0;  // written at the line's end ('P' for 152, 'M' for 153)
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
