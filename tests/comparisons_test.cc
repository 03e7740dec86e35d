#include "analyzer/engine/comparisons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/indicator_fixtures.h"

namespace zeb {
namespace {

using testing_support::ND;
using testing_support::record_of;

constexpr int kCurrentDay = 259;  // day index k is record slot k; bound 260 is day 259

CalendarState calendar_at(int current_day) {
  CalendarState c;
  c.current_day = current_day;
  return c;
}

// Days 250..259 (bounds 251..260) hold prices rising to 1900 and falling to 1500;
// day 252 is below one dollar and day 253 has none.
StockRecord ten_days() {
  std::vector<int32_t> prices(kTradingDays, 0), volumes(kTradingDays, 0);
  const int32_t last[] = {1000, 1100, 50, 0, 1400, 1900, 1800, 1700, 1600, 1500};
  for (int i = 0; i < 10; ++i) {
    prices[250 + i] = last[i];
    volumes[250 + i] = 100 * (i + 1);
  }
  return record_of(prices, volumes, kCurrentDay);
}

struct StatisticCase {
  std::string name;
  ComparisonKind kind;
  ComparisonValue value;
  int32_t expected;
};

class StatisticTest : public ::testing::TestWithParam<StatisticCase> {};

TEST_P(StatisticTest, OverWindow) {
  const StatisticCase& c = GetParam();
  EXPECT_EQ(comparison_statistic(ten_days(), calendar_at(kCurrentDay), c.kind, c.value), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatisticTest,
    ::testing::Values(StatisticCase{"PriceToday", ComparisonKind::kPrice, {2, 260, 260}, 1500},
                      StatisticCase{"HighOfElevenDays", ComparisonKind::kPrice, {1, 250, 260}, 1900},
                      // Days below one dollar or without a price are passed over.
                      StatisticCase{"LowSkipsPennyDay", ComparisonKind::kPrice, {0, 251, 260}, 1000},
                      StatisticCase{"BoundsInEitherOrder", ComparisonKind::kPrice, {0, 260, 251}, 1000},
                      StatisticCase{"AverageOfTwoDays", ComparisonKind::kPrice, {2, 258, 259}, 1650},
                      StatisticCase{"VolumeSkipsPennyDay", ComparisonKind::kVolume, {0, 253, 255}, 500},
                      StatisticCase{"NoPriceInWindow", ComparisonKind::kPrice, {2, 253, 254}, ND},
                      StatisticCase{"NothingBeforeTheWindow", ComparisonKind::kPrice, {1, 1, 250}, ND},
                      // Bounds past the current day count as the current day.
                      StatisticCase{"BoundPastToday", ComparisonKind::kPrice, {2, 400, 400}, 1500},
                      // Bounds below 1 are day 1, the oldest: a whole year counts the
                      // current day once, (100 + 200 + 500 + ... + 900 + 1000) / 8.
                      StatisticCase{"BoundZeroIsTheOldestDay", ComparisonKind::kPrice, {2, 0, 0}, ND},
                      StatisticCase{"WholeYearCountsTodayOnce", ComparisonKind::kVolume, {2, 0, 260}, 600}),
    [](const auto& info) { return info.param.name; });

StockRecord with_quarterly_earnings(StockRecord r, int16_t per_quarter) {
  for (int q = 0; q < 16; ++q) r.set_earnings(q, per_quarter);
  r.set_earnings(kEarningsStartCode, 1190);
  return r;
}

TEST(ComparisonStatistic, EarningsOfLossMakingStockKeepTheirSign) {
  // Four quarters of -0.10 a share: -0.40 on every day.
  const StockRecord r = with_quarterly_earnings(ten_days(), -10);
  const CalendarState cal = calendar_at(kCurrentDay);
  EXPECT_EQ(comparison_statistic(r, cal, ComparisonKind::kEarnings, {1, 250, 260}), -40);
  EXPECT_EQ(comparison_statistic(r, cal, ComparisonKind::kEarnings, {0, 250, 260}), -40);
  // Days without a price count for earnings.
  EXPECT_EQ(comparison_statistic(r, cal, ComparisonKind::kEarnings, {2, 1, 10}), -40);
  // No earnings to divide by: no price-earnings ratio.
  EXPECT_EQ(comparison_statistic(r, cal, ComparisonKind::kPriceEarnings, {2, 260, 260}), ND);
}

TEST(ComparisonStatistic, PriceEarningsRatioUpTo9999) {
  // Four quarters of 0.25: earnings 1.00, so the ratio is the price.
  StockRecord r = with_quarterly_earnings(ten_days(), 25);
  const CalendarState cal = calendar_at(kCurrentDay);
  EXPECT_EQ(comparison_statistic(r, cal, ComparisonKind::kPriceEarnings, {2, 260, 260}), 1500);
  EXPECT_EQ(comparison_statistic(r, cal, ComparisonKind::kPriceEarnings, {1, 250, 260}), 1900);
  r.set_day(kCurrentDay, 1000000, 1);  // a ratio of 10000.00 is past the range
  EXPECT_EQ(comparison_statistic(r, cal, ComparisonKind::kPriceEarnings, {2, 260, 260}), ND);
}

struct RowCase {
  std::string name;
  ComparisonKind kind;
  ComparisonValue value1, value2;
  int32_t v1, v2, expected;
};

class ComparisonRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(ComparisonRowTest, Change) {
  const RowCase& c = GetParam();
  EXPECT_EQ(comparison_row(c.kind, c.value1, c.value2, c.v1, c.v2), c.expected);
}

const ComparisonValue kHigh{1, 250, 260}, kToday{2, 260, 260};

INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonRowTest,
    ::testing::Values(
        RowCase{"DistanceFromHigh", ComparisonKind::kPrice, kHigh, kToday, 1900, 1500, -2106},
        RowCase{"Rise", ComparisonKind::kPrice, kToday, kHigh, 1000, 1050, 500},
        RowCase{"AlikeListsTheStatistic", ComparisonKind::kVolume, kHigh, kHigh, 1234, 999, 1234},
        RowCase{"ZeroFirstValue", ComparisonKind::kVolume, kToday, kHigh, 0, 5, ND},
        RowCase{"MissingValue", ComparisonKind::kPrice, kToday, kHigh, ND, 5, ND},
        // Large second values divide first: (100001 x 100 / 30000) x 100 - 10000.
        RowCase{"LargeSecondValue", ComparisonKind::kVolume, kToday, kHigh, 30000, 100001, 23300},
        RowCase{"RiseOver9999Percent", ComparisonKind::kPrice, kToday, kHigh, 100, 10101, ND},
        RowCase{"RiseOfExactly9990Percent", ComparisonKind::kPrice, kToday, kHigh, 100, 10000, 990000}),
    [](const auto& info) { return info.param.name; });

class ComparisonPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<int32_t> a(kTradingDays, 0), b(kTradingDays, 0), c(kTradingDays, 0), index(kTradingDays, 0);
    a[258] = 1000, a[259] = 1100;
    b[258] = 2000, b[259] = 1000;
    index[258] = 5000, index[259] = 5500;  // stock 3 has no prices
    universe_.records() = {record_of(index, {}, kCurrentDay), record_of(a, {}, kCurrentDay),
                           record_of(b, {}, kCurrentDay), record_of(c, {}, kCurrentDay)};
    // Price of day 259 against day 260 (value 2 is words 2, 3, 4).
    Column& col = tables_.column(0, 0);
    col.words = {180, 0, 2, 260, 260, 2, 259, 259, 0, 0, 0, 0, 0};
    calendar_.current_day = kCurrentDay;
    settings_.stocks_per_page = 10;
  }
  void evaluate(int page_start) {
    EvalRequest request;
    request.stock = 1;
    request.page_start = page_start;
    evaluate_table(tables_, request, result_, universe_, calendar_, settings_, kept_);
  }
  AnalysisTables tables_{10, 10};
  ResultTable result_{10};
  NotingStockRecords universe_;
  CalendarState calendar_;
  RunSettings settings_;
  EngineState kept_;
};

