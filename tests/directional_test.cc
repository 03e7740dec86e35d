#include "analyzer/engine/directional.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/indicator_fixtures.h"

namespace zeb {
namespace {

using testing_support::days_of;
using testing_support::first_rows;
using testing_support::ND;
using testing_support::record_of;

struct LineCase {
  std::string name;
  DirectionalLine line;
  std::vector<int32_t> expected;
};

class DirectionalLineTest : public ::testing::TestWithParam<LineCase> {};

// Prices 100, 110, 105 with one-day windows and no smoothing: day 1 rises
// 10 (true range 10), day 2 falls 5 (true range 5); day 0 has no earlier window.
TEST_P(DirectionalLineTest, OneDayWindows) {
  const LineCase& c = GetParam();
  const DirectionalSeries s = directional_series(days_of({100, 110, 105}), 1, 1);
  EXPECT_EQ(first_rows(s[kTrueRange], 4), (std::vector<int32_t>{ND, 1000, 500, ND}));
  EXPECT_EQ(first_rows(s[kPlusMovement], 3), (std::vector<int32_t>{ND, 1000, 0}));
  EXPECT_EQ(first_rows(s[kMinusMovement], 3), (std::vector<int32_t>{ND, 0, 500}));
  std::array<int32_t, kTradingDays> out;
  directional_line(s, c.line, out);
  EXPECT_EQ(first_rows(out, c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectionalLineTest,
    ::testing::Values(LineCase{"Movement", DirectionalLine::kMovement, {ND, 10000, 10000, ND}},
                      LineCase{"Positive", DirectionalLine::kPositive, {ND, 10000, 0, ND}},
                      LineCase{"Negative", DirectionalLine::kNegative, {ND, 0, 10000, ND}}),
    [](const auto& info) { return info.param.name; });

TEST(DirectionalSeries, MovementsAndTrueRangeOfTwoDayWindows) {
  // Two-day windows: day 3's window (130, 80) against (100, 120): +DM 10 and
  // -DM 20 leave only -DM; the true range is 130 - 80 = 50.
  const DirectionalSeries s = directional_series(days_of({100, 120, 130, 80}), 1, 2);
  EXPECT_EQ(s[kTrueRange][3], 5000);
  EXPECT_EQ(s[kPlusMovement][3], 0);
  EXPECT_EQ(s[kMinusMovement][3], 2000);
  // Day 2's window (120, 130) against (100): +DM 30 and -DM 0 -> +DM; the
  // range to the previous close 100 is 30.
  EXPECT_EQ(s[kTrueRange][2], 3000);
  EXPECT_EQ(s[kPlusMovement][2], 3000);
  // A tie goes to the minus side: window (90, 120) against (100, 110) moves
  // 10 up and 10 down; the range to the previous close 110 stays below 30.
  const DirectionalSeries tie = directional_series(days_of({100, 110, 120, 90}), 1, 2);
  EXPECT_EQ(tie[kPlusMovement][3], 0);
  EXPECT_EQ(tie[kMinusMovement][3], 1000);
  EXPECT_EQ(tie[kTrueRange][3], 3000);
}

// Evaluation of whole tables: the directional columns share their work.
class DirectionalTableTest : public ::testing::Test {
 protected:
  static constexpr int kCurrentDay = 259;  // day index k is record slot k

  void SetUp() override {
    for (int k = 0; k < kTradingDays; ++k) prices_.push_back(1000 + (k * 37) % 101 + (k % 7 == 0 ? 0 : 20));
    universe_.records().push_back(record_of(prices_, std::vector<int32_t>(kTradingDays, 10), kCurrentDay));
    calendar_.current_day = kCurrentDay;
  }
  void set_column(int c, int code, int n, int p, int word7 = 0) {
    Column& col = tables_.column(0, c);
    col.words[kWordCode] = static_cast<int16_t>(code);
    col.words[kWord3] = static_cast<int16_t>(n);
    col.words[kWord6] = static_cast<int16_t>(p);
    col.words[kWord7] = static_cast<int16_t>(word7);
  }
  void evaluate() {
    EvalRequest request;
    request.stock = 1;
    evaluate_table(tables_, request, result_, universe_, calendar_, settings_, kept_);
  }
  std::vector<int32_t> expected(DirectionalLine line, int n, int p) const {
    std::array<int32_t, kTradingDays> out;
    directional_line(directional_series(days_of(prices_), n, p), line, out);
    return std::vector<int32_t>(out.begin(), out.end());
  }
  std::vector<int32_t> column_rows(int c) const { return first_rows(result_.slot(c), kTradingDays); }

  std::vector<int32_t> prices_;
  AnalysisTables tables_{10, 10};
  ResultTable result_{10};
  MemoryStockRecords universe_;
  CalendarState calendar_;
  RunSettings settings_;
  EngineState kept_;
};

TEST_F(DirectionalTableTest, SharedWorkSurvivesOscillatorInBetween) {
  set_column(0, 151, 5, 3);
  set_column(1, 53, 3, 1, 7);  // oscillator over column 1: writes two work slots
  set_column(2, 152, 5, 3);
  set_column(3, 153, 5, 3);
  evaluate();
  EXPECT_EQ(column_rows(0), expected(DirectionalLine::kMovement, 5, 3));
  EXPECT_EQ(column_rows(2), expected(DirectionalLine::kPositive, 5, 3));
  EXPECT_EQ(column_rows(3), expected(DirectionalLine::kNegative, 5, 3));
  // Day 259 over days 255..259 (three-day windows): true ranges 64, 74,
  // 74, 64, 64 average 68.00; +DM 0, 0, 10, 10, 0 average 4.00; -DM 7, 7,
  // 0, 0, 0 average 2.80. +DI 400 x 10000 / 6800, -DI 280 x 10000 / 6800.
  EXPECT_EQ(result_.slot(2)[259], 588);
  EXPECT_EQ(result_.slot(3)[259], 411);
  EXPECT_EQ(result_.slot(0)[259], (588 - 411) * 10000 / (588 + 411));
}

TEST_F(DirectionalTableTest, ChangedPeriodsWalkAgain) {
  set_column(0, 152, 5, 3);
  set_column(1, 152, 2, 3);
  set_column(2, 152, 2, 4);
  evaluate();
  EXPECT_EQ(column_rows(0), expected(DirectionalLine::kPositive, 5, 3));
  EXPECT_EQ(column_rows(1), expected(DirectionalLine::kPositive, 2, 3));
  EXPECT_EQ(column_rows(2), expected(DirectionalLine::kPositive, 2, 4));
  // Day 259, prices of days 253..259 1089, 1025, 1062, 1099, 1035, 1072,
  // 1089: three-day windows give days 258 and 259 true ranges 64 and 64,
  // +DM 10 (1099 above 1089) and 0; four-day windows true ranges 74 (1099
  // against the close 1025 before the window) and 64, +DM 0 and 10.
  EXPECT_EQ(result_.slot(1)[259], 500 * 10000 / 6400);
  EXPECT_EQ(result_.slot(2)[259], 500 * 10000 / 6900);
}

TEST_F(DirectionalTableTest, NextEvaluationOfAnotherStockDoesNotReuseWork) {
  set_column(0, 151, 5, 3);
  evaluate();
  for (int k = 0; k < kTradingDays; ++k) prices_[k] = 2000 - k;
  universe_.records()[1] = record_of(prices_, std::vector<int32_t>(kTradingDays, 10), kCurrentDay);
  evaluate();
  EXPECT_EQ(column_rows(0), expected(DirectionalLine::kMovement, 5, 3));
  // Falling by 1 a day: every window's low is 3 below the one before (-DM
  // 3) and the true range 3 (to the close before it): -DI 10000, +DI 0.
  EXPECT_EQ(result_.slot(0)[259], 10000);
}

}  // namespace
}  // namespace zeb
