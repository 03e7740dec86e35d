#include "analyzer/engine/moving_average.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "analyzer/engine/evaluate.h"

namespace zeb {
namespace {

constexpr int32_t ND = kNoData;

std::array<int32_t, kTradingDays> rows_from(const std::vector<int32_t>& head, int32_t rest = ND) {
  std::array<int32_t, kTradingDays> r;
  for (int k = 0; k < kTradingDays; ++k) r[k] = k < static_cast<int>(head.size()) ? head[k] : rest;
  return r;
}

std::array<int32_t, kTradingDays> ramp() {
  std::array<int32_t, kTradingDays> r;
  for (int k = 0; k < kTradingDays; ++k) r[k] = k + 1;
  return r;
}

TEST(SimpleAverage, FullWindowsAtTheNewestDayAndNoDataForOldDays) {
  auto r = ramp();
  simple_average(r, 3);
  EXPECT_EQ(r[259], 259);  // (260 + 259 + 258) / 3
  EXPECT_EQ(r[100], 100);
  EXPECT_EQ(r[2], 2);   // window 1, 2, 3 is full
  EXPECT_EQ(r[1], ND);  // incomplete windows below day 50
  EXPECT_EQ(r[0], ND);
}

TEST(SimpleAverage, IncompleteWindowsAboveDay49AverageWhatIsLeft) {
  // Rows 0..59 have no data, rows 60.. hold 60, 61, ...
  std::array<int32_t, kTradingDays> r;
  for (int k = 0; k < kTradingDays; ++k) r[k] = k < 60 ? ND : k;
  simple_average(r, 10);
  EXPECT_EQ(r[69], (60 + 69) * 10 / 2 / 10);  // first full window 60..69
  // Rows 60..68 get the average of the values at and below them.
  for (int k = 60; k <= 68; ++k) EXPECT_EQ(r[k], (60 + k) / 2) << "row " << k;
  for (int k = 0; k < 60; ++k) EXPECT_EQ(r[k], ND) << "row " << k;
}

TEST(SimpleAverage, NoDataRowsDoNotCountTowardsTheWindow) {
  auto r = ramp();
  r[258] = ND;
  simple_average(r, 2);
  EXPECT_EQ(r[259], (260 + 258) / 2);
  EXPECT_EQ(r[258], ND);
  EXPECT_EQ(r[257], (258 + 257) / 2);
}

TEST(WeightedAverage, WeightsFallTowardsOlderDays) {
  auto r = rows_from({}, 0);
  r[257] = 10, r[258] = 20, r[259] = 40;
  weighted_average(r, 3);
  EXPECT_EQ(r[259], (40 * 3 + 20 * 2 + 10 * 1) / 6);
  EXPECT_EQ(r[258], (20 * 3 + 10 * 2 + 0 * 1) / 6);  // reads unsmoothed rows below
  EXPECT_EQ(r[1], ND);                               // k < n - 1 and below 50
  EXPECT_EQ(r[2], 0);
}

TEST(WeightedAverage, RowZeroIsNeverReadAndNoWeightGivesNoData) {
  auto r = rows_from({}, ND);
  r[0] = 500;
  r[60] = 7;
  weighted_average(r, 3);
  EXPECT_EQ(r[60], 7);
  EXPECT_EQ(r[0], ND);  // k < n - 1
  auto s = rows_from({}, ND);
  s[55] = 9;  // reached through j from 55 down to 1 only
  weighted_average(s, 2);
  EXPECT_EQ(s[55], 9);
}

TEST(ExponentialAverage, StartsFromThePreviousSmoothedValue) {
  auto r = rows_from({100, 200, 300});
  exponential_average(r, 3);
  EXPECT_EQ(r[0], ND);
  EXPECT_EQ(r[1], ND);   // rows 0 .. min(n - 1, 50) - 1 are cut
  EXPECT_EQ(r[2], 225);  // 150 + (2 x 150) / 4, after row 1 = 150
}

TEST(ExponentialAverage, BridgesOneMissingRowAndRestartsAfterTwo) {
  auto r = rows_from({}, ND);
  r[100] = 100, r[102] = 200, r[105] = 50;
  exponential_average(r, 3);
  EXPECT_EQ(r[102], 100 + (2 * 100) / 4);
  EXPECT_EQ(r[105], 50);  // rows 104 and 103 have no data: the series restarts
}

TEST(MovingAverage, KindSelectsTheAverageAndShortTimesDoNothing) {
  struct Case {
    int kind, n;
    int32_t row259;
  };
  const Case cases[] = {
      {0, 3, 259}, {1, 3, (260 * 3 + 259 * 2 + 258) / 6}, {2, 3, 0}, {0, 1, 260}, {5, 3, 260}, {-1, 3, 260}};
  for (const Case& c : cases) {
    auto r = ramp();
    moving_average(r, c.kind, c.n);
    if (c.kind == 2 && c.n == 3) {
      EXPECT_LT(r[259], 260);  // lags behind a rising series
      EXPECT_GT(r[259], 255);
    } else {
      EXPECT_EQ(r[259], c.row259) << "kind " << c.kind << " n " << c.n;
    }
  }
}

}  // namespace
}  // namespace zeb
