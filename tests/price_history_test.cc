// The computations behind the historical and daily data screens.
#include "analyzer/engine/price_history.h"

#include <gtest/gtest.h>

#include "tests/support/calendars.h"

namespace zeb {
namespace {

// One price throughout makes changed entries stand out, while the volume 1000 + i identifies each
// entry.
WorkingCopy flat_copy(int32_t price) {
  WorkingCopy c;
  for (int i = 0; i < kTradingDays; ++i) c[static_cast<size_t>(i)] = {price, 1000 + i};
  return c;
}

// Entry i holds slot (current day + 1 + i) modulo 260. With current day 100, entry 158 is slot 259
// and entry 159 wraps to slot 0. Writing back with the same current day must undo this exactly.
TEST(PriceHistory, WorkingCopyIsOldestFirstEndingOnTheCurrentDay) {
  StockRecord r;
  for (int s = 0; s < kTradingDays; ++s) r.set_day(s, 100 + s, s);
  const WorkingCopy c = working_copy_of(r, 100);
  EXPECT_EQ(c[0], (DayValue{201, 101}));    // slot 101, the oldest day
  EXPECT_EQ(c[258], (DayValue{199, 99}));   // slot 99
  EXPECT_EQ(c[259], (DayValue{200, 100}));  // slot 100, the current day
  StockRecord back;
  write_back(c, 100, back);
  EXPECT_EQ(back, r);
}

// A price in cents is split over two fields: 123456 with volume 789 gives 1234 dollars and 789 x
// 100 + 56 = 78956.
TEST(PriceHistory, WriteBackLimitsPricesAndVolumes) {
  struct Case {
    DayValue in;
    int16_t dollars;
    int32_t volume_field;
  } cases[] = {
      {{123456, 789}, 1234, 78956},
      {{999999, 9999999}, 9999, 999999999},
      {{1000000, 10000000}, 9999, 999999999},  // 10000.00 and 10000000 cut to the limits
      {{-5, -1}, 0, 0},
  };
  for (const Case& c : cases) {
    StockRecord r;
    write_day(r, 7, c.in);
    EXPECT_EQ(r.dollars(7), c.dollars) << c.in.price;
    EXPECT_EQ(r.volume_field(7), c.volume_field) << c.in.price;
  }
}

// A split gives price x for_shares / split, cut to whole cents: 5001 x 1 / 2 = 2500. A
// distribution is subtracted and stops at 0. Both change entries 0 up to and including the
// selected one.
TEST(PriceHistory, SplitsAndDistributionsReachUpToTheSelectedEntry) {
  struct Case {
    const char* name;
    int32_t price;
    int split, for_shares;  // split 0: a distribution of `for_shares` cents
    int32_t want;
  } cases[] = {
      {"2 for 1", 5001, 2, 1, 2500},
      {"3 for 2", 3000, 3, 2, 2000},
      {"1 for 10 (a reverse split)", 125, 1, 10, 1250},
      {"distribution 1.50 on 1.25", 125, 0, 150, 0},
      {"distribution 5.00 on 12.34", 1234, 0, 500, 734},
  };
  for (const Case& c : cases) {
    WorkingCopy copy = flat_copy(c.price);
    if (c.split) EXPECT_TRUE(apply_split(copy, 100, c.split, c.for_shares));
    else apply_distribution(copy, 100, c.for_shares);
    EXPECT_EQ(copy[0].price, c.want) << c.name;
    EXPECT_EQ(copy[100].price, c.want) << c.name;
    EXPECT_EQ(copy[101].price, c.price) << c.name << ": later days keep their prices";
    EXPECT_EQ(copy[50].volume, 1050) << c.name << ": volumes stay";
  }
}

// The share count is the divisor, so 0 must be refused before any entry changes.
TEST(PriceHistory, SplitOfZeroSharesIsRefused) {
  WorkingCopy copy = flat_copy(5000);
  EXPECT_FALSE(apply_split(copy, 259, 0, 1));
  EXPECT_EQ(copy, flat_copy(5000));
}

TEST(PriceHistory, WeeklyLinesFromTheRecordSlots) {
  const CalendarState cal = testing_support::calendar_1992(100);
  StockRecord r;
  // Week 2 (slots 5..9): a day without data, prices 12.00 .. 9.50.
  const int32_t prices[5] = {1200, 0, 950, 1100, 1000};
  // The low of 9.50 shows that a price of 0 is left out of the range, yet that day's volume of 200
  // is part of the sum 1500.
  for (int i = 0; i < 5; ++i) r.set_day(5 + i, prices[i], 100 * (i + 1));
  EXPECT_EQ(weekly_line(cal, r, 1), "   2 01/13/92     9.50    12.00      1500");
  // Week 3 (slots 10..14): 8.00 to 11.00 and a last day without data.
  const int32_t rising[5] = {800, 900, 1000, 1100, 0};
  // Volumes 8 + 9 + 10 + 11 + 0 give 38.
  for (int i = 0; i < 5; ++i) r.set_day(10 + i, rising[i], rising[i] / 100);
  EXPECT_EQ(weekly_line(cal, r, 2), "   3 01/20/92     8.00    11.00        38");
  // A week whose five prices are all 0.
  EXPECT_EQ(weekly_line(cal, r, 0), "   1 01/06/92     0.00     0.00         0");
  // Week 21 begins on the current day (slot 100); week 22 on a slot of the
  // previous year.
  EXPECT_EQ(weekly_line(cal, r, 20).substr(0, 13), "  21 05/25/92");
  // Slot 105 lies after the current day, so it still holds last year's data and is dated 91.
  EXPECT_EQ(weekly_line(cal, r, 21).substr(0, 13), "  22 06/03/91");
  const std::vector<std::string> lines = weekly_lines(cal, r);
  ASSERT_EQ(lines.size(), 260u);
  // Only 52 weeks fit in 260 slots; the lines after them are blanks of full width.
  EXPECT_EQ(lines[52], std::string(41, ' '));
}

TEST(PriceHistory, FormFieldsReadBlanksAsZero) {
  EXPECT_EQ(price_field_value("    12.05"), 1205);
  EXPECT_EQ(price_field_value("999999.99"), 99999999);
  // Each blank counts as a digit 0 in its own column: 001020 before the point and 05 after it.
  EXPECT_EQ(price_field_value("  1 2 . 5"), 102005);
  EXPECT_EQ(field_digits("     1100"), 1100);
  EXPECT_EQ(field_digits(" 2"), 2);
  EXPECT_EQ(amount_field_value("     1.50"), 150);
  EXPECT_EQ(price_field_text(5), "     0.05");
  EXPECT_EQ(volume_field_text(1234567), "  1234567");
}

TEST(PriceHistory, DailyDataLinesKeepTheCompanyNameWhenModified) {
  StockRecord r;
  r.set_symbol("IBM");
  r.set_name("INTL BUSINESS MACH");
  // The name is cut to 13 characters to fit the line.
  const std::string line = daily_data_line(r, {12345, 678});
  EXPECT_EQ(line, "IBM           678    123.45 INTL BUSINESS");
  // No record is passed here, only the symbol, so the company name has to come from the old line.
  EXPECT_EQ(modified_daily_data_line(line, r.symbol(), {5, 9999999}),
            "IBM       9999999      0.05 INTL BUSINESS");
}

}  // namespace
}  // namespace zeb