TEST_F(ComparisonPageTest, OneRowPerStockEndingWithIndexAverage) {
  evaluate(0);
  const std::vector<int32_t> expected = {1000, -5000, ND, 1000};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(result_.slot(0)[i], expected[i]) << i;
    EXPECT_EQ(result_.stock_slot(0)[i], expected[i]) << i;
  }
  EXPECT_EQ(universe_.current(), 0);
}

TEST_F(ComparisonPageTest, LaterPageStartsAfterPageStart) {
  settings_.stocks_per_page = 2;
  evaluate(1);
  EXPECT_EQ(result_.stock_slot(0)[0], -5000);
  EXPECT_EQ(result_.stock_slot(0)[1], ND);
  EXPECT_EQ(universe_.current(), 3);
  evaluate(2);
  EXPECT_EQ(result_.stock_slot(0)[0], ND);
  EXPECT_EQ(result_.stock_slot(0)[1], 1000);  // the index average closes the list
}

TEST_F(ComparisonPageTest, ColumnsShareOneWalkOverThePage) {
  // Column 2: each stock's average volume of the year (both values alike).
  tables_.column(0, 1).words = {181, 0, 2, 1, 260, 2, 1, 260, 0, 0, 0, 0, 0};
  universe_.records()[2].set_day(kCurrentDay, 1000, 70);
  evaluate(0);
  EXPECT_EQ(result_.stock_slot(0)[1], -5000);
  EXPECT_EQ(result_.stock_slot(1)[1], 35);  // volumes 0 and 70 on its two priced days
  EXPECT_EQ(result_.stock_slot(1)[2], ND);  // no prices at all
  for (int stock : {2, 3})
    EXPECT_EQ(std::count(universe_.fetched.begin(), universe_.fetched.end(), stock), 1) << stock;
}

