// The function table as its readers use it: the editor's chains and value
// windows (starting values, limits, result rules, lines) and the graph
// display's treatment of each code.
#include "analyzer/engine/function_table.h"
#include "analyzer/screens/function_editor_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeb {
namespace {

// Words fill from index 0 and the rest keep what a default Column holds. There is no bounds check,
// so the list must not be longer than the words array; each value is narrowed to int16_t.
Column column_of(std::initializer_list<int> words) {
  Column c;
  int i = 0;
  for (int w : words) c.words[static_cast<size_t>(i++)] = static_cast<int16_t>(w);
  return c;
}

// Copies the chain into a vector so that EXPECT_EQ can compare it, order included, with an
// expected list.
std::vector<ParamWindow> chain_of(int code) {
  auto chain = function_info(code).chain;
  return {chain.begin(), chain.end()};
}

TEST(FunctionTable, ChainsByCode) {
  using W = ParamWindow;
  // The order matters: type, period, offset, and for most codes here the stock last. Codes 22 and
  // 25 stop before the stock window.
  const std::vector<W> day_window = {W::kValueTypeList, W::kWindowPeriod, W::kWindowOffset};
  std::vector<W> with_stock = day_window;
  with_stock.push_back(W::kStock);
  struct Case {
    int code;
    std::vector<W> chain;
  };
  // Code 99 stands for the fallback below 180, while 85 and 103, also below 180, must give an
  // empty chain. A new code therefore needs its own entry if the day window with stock does not
  // suit it.
  const Case cases[] = {
      {0, with_stock},
      {1, with_stock},
      {20, with_stock},
      {26, with_stock},
      {170, with_stock},
      {99, with_stock},  // any other code below 180
      {22, day_window},
      {25, day_window},
      {40, {W::kMathOperationList, W::kFirstOperand, W::kSecondOperand, W::kConstant}},
      {44, {W::kChangeSource, W::kChangeFunctionList, W::kAbsoluteValue}},
      {50, {W::kChangeSource, W::kChangeFunctionList, W::kSummationPeriod}},
      {30, {W::kSourceColumn, W::kPeriod}},
      {52, {W::kSourceColumn, W::kPeriod}},
      {53, {W::kSourceColumn, W::kPeriod, W::kPeriod2}},
      {121, {W::kIndicatorPeriod, W::kSmoothingPeriod}},
      {153, {W::kIndicatorPeriod, W::kSmoothingPeriod}},
      {54, {W::kSinglePeriod}},
      {161, {W::kSinglePeriod}},
      {183,
       {W::kValue1TypeList, W::kValue1Period, W::kValue1Offset, W::kValue2TypeList, W::kValue2Period,
        W::kValue2Offset}},
      {31, {}},
      {32, {}},
      {85, {}},
      {103, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(chain_of(c.code), c.chain) << "code " << c.code;
}

TEST(FunctionTable, EveryComputedFunctionHasItsEvaluator) {
  for (const FunctionInfo& f : listed_functions()) {
    const bool computed = f.kind != FunctionKind::kEmpty && f.kind != FunctionKind::kNotes;
    // Comparing the two booleans checks both directions: a computed function without an evaluator
    // fails, and so does an empty or notes entry that has one.
    EXPECT_EQ(f.evaluate != nullptr, computed) << "code " << f.code;
  }
}

TEST(FunctionTable, ColumnMathOpensTheSecondOperandOrTheConstant) {
  const auto& second = param_window_info(ParamWindow::kSecondOperand);
  const auto& constant = param_window_info(ParamWindow::kConstant);
  // Both windows are in the chain of code 40, and word 5 holds the operation. Operations 0 to 3
  // open the second operand and 4 to 7 the constant, so exactly one of the two opens for each
  // operation.
  for (int op = 0; op <= 7; ++op) {
    const Column c = column_of({40, 0, 0, 0, 0, op});
    EXPECT_EQ(param_window_opens(second, c), op <= 3) << op;
    EXPECT_EQ(param_window_opens(constant, c), op >= 4) << op;
  }
}

// Starting values and stored results, from the editor's worked cases.
TEST(FunctionTable, ValueWindowsStartAndStore) {
  // These limits show in the starting values below: a source column of 40 comes down to 10, and a
  // stock word of 99 to 31, one more than the 30 stocks.
  const ParamLimits limits{.max_columns = 10, .stocks = 30};
  struct Case {
    const char* what;
    ParamWindow window;
    std::vector<int> words;  // words 0..7 before
    // Derived from the words before, then brought into the window's range. The constant case reads
    // 400 x 100 + 5 = 40005 and starts at the maximum, 30000.
    int start;               // limited starting value
    // Independent of the starting value: it is what the user would enter. For lists it counts from
    // 1, so storing 6 writes 5 into the word.
    int v;                   // value stored
    std::vector<int> after;  // words 0..7 after
  };
  // Day windows are inclusive. Words 251 and 260 span 260 - 251 + 1 = 10 days at offset 0; storing
  // offset 5 moves both to 246 and 255. Storing period 20 then moves only the start, to 255 - 20 +
  // 1 = 236. With the end at 100, period 260 would give -159, so the start is held at 1. Packed
  // words change in one part only: colour 9 turns 418 into 918, and time 25 turns 610 into 625.
  const Case cases[] = {
      {"offset keeps the length",
       ParamWindow::kWindowOffset,
       {20, 0, 0, 0, 0, 2, 251, 260},
       0,
       5,
       {20, 0, 0, 0, 0, 2, 246, 255}},
      {"period keeps the end",
       ParamWindow::kWindowPeriod,
       {20, 0, 0, 0, 0, 2, 246, 255},
       10,
       20,
       {20, 0, 0, 0, 0, 2, 236, 255}},
      {"period longer than the end",
       ParamWindow::kWindowPeriod,
       {20, 0, 0, 0, 0, 2, 90, 100},
       11,
       260,
       {20, 0, 0, 0, 0, 2, 1, 100}},
      {"period with the end before the start",
       ParamWindow::kValue1Period,
       {180, 0, 0, 0, 0, 0, 200, 100},
       1,
       1,
       {180, 0, 0, 0, 0, 0, 100, 100}},
      {"value 2 period on words 3 and 4",
       ParamWindow::kValue2Period,
       {180, 0, 2, 251, 260, 0, 0, 0},
       10,
       5,
       {180, 0, 2, 256, 260, 0, 0, 0}},
      {"constant 12.34",
       ParamWindow::kConstant,
       {40, 0, 0, 0, 5, 6, 1, 400},
       30000,
       1234,
       {40, 0, 0, 0, 34, 6, 1, 12}},
      {"stock 5 is stock number 4",
       ParamWindow::kStock,
       {20, 0, 0, 99, 0, 0, 0, 0},
       31,
       5,
       {20, 0, 0, 5, 0, 0, 0, 0}},
      {"first operand out of range starts at 0",
       ParamWindow::kFirstOperand,
       {40, 0, 0, 0, 0, 0, 10, 0},
       0,
       3,
       {40, 0, 0, 0, 0, 0, 3, 0}},
      {"source column below 1 starts at 1",
       ParamWindow::kSourceColumn,
       {51, 0, 0, 0, 0, 0, -3, 0},
       1,
       1,
       {51, 0, 0, 0, 0, 0, 1, 0}},
      {"source column above max starts at max",
       ParamWindow::kSourceColumn,
       {51, 0, 0, 0, 0, 0, 40, 0},
       10,
       4,
       {51, 0, 0, 0, 0, 0, 4, 0}},
      {"negative period starts at 0",
       ParamWindow::kPeriod,
       {51, 0, 0, -5, 0, 0, 1, 0},
       0,
       14,
       {51, 0, 0, 14, 0, 0, 1, 0}},
      {"list item from word + 1",
       ParamWindow::kChangeFunctionList,
       {41, 0, 0, 0, 0, 0, 3, 0},
       4,
       6,
       {41, 0, 0, 0, 0, 0, 5, 0}},
      {"list item at most the item count",
       ParamWindow::kMathOperationList,
       {40, 0, 0, 0, 0, 12, 0, 0},
       8,
       1,
       {40, 0, 0, 0, 0, 0, 0, 0}},
      {"value 2 type list on the graph word",
       ParamWindow::kValue2TypeList,
       {180, 0, -1, 0, 0, 0, 0, 0},
       1,
       2,
       {180, 0, 1, 0, 0, 0, 0, 0}},
      {"moving-average time keeps the kind",
       ParamWindow::kMovingAverageTime,
       {20, 610, 0, 0, 0, 0, 0, 0},
       10,
       25,
       {20, 625, 0, 0, 0, 0, 0, 0}},
      {"colour keeps half and band",
       ParamWindow::kColour,
       {20, 0, 418, 0, 0, 0, 0, 0},
       4,
       9,
       {20, 0, 918, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Column col;
    for (size_t i = 0; i < c.words.size(); ++i) col.words[i] = static_cast<int16_t>(c.words[i]);
    const ParamWindowInfo& w = param_window_info(c.window);
    // Must come before param_store, which overwrites the words this value is derived from.
    EXPECT_EQ(param_start_value(w, col, limits), c.start) << c.what;
    param_store(w, col, c.v);
    // All eight words are compared, not just the target, so a store that disturbs a neighbouring
    // word fails too.
    std::vector<int> after(col.words.begin(), col.words.begin() + 8);
    EXPECT_EQ(after, c.after) << c.what;
  }
}

TEST(FunctionTable, WindowTextsAndRanges) {
  const ParamLimits limits{.max_columns = 12, .stocks = 30};
  const auto& source = param_window_info(ParamWindow::kChangeSource);
  EXPECT_EQ(std::string(source.title), "SELECT FIRST OPERAND");
  EXPECT_EQ(std::string(source.help_key), "K09");
  // The value counts columns from 0 but the text from 1, so 0 reads as column 1 and 12 columns
  // give a maximum of 11. The padding spaces are part of the expected text.
  EXPECT_EQ(param_value_line(source, 0, false), " COLUMN NUMBER = 1  ");
  EXPECT_EQ(param_limits_line(source, limits), "MIN=0        MAX=11  ");
  EXPECT_EQ(source.page_step, 3);

  const auto& constant = param_window_info(ParamWindow::kConstant);
  // The constant is held in hundredths: 1234 reads 12.34, and 5 needs a leading zero to read 0.05.
  EXPECT_EQ(param_value_line(constant, 1234, true), "  CONSTANT = 12.34   ");
  EXPECT_EQ(param_value_line(constant, 5, true), "  CONSTANT = 0.05   ");
  EXPECT_EQ(param_limits_line(constant, limits), "MIN=0     MAX=300.00  ");

  const auto& stock = param_window_info(ParamWindow::kStock);
  // Value 0 is the current stock and 1 the index, so stock n is value n + 1 and 30 stocks reach
  // 31.
  EXPECT_EQ(param_maximum(stock, limits), 31);
  EXPECT_EQ(param_value_line(stock, 0, false), " STOCK NUMBER=CURRENT");
  EXPECT_EQ(param_value_line(stock, 1, true), " STOCK NUMBER = INDEX");
  EXPECT_EQ(param_value_line(stock, 5, false), " STOCK NUMBER = 4    ");
  // The last argument changes the padding: this text is one space shorter than the one above.
  EXPECT_EQ(param_value_line(stock, 5, true), " STOCK NUMBER = 4   ");

  const auto& absolute = param_window_info(ParamWindow::kAbsoluteValue);
  EXPECT_EQ(std::string(absolute.title), "    MODIFY VALUE    ");
  EXPECT_EQ(param_value_line(absolute, 0, false), " ABSOLUTE VALUE = NO ");
  EXPECT_EQ(param_value_line(absolute, 1, false), " ABSOLUTE VALUE = YES");

  const auto& single = param_window_info(ParamWindow::kSinglePeriod);
  EXPECT_EQ(param_limits_line(single, limits), "MIN=1        MAX=260  ");
  EXPECT_EQ(param_value_line(param_window_info(ParamWindow::kSmoothingPeriod), 9, false),
            "TIME PERIOD 2 = 9 DAYS  ");

  const auto& list = param_window_info(ParamWindow::kValue1TypeList);
  EXPECT_EQ(list.kind, WindowKind::kList);
  // A list window's number selects its entry in selection_list.
  EXPECT_EQ(selection_list(list.number).items.size(), 3u);
  EXPECT_EQ(std::string(selection_list(list.number).title), "    SELECT VALUE 1 TYPE     ");
  EXPECT_EQ(selection_list(0).items.size(), 42u);
  // A position in list 0 is not a function code: item 41 names function 31.
  EXPECT_EQ(std::string(selection_list(0).items[41]), std::string(function_name(31)));
  EXPECT_EQ(selection_list(1).items.size(), 16u);
  EXPECT_EQ(half_list().items.size(), 3u);
}

TEST(FunctionTable, GraphTreatmentByCode) {
  for (int code : {140, 151, 152, 153, 54, 161}) {
    const GraphInfo& g = function_info(code).graph;
    EXPECT_TRUE(g.fixed) << code;
    EXPECT_EQ(g.low, 0);
    // The scale is in hundredths, so 10000 is labelled as 100.00.
    EXPECT_EQ(g.high, 10000);
  }
  // Code 150 is not fixed although 151 to 153 are, so the treatment cannot be taken from a range
  // of codes.
  for (int code : {20, 21, 26, 40, 150, 1, 170, 99}) EXPECT_FALSE(function_info(code).graph.fixed) << code;
  EXPECT_EQ(function_info(152).graph.mark, 'P');
  EXPECT_EQ(function_info(153).graph.mark, 'M');
  // A mark of 0 means no letter.
  EXPECT_EQ(function_info(151).graph.mark, 0);
  EXPECT_EQ(function_info(0).graph.use, GraphUse::kSkipped);
  EXPECT_EQ(function_info(31).graph.use, GraphUse::kNotes);
  // Code 32 plots nothing itself; it makes the display draw the next table on the same screen.
  EXPECT_EQ(function_info(32).graph.use, GraphUse::kChain);
  EXPECT_EQ(function_info(1).graph.use, GraphUse::kPlot);
  for (int code : {180, 183, 185, 250}) {
    EXPECT_EQ(function_info(code).graph.use, GraphUse::kTable) << code;
    EXPECT_TRUE(function_info(code).comparison_table) << code;
  }
  // 179 and 180 pin the boundary where comparison tables begin.
  EXPECT_FALSE(function_info(179).comparison_table);
  EXPECT_TRUE(function_info(21).volume);
  EXPECT_TRUE(function_info(26).volume);
  EXPECT_FALSE(function_info(20).volume);
}

}  // namespace
}  // namespace zeb
