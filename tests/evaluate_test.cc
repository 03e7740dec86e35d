/*
 * Checks how a table of column definitions is evaluated into a result with one row per trading day
 * plus average, minimum and maximum rows. Most tests build a fixture from stock records, whose
 * position in the list is the stock number, write the words of some columns, evaluate for one
 * stock and read cells back by column and row. The fixture keeps its result between evaluations,
 * and the first test relies on that to see whether old values survive. The last two tests need no
 * fixture: they check the row counts of comparison pages and the function name table.
 */
#include "analyzer/engine/evaluate.h"

#include <gtest/gtest.h>

#include <vector>

#include "analyzer/engine/function_table.h"
#include "support/engine_fixture.h"

namespace zeb {
namespace {

using testing::EngineFixture;
using testing::ND;
using testing::stock_with_days;

// Gives each day its own value, so a cell shows which stock and day it came from: ramp(1000) holds
// 1259 on day 259 and ramp(5000) holds 5259.
std::vector<int32_t> ramp(int32_t from) {
  std::vector<int32_t> v;
  for (int k = 0; k < kTradingDays; ++k) v.push_back(from + k);
  return v;
}

// A NULL (or empty) column ends the evaluation: it holds zeros, and the
// columns after it hold no data in both arrays, whatever an earlier
// evaluation of another stock left there.
TEST(Evaluate, NullColumnEndsTheTableAndLaterSlotsHoldNoData) {
  EngineFixture f(
      {StockRecord(), stock_with_days(ramp(1000), ramp(1), 259), stock_with_days(ramp(5000), ramp(70), 259)});
  f.set(0, {20, 0, 0, 0, 0, 0, 260, 260});
  f.set(1, {21, 0, 0, 0, 0, 0, 260, 260});
  f.set(2, {21, 0, 0, 0, 0, 0, 260, 260});
  f.set(3, {20, 0, 0, 0, 0, 0, 260, 260});
  f.evaluate(1);  // every column filled from stock 1
  ASSERT_EQ(f.at(3, 259), 1259);
  ASSERT_EQ(f.result.evaluated, 5);  // column 5 (empty) ended it
  // Code 1 is a listed function and code 0 an empty slot; both must end the table in the same way.
  // This evaluation is for stock 2, so 5259 and 329 (70 + 259) also show that the columns before
  // the end were computed anew.
  for (int null_code : {1, 0}) {
    SCOPED_TRACE(null_code);
    f.set(2, {null_code});
    f.evaluate(2);
    EXPECT_EQ(f.at(0, 259), 5259);
    EXPECT_EQ(f.at(1, 259), 329);
    for (int row : {0, 259, kRowAverage, kRowMaximum}) EXPECT_EQ(f.at(2, row), 0);
    EXPECT_EQ(f.result.evaluated, 3);
    // Slot 3 held stock 1's prices after the first evaluation, so ND there shows that the old
    // values were wiped.
    for (int c : {3, 4, 9})
      for (int row : {0, 259, kRowAverage, kRowMinimum, kRowMaximum}) {
        EXPECT_EQ(f.at(c, row), ND) << c << " " << row;
        EXPECT_EQ(f.result.stock_slot(c)[row], ND) << c << " " << row;
      }
  }
}

TEST(Evaluate, NotesColumnHoldsZerosAndEvaluationGoesOn) {
  EngineFixture f({StockRecord(), stock_with_days(ramp(1000), {}, 259)});
  f.set(0, {31});
  f.set(1, {20, 0, 0, 0, 0, 0, 260, 260});
  f.evaluate();
  for (int row : {0, 259, kRowAverage, kRowMinimum, kRowMaximum}) EXPECT_EQ(f.at(0, row), 0);
  EXPECT_EQ(f.at(1, 0), 1000);
}

TEST(Evaluate, StatisticsAndMovingAverageOfAColumn) {
  EngineFixture f({StockRecord(), stock_with_days({}, {}, 259)});
  f.set(0, {20, 0, 0, 0, 0, 0, 260, 260});  // no prices at all
  f.set(1, {40, 0, 0, 0, 0, 4, 1, 0});      // column 1 + 0.00
  f.evaluate();
  // With no price there is nothing to average, so the statistics are ND and not 0, and column math
  // on such a column passes the ND on.
  for (int row : {kRowAverage, kRowMinimum, kRowMaximum}) {
    EXPECT_EQ(f.at(0, row), ND);
    EXPECT_EQ(f.at(1, row), ND);
  }

  EngineFixture g({StockRecord(), stock_with_days(ramp(1), {}, 259)});
  g.set(0, {20, 3, 0, 0, 0, 0, 260, 260});  // simple average of 3 days
  g.evaluate();
  // Prices run from 1 to 260, so day 259 averages 258, 259 and 260. Day 0 has too few days behind
  // it; the minimum, 2, is the first full average, (1 + 2 + 3) / 3.
  EXPECT_EQ(g.at(0, 259), 259);
  EXPECT_EQ(g.at(0, 0), ND);
  EXPECT_EQ(g.at(0, kRowMaximum), 259);
  EXPECT_EQ(g.at(0, kRowMinimum), 2);
}

TEST(Evaluate, ChangeColumnsAreNotSmoothed) {
  EngineFixture f({StockRecord(), stock_with_days({100, 110, 99}, {}, 259)});
  f.set(0, {20, 0, 0, 0, 0, 0, 260, 260});
  f.set(1, {42, 3, 0, 0, 0, 0, 2, 0});  // a moving-average word that must be ignored
  f.evaluate();
  // Changes are in hundredths of a percent: 100 to 110 gives 1000, 110 to 99 gives -1000. A
  // three-day average would make the last row 0.
  EXPECT_EQ(f.rows(1, 0, 2), (std::vector<int32_t>{0, 1000, -1000}));
}

// cut_row is the row of the largest volume and cut_row_value what it must show, cut or not.
struct TruncCase {
  const char* what;
  std::vector<int32_t> volumes;
  int32_t average, maximum, cut_row_value;
  int cut_row;
};

TEST(Evaluate, TruncatedVolumeIsCutAtFourTimesItsAverage) {
  // The first average is 325, and 1000 is below 4 x 325 = 1300. The second is 10900 / 10 = 1090,
  // so 10000 becomes 4360 while the average row stays at 1090, taken before the cut.
  const TruncCase cases[] = {
      {"nothing cut", {100, 100, 100, 1000}, 325, 1000, 1000, 3},
      {"one large day", {100, 100, 100, 100, 100, 100, 100, 100, 100, 10000}, 1090, 4360, 4360, 9},
  };
  for (const TruncCase& c : cases) {
    std::vector<int32_t> prices(c.volumes.size(), 1000);
    EngineFixture f({StockRecord(), stock_with_days(prices, c.volumes, 259)});
    f.set(0, {26, 0, 0, 0, 0, 0, 260, 260});
    f.evaluate();
    EXPECT_EQ(f.at(0, kRowAverage), c.average) << c.what;
    EXPECT_EQ(f.at(0, kRowMaximum), c.maximum) << c.what;
    EXPECT_EQ(f.at(0, c.cut_row), c.cut_row_value) << c.what;
  }
}

TEST(Evaluate, StockSelectorAndTheStockDependentFlag) {
  EngineFixture f(
      {stock_with_days({500}, {}, 259), stock_with_days({1000}, {}, 259), stock_with_days({2000}, {}, 259)});
  struct Case {
    int selector;
    int32_t price;
    bool dependent;
  };
  // Selector 0 means the stock being evaluated and n means stock n - 1, so 9 names a stock that
  // does not exist and gives ND. Only the index average, selector 1, makes the result independent
  // of the stock; 2 and 3 still count as dependent.
  const Case cases[] = {{0, 1000, true}, {1, 500, false}, {2, 1000, true}, {3, 2000, true}, {9, ND, true}};
  for (const Case& c : cases) {
    f.set(0, {20, 0, 0, c.selector, 0, 0, 260, 260});
    EXPECT_EQ(f.evaluate(1), c.dependent) << "selector " << c.selector;
    EXPECT_EQ(f.at(0, 0), c.price) << "selector " << c.selector;
    // Reading another stock's prices must not leave that stock as the current one.
    EXPECT_EQ(f.stocks.current(), 1) << "selector " << c.selector;
  }
  f.set(0, {40, 0, 0, 0, 0, 4, 1, 1});  // column math alone reads no stock
  EXPECT_FALSE(f.evaluate(1));
  f.set(0, {24, 0, 0, 1, 0, 0, 260, 260});  // a target price is the stock's, word 3 or not
  EXPECT_TRUE(f.evaluate(1));
}

TEST(Evaluate, SameTableTwiceGivesTheSameResult) {
  EngineFixture f({StockRecord(), stock_with_days(ramp(900), ramp(10), 200)});
  f.calendar.current_day = 200;
  f.set(0, {20, 305, 0, 0, 0, 2, 250, 260});
  f.set(1, {21, 610, 0, 0, 0, 0, 255, 260});
  f.set(2, {40, 0, 0, 0, 0, 3, 1, 2});
  f.set(3, {41, 0, 0, 0, 0, 0, 2, 0});
  f.set(4, {30, 0, 0, 5, 0, 0, 1, 0});
  f.evaluate();
  // Day 259: the average of days 249..259 (1149..1159) is 1154; weighted
  // over five days, (5 x 1154 + 4 x 1153 + 3 x 1152 + 2 x 1151 + 1150) / 15.
  EXPECT_EQ(f.at(0, 259), 17290 / 15);
  // A copy, because the next evaluation writes into the same result table.
  std::vector<int32_t> first = f.result.values;
  f.evaluate();
  EXPECT_EQ(f.result.values, first);
}

TEST(ComparisonPage, RowsOfEachPage) {
  struct Case {
    int stocks, start, per_page, rows;
  };
  // The index average takes one row after the last stock, so 5 stocks need 6 rows. From 80 there
  // are 21 rows left, of which 20 fit; the index average then stands alone on the page that starts
  // at 100.
  const Case cases[] = {{100, 0, 20, 20}, {100, 80, 20, 20}, {100, 100, 20, 1}, {5, 0, 20, 6}, {5, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(comparison_page_rows(c.stocks, c.start, c.per_page), c.rows)
        << c.stocks << " " << c.start << " " << c.per_page;
}

TEST(FunctionTable, EveryNameNumberHasOneSmallestCodeAndTheNamesLineUp) {
  struct Case {
    int code;
    const char* name;
    int name_number;
  };
  const Case cases[] = {{0, "NULL", 0},
                        {1, "NULL", 1},
                        {20, "STOCK PRICE", 2},
                        {26, "TRUNCATED STOCK VOLUME", 7},
                        {32, "NULL", 0},
                        {170, "NULL", 0},
                        {99, "NULL", 0},
                        {31, "NOTES", 42},
                        {183, "PE COMPARISON", 39},
                        {42, "COLUMN CHANGE (PERCENT)", 22}};
  for (const Case& c : cases) {
    std::string name(function_name(c.code));
    // Names are padded with blanks to one width, so the comparison below trims them first.
    EXPECT_EQ(name.size(), 23u);
    EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1), c.name) << c.code;
    EXPECT_EQ(function_info(c.code).name_number, c.name_number) << c.code;
  }
  for (int item = 1; item <= 42; ++item)
    EXPECT_EQ(function_info(code_for_name_number(item)).name_number, item);
  EXPECT_EQ(code_for_name_number(1), 1);
  // Codes 99 and 170 share the name NULL and the number 0; only the kind tells them apart.
  EXPECT_EQ(function_info(99).kind, FunctionKind::kUnlisted);
  EXPECT_EQ(function_info(170).kind, FunctionKind::kEmpty);
}

}  // namespace
}  // namespace zeb
