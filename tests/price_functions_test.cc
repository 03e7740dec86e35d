#include "analyzer/engine/price_functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

namespace zeb {
namespace {

using testing::EngineFixture;
using testing::ND;
using testing::stock_with_days;

// The type selects lowest (0), highest (1) or average (2). Bounds count days so that 260 is the
// row itself: 258 to 260 covers rows k - 2 to k.
struct WindowCase {
  const char* what;
  int type, start, end;
  std::vector<int32_t> rows, expected;
};

TEST(DayWindow, MinimumMaximumAverageOverTheWindow) {
  const WindowCase cases[] = {
      {"one day is the day itself", 1, 260, 260, {5, 9, 1}, {5, 9, 1}},
      {"highest of the last 3 days", 1, 258, 260, {5, 9, 1, 2}, {5, 9, 9, 9}},
      {"lowest of the last 2 days", 0, 259, 260, {5, 9, 1, 2}, {5, 5, 1, 1}},
      {"average skips no data", 2, 258, 260, {10, ND, 20, 40}, {10, ND, 15, 30}},
      {"reversed bounds are swapped", 1, 260, 258, {5, 9, 1, 2}, {5, 9, 9, 9}},
      {"offset window without data", 2, 250, 250, {10, 20, 30}, {ND, ND, ND}},
  };
  for (const WindowCase& c : cases) {
    std::vector<int32_t> rows(kTradingDays, ND);
    std::copy(c.rows.begin(), c.rows.end(), rows.begin());
    apply_day_window(rows, c.type, c.start, c.end);
    rows.resize(c.expected.size());
    EXPECT_EQ(rows, c.expected) << c.what;
  }
}

TEST(StockPrice, ElevenDayHighWithTheOldestDaysUsingWhatTheYearHolds) {
  std::vector<int32_t> prices;
  for (int k = 0; k < kTradingDays; ++k) prices.push_back(1000 + (k % 20) * 10);
  EngineFixture f({StockRecord(), stock_with_days(prices, {}, 100)});
  f.calendar.current_day = 100;
  f.set(0, {20, 0, 0, 0, 0, 1, 250, 260});
  EXPECT_TRUE(f.evaluate());
  EXPECT_EQ(f.at(0, 0), 1000);
  EXPECT_EQ(f.at(0, 5), 1050);
  EXPECT_EQ(f.at(0, 25), 1190);  // days 15..25 include 19
  EXPECT_EQ(f.at(0, 29), 1190);  // days 19..29
  EXPECT_EQ(f.at(0, 30), 1100);  // days 20..30: 1000..1100
  EXPECT_EQ(f.at(0, 31), 1110);  // days 21..31: 1010..1110
}

// Volume depends on the price: day 1 has a volume of 8 but no price, so its row is empty in both
// columns.
TEST(StockPrice, DaysWithoutAPriceHaveNoDataAndTheVolumeColumnToo) {
  EngineFixture f({StockRecord(), stock_with_days({1000, 0, 1250}, {7, 8, 9}, 259)});
  f.set(0, {20, 0, 0, 0, 0, 0, 260, 260});
  f.set(1, {21, 0, 0, 0, 0, 0, 260, 260});
  f.evaluate();
  EXPECT_EQ(f.rows(0, 0, 3), (std::vector<int32_t>{1000, ND, 1250, ND}));
  EXPECT_EQ(f.rows(1, 0, 3), (std::vector<int32_t>{7, ND, 9, ND}));
}

TEST(TargetPrice, MissingTargetComesFromTheOldestPricedDayAndIsWrittenBack) {
  StockRecord r = stock_with_days({0, 1234, 1300}, {}, 259);
  r.set_earnings(kTargetDollars2, 20);
  // One word holds the cents of both targets, target 1 in the hundreds and target 2 in the last
  // two digits. Filling in target 1 must therefore leave the 5 of target 2 alone, which the 34 *
  // 100 + 5 below checks.
  r.set_earnings(kTargetCents, 5);  // target 1 cents 0, target 2 cents 5
  EngineFixture f({StockRecord(), r});
  f.set(0, {24, 0, 0, 0, 0, 0, 260, 260});
  f.set(1, {25, 0, 0, 0, 0, 0, 260, 260});
  f.evaluate();
  EXPECT_EQ(f.rows(0, 0, 3), (std::vector<int32_t>{ND, 1234, 1234, ND}));
  EXPECT_EQ(f.rows(1, 0, 2), (std::vector<int32_t>{ND, 2005, 2005}));
  const StockRecord& after = f.stocks.records()[1];
  EXPECT_EQ(after.earnings(kTargetDollars1), 12);
  EXPECT_EQ(after.earnings(kTargetCents), 34 * 100 + 5);
  EXPECT_EQ(after.earnings(kTargetDollars2), 20);
}

// Earnings words 0..15 hold one value per quarter, oldest first.
StockRecord with_quarters(int start_code, std::vector<int16_t> q) {
  StockRecord r;
  for (int i = 0; i < 16; ++i) r.set_earnings(i, i < static_cast<int>(q.size()) ? q[i] : 0);
  r.set_earnings(kEarningsStartCode, static_cast<int16_t>(start_code));
  return r;
}

TEST(EarningsAtADay, FourQuarterSumsMovingAcrossEachQuarter) {
  // Start code 990 (September 90): base day 0, reference year 90.
  StockRecord r = with_quarters(990, {10, 10, 10, 10, 20, 20, 20, 20, 30});
  struct Case {
    int year, day;
    int32_t expected;
  };
  const Case cases[] = {
      {90, 0, 40},                        // quarter 0: earlier quarters clamp to word 0
      {90, 195, 40},                      // quarter 3: words 0..3
      {90, 195 + 13, 40 + 13 * 10 / 65},  // towards words 1..4 (50)
      {90, 260, 50},                      // quarter 4: words 1..4
      {89, 100, 40},                      // before the reference year: its base day
      {99, 0, 0},                         // far beyond: clamped to quarter 15, all zero
  };
  for (const Case& c : cases) EXPECT_EQ(earnings_at(r, c.year, c.day), c.expected) << c.year << "/" << c.day;
}

TEST(EarningsAtADay, StartCodeMonthsAndTheCenturyTurn) {
  // Start code 398 (March 98): month 3 - 9 < 0, so month 6 of year 97,
  // base day 6 x 260 / 12 = 130.
  StockRecord r = with_quarters(398, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(earnings_at(r, 97, 130), 4 * 1);
  // Year 01 lies after 97: (2001 - 1997) x 260 - 130 + 0 = 910, quarter 14,
  // words 14, 13, 12 and 11.
  EXPECT_EQ(earnings_at(r, 1, 0), 12);
  EXPECT_EQ(earnings_at(StockRecord(), 92, 50), 0);
  // Two-digit years of 40 and above are 19xx, below 40 20xx, for the start
  // code and the day alike. Start code 1250 (December 1950): month 3,
  // base day 65; quarters 1 to 16.
  StockRecord y50 = with_quarters(1250, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  struct Case {
    int year, day;
    int32_t expected;
  };
  const Case cases[] = {
      {51, 0, 1 + 2 + 3 + 4},  // 1951: 260 - 65 = 195, quarter 3
      {49, 100, 4 * 1},        // 1949 lies before 1950: quarter 0
      {40, 0, 4 * 1},          // 1940 too
      // 2039: clamped to 1039, quarter 15, part 64:
      // 58 (words 15..12) + 64 x (61 (words 15, 15, 14, 13) - 58) / 65.
      {39, 0, 58 + 64 * 3 / 65},
  };
  for (const Case& c : cases) EXPECT_EQ(earnings_at(y50, c.year, c.day), c.expected) << c.year;
}

TEST(StockPe, PriceOverEarningsCappedAndNoDataWithoutEarnings) {
  struct Case {
    const char* what;
    int32_t price;
    int16_t quarter;
    int32_t expected;
  };
  const Case cases[] = {
      {"pe 12.50", 1000, 20, 1250},  // 4 quarters of 0.20 = 0.80
      {"pe 150.00 shows 99.00", 12000, 20, 9900},
      {"no earnings", 1000, 0, ND},
      {"losses", 1000, -5, ND},
      {"no price", 0, 20, ND},
  };
  for (const Case& c : cases) {
    StockRecord r = stock_with_days({c.price}, {}, 259);
    for (int i = 0; i < 16; ++i) r.set_earnings(i, c.quarter);
    r.set_earnings(kEarningsStartCode, 991);
    EngineFixture f({StockRecord(), r});
    f.calendar.year = 92;
    f.set(0, {23, 0, 0, 0, 0, 0, 260, 260});
    f.evaluate();
    EXPECT_EQ(f.at(0, 0), c.expected) << c.what;
  }
}

TEST(StockEarnings, WindowOfDailyEarningsWithoutAPriceCheck) {
  StockRecord r = stock_with_days({}, {}, 259);  // no prices at all
  for (int i = 0; i < 16; ++i) r.set_earnings(i, static_cast<int16_t>(10 * (i + 1)));
  r.set_earnings(kEarningsStartCode, 990);
  EngineFixture f({StockRecord(), r});
  f.calendar.year = 91;  // one year after the reference
  f.set(0, {22, 0, 0, 0, 0, 0, 260, 260});
  f.set(1, {22, 0, 0, 0, 0, 1, 0, 260});  // highest over the year before each day
  f.evaluate();
  EXPECT_EQ(f.at(0, 0), earnings_at(r, 91, 0));
  EXPECT_EQ(f.at(0, 0), 20 + 30 + 40 + 50);  // quarters 1..4
  EXPECT_EQ(f.at(1, 0), f.at(0, 0));         // earnings rise: the day itself is highest
  EXPECT_EQ(f.at(1, 259), f.at(0, 259));
}

}  // namespace
}  // namespace zeb
