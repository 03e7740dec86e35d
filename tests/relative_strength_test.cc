#include "analyzer/engine/relative_strength.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/indicator_fixtures.h"

namespace zeb {
namespace {

using testing_support::days_of;
using testing_support::ND;
using testing_support::record_of;

TEST(WeekPrices, FifthDayOfEachWeekWithNextDayForPennyPrices) {
  std::vector<int32_t> prices(kTradingDays, 0);
  for (int k = 0; k < kTradingDays; ++k) prices[k] = 1000 + k;
  prices[4] = 50;    // no dollar part: day 5 stands in
  prices[9] = 0;     // no price: day 10 stands in
  prices[259] = 60;  // the current trading day has no next day
  const WeekPrices w = week_prices(days_of(prices));
  EXPECT_EQ(w[0], 1005);
  EXPECT_EQ(w[1], 1010);
  EXPECT_EQ(w[2], 1014);
  EXPECT_EQ(w[51], 60);
}

TEST(WeekPrices, ScaledByPowerOfTenToFitSixteenBits) {
  WeekPrices w{};
  w.fill(500);
  EXPECT_EQ(scaled_week_prices(w)[0], 500);
  w[3] = 30000;
  EXPECT_EQ(scaled_week_prices(w)[3], 30000);
  w[3] = 1234567;
  const auto scaled = scaled_week_prices(w);
  EXPECT_EQ(scaled[3], 12345);
  EXPECT_EQ(scaled[0], 5);
}

RelativeStrengthWeeks table_of(const std::vector<std::array<int16_t, kWeeks>>& stocks) {
  RelativeStrengthWeeks t;
  t.built = true;
  t.stocks = static_cast<int>(stocks.size());
  t.weeks.resize(stocks.size() + 1);
  for (size_t i = 0; i < stocks.size(); ++i) t.weeks[i + 1] = stocks[i];
  return t;
}

std::array<int16_t, kWeeks> weeks_of(int16_t first, int16_t rest) {
  std::array<int16_t, kWeeks> w;
  w.fill(rest);
  w[0] = first;
  return w;
}

struct RsCase {
  std::string name;
  int n;
  int32_t current_then, current_now;
  int32_t expected_week0, expected_week1, expected_week2;
};

class RelativeStrengthRowsTest : public ::testing::TestWithParam<RsCase> {};

// Three stocks: flat at 1000, doubling after week 0, and one without prices.
TEST_P(RelativeStrengthRowsTest, ShareOfStocksBeaten) {
  const RsCase& c = GetParam();
  const auto table = table_of({weeks_of(1000, 1000), weeks_of(1000, 2000), weeks_of(0, 0)});
  WeekPrices current;
  current.fill(c.current_now);
  current[0] = c.current_then;
  std::array<int32_t, kTradingDays> out;
  relative_strength_rows(current, table, c.n, out);
  EXPECT_EQ(out[4], c.expected_week0);
  EXPECT_EQ(out[9], c.expected_week1);
  EXPECT_EQ(out[14], c.expected_week2);
  for (int k = 0; k < kTradingDays; ++k) {
    if (k % 5 != 4) {
      ASSERT_EQ(out[k], ND) << "row " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RelativeStrengthRowsTest,
                         ::testing::Values(
                             // Week 0 is its own reference: every ratio is flat and a tie wins.
                             // A one-week lag compares weeks 1 and 2 with the week before.
                             RsCase{"RiseBetweenTheTwo", 5, 1000, 1500, 10000, 5000, 10000},
                             RsCase{"RiseBeatsBoth", 7, 1000, 2500, 10000, 10000, 10000},
                             // A two-week lag compares weeks 1 and 2 with week 0 (the reference stops there).
                             RsCase{"TwoWeekLag", 12, 1000, 1500, 10000, 5000, 5000},
                             // A lag below a week counts as one week.
                             RsCase{"ShortLag", 0, 1000, 1500, 10000, 5000, 10000},
                             // No price at the reference: no row.
                             RsCase{"NoReference", 5, 0, 1500, ND, ND, 10000}),
                         [](const auto& info) { return info.param.name; });

TEST(RelativeStrengthRows, LargePriceRatioRoundsBeforeComparing) {
  // 12345 / 10000 is taken as 12300 and loses against 1234 / 1000 = 12340.
  const auto table = table_of({weeks_of(1000, 1234)});
  WeekPrices current;
  current.fill(12345);
  current[0] = 10000;
  std::array<int32_t, kTradingDays> out;
  relative_strength_rows(current, table, 5, out);
  EXPECT_EQ(out[9], 0);
}

class RelativeStrengthTableTest : public ::testing::Test {
 protected:
  static constexpr int kCurrentDay = 259;

  static StockRecord rising(int32_t from, int32_t step) {
    std::vector<int32_t> prices;
    for (int k = 0; k < kTradingDays; ++k) prices.push_back(from + step * k);
    return record_of(prices, {}, kCurrentDay);
  }
  void SetUp() override {
    universe_.records() = {StockRecord(), rising(1000, 1), rising(1000, 3), rising(1000, 5)};
    calendar_.current_day = kCurrentDay;
    Column& col = tables_.column(0, 0);
    col.words[kWordCode] = 54;
    col.words[kWord3] = 20;
  }
  int32_t evaluate(int stock) {
    EvalRequest request;
    request.stock = stock;
    evaluate_table(tables_, request, result_, universe_, calendar_, settings_, kept_);
    EXPECT_EQ(universe_.current(), stock);
    return result_.slot(0)[259];
  }

  AnalysisTables tables_{10, 10};
  ResultTable result_{10};
  MemoryStockRecords universe_;
  CalendarState calendar_;
  RunSettings settings_;
  EngineState kept_;
};

TEST_F(RelativeStrengthTableTest, RanksAgainstStockListAndRestoresCurrentStock) {
  EXPECT_EQ(evaluate(1), 3333);   // beats only itself
  EXPECT_EQ(evaluate(3), 10000);  // beats every stock
}

TEST_F(RelativeStrengthTableTest, WeekTableKeptForTheRun) {
  EXPECT_EQ(evaluate(2), 6666);
  // A later change to another stock's data is not seen by the kept table.
  universe_.records()[3] = rising(1000, 0);
  EXPECT_EQ(evaluate(2), 6666);
}

TEST_F(RelativeStrengthTableTest, SmoothedOnAFifthOfTheAverageTime) {
  // Stock 1 beats all three on week day 4 (every ratio is 10000 against
  // itself) and only itself from day 9 on: 1009 / 1004 against 1027 / 1012
  // and 1045 / 1020. A simple average over 10 days is one over 2 weeks:
  // day 9 holds (10000 + 3333) / 2; over 10 weeks it would be among the
  // oldest days (49 and below) and have no data.
  tables_.column(0, 0).words[kWordAverage] = 10;
  EXPECT_EQ(evaluate(1), 3333);
  EXPECT_EQ(result_.slot(0)[9], 6666);
  EXPECT_EQ(result_.slot(0)[4], ND);
}

TEST_F(RelativeStrengthTableTest, ScanStockCountLimitsTheList) {
  settings_.scan_stock_count = 2;
  EXPECT_EQ(evaluate(1), 5000);
}

}  // namespace
}  // namespace zeb
