/*
 * Checks the market-wide counts of rising and falling stocks, first by adding stocks by hand and
 * reading single lines from the counts, then through a whole table evaluation. Each stock is
 * compared with its own last priced day and added to shared counts, from which all breadth lines
 * are worked out. The table test shows that the columns share one walk over the stocks and that
 * nothing of it is kept for the next evaluation.
 */
#include "analyzer/engine/breadth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/indicator_fixtures.h"

namespace zeb {
namespace {

using testing_support::days_of;
using testing_support::ND;
using testing_support::record_of;

// Day 1: three stocks rise on volumes 10, 20, 30; one falls from a day of
// volume 40. Day 0 has no previous day; days 2.. have no prices.
BreadthCounts example_counts() {
  // The counts must start at zero because add_to_breadth only adds to them.
  BreadthCounts c{};
  add_to_breadth(days_of({100, 110}, {1, 10}), c);
  add_to_breadth(days_of({100, 120}, {1, 20}), c);
  add_to_breadth(days_of({100, 130}, {1, 30}), c);
  add_to_breadth(days_of({100, 90}, {40, 5}), c);
  return c;
}

struct LineCase {
  std::string name;
  BreadthLine line;
  int32_t day0, day1, day2;
};

class BreadthLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(BreadthLineTest, ThreeUpOneDown) {
  const LineCase& c = GetParam();
  // Left unset on purpose of the check: the zeros expected for days 0 and 2 have to be written by
  // breadth_rows.
  std::array<int32_t, kTradingDays> out;
  breadth_rows(example_counts(), c.line, out);
  EXPECT_EQ(out[0], c.day0);
  EXPECT_EQ(out[1], c.day1);
  EXPECT_EQ(out[2], c.day2);
}

// Counts of stocks come in hundredths, so three advances read 300, while volumes are plain sums.
// Without declines or advancing volume the Arms index has nothing to divide by and gives ND, not
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreadthLineTest,
    ::testing::Values(LineCase{"Advances", BreadthLine::kAdvances, 0, 300, 0},
                      LineCase{"Declines", BreadthLine::kDeclines, 0, 100, 0},
                      LineCase{"AdvancingVolume", BreadthLine::kAdvancingVolume, 0, 60, 0},
                      // A falling stock adds the volume of the day it is compared with.
                      LineCase{"DecliningVolume", BreadthLine::kDecliningVolume, 0, 40, 0},
                      // (300 / 1) x 40 / 60 = 200, 2.00.
                      LineCase{"ArmsIndex", BreadthLine::kArmsIndex, ND, 200, ND}),
    [](const auto& info) { return info.param.name; });

TEST(Breadth, DayWithoutPriceIsPassedOverAndUnchangedStocksCountNowhere) {
  BreadthCounts c{};
  add_to_breadth(days_of({100, 0, 90, 90}, {7, 8, 9, 10}), c);
  EXPECT_EQ(c[kDeclineCount][2], 1);     // day 2 against day 0
  EXPECT_EQ(c[kDecliningVolume][2], 7);  // day 0's volume
  EXPECT_EQ(c[kDeclineCount][1] + c[kAdvanceCount][1], 0);
  EXPECT_EQ(c[kDeclineCount][3] + c[kAdvanceCount][3], 0);  // unchanged
}

TEST(Breadth, UniverseIsTheSmallerOfListAndScanCount) {
  EXPECT_EQ(breadth_stocks(999, 260), 260);
  EXPECT_EQ(breadth_stocks(30, 260), 30);
  EXPECT_EQ(breadth_stocks(30, 0), 0);
}

TEST(BreadthTable, ColumnsShareOneWalkAndCurrentStockIsRestored) {
  constexpr int kCurrentDay = 100;
  // Entry 0 only fills the place before stock 1, so stock n is entry n. If stock 5 were counted,
  // declines would read 200 instead of 100.
  NotingStockRecords universe(
      {StockRecord(), record_of({100, 110}, {1, 10}, kCurrentDay),
       record_of({100, 120}, {1, 20}, kCurrentDay), record_of({100, 130}, {1, 30}, kCurrentDay),
       record_of({100, 90}, {40, 5}, kCurrentDay), record_of({100, 50}, {1, 1}, kCurrentDay)});
  AnalysisTables tables(10, 10);
  const int codes[] = {80, 81, 85, 82, 83};
  // Result slot c answers the code in column c, so the order of the codes fixes the order of the
  // values expected below.
  for (int c = 0; c < 5; ++c) tables.column(0, c).words[kWordCode] = static_cast<int16_t>(codes[c]);
  CalendarState calendar;
  calendar.current_day = kCurrentDay;
  RunSettings settings;
  settings.scan_stock_count = 4;  // stock 5 is outside the breadth universe
  ResultTable result(10);
  EngineState kept;
  EvalRequest request;
  request.stock = 2;
  evaluate_table(tables, request, result, universe, calendar, settings, kept);

  EXPECT_EQ(result.slot(0)[1], 300);
  EXPECT_EQ(result.slot(1)[1], 100);
  EXPECT_EQ(result.slot(2)[1], 200);
  EXPECT_EQ(result.slot(3)[1], 60);
  EXPECT_EQ(result.slot(4)[1], 40);
  EXPECT_EQ(result.slot(2)[0], ND);
  // The walk ends on another stock, so the evaluation has to make the requested stock 2 current
  // again.
  EXPECT_EQ(universe.current(), 2);
  // One fetch each for five columns proves the shared walk. Stock 2 is left out because it is also
  // the requested stock. This has to come before the second evaluation, which would add its own
  // fetches.
  for (int stock : {1, 3, 4})
    EXPECT_EQ(std::count(universe.fetched.begin(), universe.fetched.end(), stock), 1) << stock;
  EXPECT_EQ(std::count(universe.fetched.begin(), universe.fetched.end(), 5), 0);

  // The next evaluation counts again.
  universe.records()[4] = record_of({100, 100}, {1, 1}, kCurrentDay);
  // The same kept state is passed in again. Stock 4 is now unchanged, so declines drop to 0 and
  // the Arms index to ND; counts held over from the first run would still give 100 and 200.
  evaluate_table(tables, request, result, universe, calendar, settings, kept);
  EXPECT_EQ(result.slot(1)[1], 0);
  EXPECT_EQ(result.slot(2)[1], ND);
}

}  // namespace
}  // namespace zeb
