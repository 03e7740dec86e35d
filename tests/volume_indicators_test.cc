#include "analyzer/engine/volume_indicators.h"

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

struct TrendCase {
  std::string name;
  VolumeTrend kind;
  std::vector<int32_t> prices, volumes, expected;
};

class VolumeTrendTest : public ::testing::TestWithParam<TrendCase> {};

TEST_P(VolumeTrendTest, RunningTotal) {
  const TrendCase& c = GetParam();
  std::array<int32_t, kTradingDays> out;
  out.fill(-1);
  volume_trend(days_of(c.prices, c.volumes), c.kind, out);
  EXPECT_EQ(first_rows(out, c.expected.size()), c.expected);
  for (size_t k = c.prices.size(); k < kTradingDays; ++k) ASSERT_EQ(out[k], ND) << "row " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeTrendTest,
    ::testing::Values(
        TrendCase{"ObvRiseFlatFall", VolumeTrend::kOnBalance, {10, 11, 11, 9}, {5, 6, 7, 8}, {ND, 6, 6, -2}},
        // A day without a price is passed over: day 2 is compared with day 0.
        TrendCase{"ObvGap", VolumeTrend::kOnBalance, {10, 0, 12, 11}, {5, 9, 6, 7}, {ND, ND, 6, -1}},
        // Two missing days in a row leave no previous price.
        TrendCase{"ObvTwoMissing",
                  VolumeTrend::kOnBalance,
                  {10, 0, 0, 12, 13},
                  {1, 1, 1, 1, 4},
                  {ND, ND, ND, ND, 4}},
        TrendCase{
            "PriceVolumeTrend", VolumeTrend::kPriceVolume, {100, 110, 99}, {5, 6, 10}, {ND, 60, 60 - 100}},
        TrendCase{"PositiveIndexRisingVolume", VolumeTrend::kPositiveIndex, {100, 110}, {5, 6}, {ND, 1000}},
        TrendCase{"PositiveIndexFallingVolume", VolumeTrend::kPositiveIndex, {100, 110}, {6, 5}, {ND, 0}},
        TrendCase{"NegativeIndexFallingVolume",
                  VolumeTrend::kNegativeIndex,
                  {100, 110, 99},
                  {6, 5, 4},
                  {ND, 1000, 0}},
        // The volume compared is that of the day the previous price came from.
        TrendCase{"PositiveIndexGapVolume",
                  VolumeTrend::kPositiveIndex,
                  {100, 0, 110},
                  {5, 50, 6},
                  {ND, ND, 1000}}),
    [](const auto& info) { return info.param.name; });

TEST(VolumeAccumulator, AccumulatesDistanceFromMidpointTimesVolume) {
  std::array<int32_t, kTradingDays> out;
  // Row 0: 0; row 1: (120 - 110) x 30 / 100 = 3; row 2: (110 - 115) x 50 / 100 = -2.
  volume_accumulator(days_of({100, 120, 110, 0, 130}, {10, 20, 30, 99, 1}), 2, out);
  EXPECT_EQ(first_rows(out, 5), (std::vector<int32_t>{0, 3, 1, ND, 4}));
}

TEST(EaseOfMovement, MidpointMovePerVolume) {
  std::array<int32_t, kTradingDays> out;
  // Windows of two priced days; the volume fields are 100 + the cents.
  ease_of_movement(days_of({100, 110, 130, 120}, {1, 1, 1, 1}), 2, out);
  // Row 2: (120 - 100) x 20 x 10000 / (130 + 110); row 3: (125 - 105) x 10 x 10000 / (120 + 130).
  EXPECT_EQ(first_rows(out, 5), (std::vector<int32_t>{ND, ND, 16666, 8000, ND}));
}

TEST(EaseOfMovement, NoVolumeOrNoPeriodIsNoData) {
  std::array<int32_t, kTradingDays> out;
  ease_of_movement(days_of({1000, 1100, 1300, 1200}, {0, 0, 0, 0}), 2, out);
  EXPECT_EQ(first_rows(out, 4), (std::vector<int32_t>(4, ND)));
  ease_of_movement(days_of({100, 110, 130, 120}, {1, 1, 1, 1}), 0, out);
  EXPECT_EQ(first_rows(out, 4), (std::vector<int32_t>(4, ND)));
}

TEST(Wvad, RawValuesWithoutMovingSum) {
  std::array<int32_t, kTradingDays> out;
  // Row 1: (110 - 100) x 30 / 10; row 2: (105 - 110) x 50 / 5; row 0 has no range.
  wvad(days_of({100, 110, 105}, {10, 20, 30}), 0, 2, out);
  EXPECT_EQ(first_rows(out, 3), (std::vector<int32_t>{ND, 30, -50}));
}

TEST(Wvad, WalkEndingOnDayWithoutPriceStartsFromOldestPricedDay) {
  std::array<int32_t, kTradingDays> out;
  // Period 5 runs out at day 0, which has no price: the window starts at 100.
  wvad(days_of({0, 100, 110}, {0, 10, 20}), 0, 5, out);
  EXPECT_EQ(out[2], (110 - 100) * 30 / 10);
}

TEST(Wvad, MovingSumStartsAfterPeriodsPastFirstValidRow) {
  std::vector<int32_t> prices, volumes;
  for (int k = 0; k < 60; ++k) {
    prices.push_back(100 + k);
    volumes.push_back(k + 1);
  }
  const DaySeries d = days_of(prices, volumes);
  std::array<int32_t, kTradingDays> raw, summed;
  wvad(d, 0, 2, raw);
  wvad(d, 2, 2, summed);
  ASSERT_EQ(raw[0], ND);  // one priced day has no range
  // First valid row 1; sums start at row 1 + 2 + 2 = 5.
  for (int r = 0; r < 5; ++r) EXPECT_EQ(summed[r], ND) << r;
  for (int r = 5; r < 60; ++r) {
    ASSERT_EQ(raw[r], 2 * r + 1);
    EXPECT_EQ(summed[r], raw[r] + raw[r - 1]) << r;
  }
  EXPECT_EQ(summed[60], ND);
}

TEST(Wvad, LongPeriodsStartFiftyRowsAfterFirstValidRow) {
  std::vector<int32_t> prices, volumes;
  for (int k = 0; k < 70; ++k) {
    prices.push_back(100 + k);
    volumes.push_back(10);
  }
  std::array<int32_t, kTradingDays> out;
  wvad(days_of(prices, volumes), 30, 30, out);
  // First valid row 1: row 51 is reached before 1 + 30 + 30.
  EXPECT_EQ(out[50], ND);
  EXPECT_NE(out[51], ND);
}

}  // namespace
}  // namespace zeb
