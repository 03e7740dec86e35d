#include "analyzer/engine/oscillators.h"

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

struct SeriesCase {
  std::string name;
  int n;
  std::vector<int32_t> prices, expected;
};

class RsiTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(RsiTest, ShareOfRises) {
  const SeriesCase& c = GetParam();
  std::array<int32_t, kTradingDays> out;
  wilder_rsi(days_of(c.prices), c.n, out);
  EXPECT_EQ(first_rows(out, c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RsiTest,
    ::testing::Values(
        // Changes +2, -1, +2 at rows 1..3; row 1 lies before n.
        SeriesCase{"TwoChanges", 2, {10, 12, 11, 13}, {ND, ND, 6666, 6666}},
        // Day 1 has no price: row 2 is measured from day 0 and finds only one change.
        SeriesCase{"GapCountsOneChange", 2, {10, 0, 12, 11}, {ND, ND, ND, 6666}},
        // Days 2 and 3 have no price: day 4 has no previous price within two days.
        SeriesCase{"TwoMissingDaysBreakTheChain", 2, {10, 11, 0, 0, 12, 11}, {ND, ND, ND, ND, ND, 5000}},
        SeriesCase{"OnlyRises", 2, {10, 11, 12, 13}, {ND, ND, 10000, 10000}},
        SeriesCase{"FlatHasNoChangeToShare", 2, {10, 10, 10}, {ND, ND, ND}},
        SeriesCase{"ZeroPeriodFindsNothing", 0, {10, 11, 12}, {ND, ND, ND}}),
    [](const auto& info) { return info.param.name; });

class StochasticTest : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(StochasticTest, PlaceInRange) {
  const SeriesCase& c = GetParam();
  std::array<int32_t, kTradingDays> out;
  lane_stochastic(days_of(c.prices), c.n, out);
  EXPECT_EQ(first_rows(out, c.expected.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StochasticTest,
    ::testing::Values(SeriesCase{"ThreeDays", 3, {10, 20, 15}, {ND, ND, 5000}},
                      SeriesCase{"AtTopAndBottom", 2, {10, 20, 5}, {ND, 10000, 0}},
                      SeriesCase{"FlatRange", 2, {10, 10}, {ND, ND}},
                      // The window skips the day without a price and still needs n priced days.
                      SeriesCase{"GapInWindow", 3, {10, 0, 20, 15}, {ND, ND, ND, 5000}}),
    [](const auto& info) { return info.param.name; });

TEST(CommodityChannelIndex, SingleAverageKeepsTypicalValues) {
  std::array<int32_t, kTradingDays> out;
  commodity_channel_index(days_of({100, 130, 0}), 1, 2, out);
  // (F + H + L) x 10 / 3 over two priced days.
  EXPECT_EQ(first_rows(out, 3), (std::vector<int32_t>{1000, 1200, ND}));
}

TEST(CommodityChannelIndex, DeviationOverMeanDeviation) {
  std::vector<int32_t> prices;
  for (int k = 0; k < 8; ++k) prices.push_back(k % 2 ? 110 : 100);
  std::array<int32_t, kTradingDays> out;
  commodity_channel_index(days_of(prices), 2, 1, out);
  // Typical values alternate 1000 and 1100 around an average of 1050; the
  // mean deviation 50 is scaled to 75. Rows before p + n = 3 are no-data.
  EXPECT_EQ(first_rows(out, 9), (std::vector<int32_t>{ND, ND, ND, 6666, -6666, 6666, -6666, 6666, ND}));
}

TEST(CommodityChannelIndex, LongPeriodsStartAtRowFifty) {
  std::vector<int32_t> prices;
  for (int k = 0; k < 70; ++k) prices.push_back(100 + (k * 3) % 7);
  std::array<int32_t, kTradingDays> out;
  commodity_channel_index(days_of(prices), 30, 30, out);
  EXPECT_EQ(out[49], ND);
  EXPECT_NE(out[50], ND);
  EXPECT_NE(out[69], ND);
}

}  // namespace
}  // namespace zeb