TEST_F(ComparisonPageTest, APageReadsOnlyItsOwnStocks) {
  // Stock 1 is evaluated but is not on the page: loading it would reload its
  // cache window on every page, and with a second comparison column it would
  // also end the evaluation as the current stock instead of the page's last.
  tables_.column(0, 1).words = {181, 0, 2, 1, 260, 2, 1, 260, 0, 0, 0, 0, 0};
  settings_.stocks_per_page = 2;
  universe_.fetched.clear();
  evaluate(1);
  EXPECT_EQ(universe_.fetched, (std::vector<int>{2, 3}));
  EXPECT_EQ(universe_.current(), 3);
}

TEST_F(ComparisonPageTest, NotesAndNullColumnsShowZerosOnThePage) {
  // A comparison table shows its stock rows: a NOTES column there, and the
  // NULL column that ends the table, must not show an earlier evaluation's.
  tables_.column(0, 1).words = {181, 0, 2, 1, 260, 2, 1, 260, 0, 0, 0, 0, 0};
  tables_.column(0, 2).words = {181, 0, 2, 1, 260, 2, 1, 260, 0, 0, 0, 0, 0};
  universe_.records()[2].set_day(kCurrentDay, 1000, 70);
  evaluate(0);
  ASSERT_EQ(result_.stock_slot(1)[1], 35);
  ASSERT_EQ(result_.stock_slot(2)[1], 35);
  tables_.column(0, 1).words = {31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  tables_.column(0, 2).words = {32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  evaluate(0);
  for (int c : {1, 2})
    for (int row = 0; row < 7; ++row) EXPECT_EQ(result_.stock_slot(c)[row], 0) << c << " " << row;
}

}  // namespace
}  // namespace zeb
