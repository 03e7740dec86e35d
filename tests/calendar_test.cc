/*
 * Checks how trading days, numbered 0 to 259 as 52 weeks of five weekdays from a year's starting
 * Monday, turn into dates and back. Expected dates come from fixed tables or from helpers that
 * count real days with std::chrono, independently of the calendar code. Plain conversions work
 * from a given CalendarState, while roll_trading_day also rewrites the state, the day and the year
 * once the day leaves that range. Tests that roll repeatedly therefore hand the changed values on
 * to the next call.
 */
#include "core/market/calendar.h"
#include "tests/support/calendars.h"

#include <gtest/gtest.h>

#include <chrono>

namespace zeb {
namespace {

using testing_support::calendar_state;

// Years 0 to 39 fall in 2000 to 2039 and 40 to 99 in 1940 to 1999, so 39 gives 2039 and 40 gives
// 1940.
int full(int two_digit) { return two_digit < 40 ? 2000 + two_digit : 1900 + two_digit; }

// Days since 1970 of a date with a two-digit year.
long serial(const CalendarDate& d) {
  using namespace std::chrono;
  // The year has to be widened first, because chrono would take 92 literally as the year 92.
  return sys_days(year(full(d.year)) / month(unsigned(d.month)) / day(unsigned(d.day)))
      .time_since_epoch()
      .count();
}

// 0 Monday .. 6 Sunday.
int weekday_of(const CalendarDate& d) { return static_cast<int>(((serial(d) + 3) % 7 + 7) % 7); }

TEST(CalendarTest, FirstMondayOfTheYear) {
  struct Case {
    int year, monday;
  } cases[] = {{1990, 1}, {1995, 2}, {1994, 3}, {1993, 4}, {1992, 6}, {1991, 7},
               {1996, 1}, {1997, 6}, {2000, 3}, {2001, 1}, {2011, 3}, {2012, 2}};
  for (const Case& c : cases) EXPECT_EQ(first_monday(c.year), c.monday) << c.year;
}

TEST(CalendarTest, TradingDaysToDates) {
  struct Case {
    const char* what;
    // The numbers after the two-digit year are the January days on which the previous, current and
    // next trading years begin; zeros lead to the first Monday of each.
    CalendarState calendar;
    int day, year;
    // Day 43 of 1996 is 8 weeks and 3 days, or 59 calendar days, after 1 January, which is 29
    // February. Day 259 of 1992 is 51 weeks and 4 days after 6 January, which already lies in
    // 1993.
    CalendarDate expected;
  } cases[] = {
      {"defaults: day 0", calendar_state(92, 7, 6, 4), 0, 92, {1, 6, 92}},
      {"defaults: day 4 is Friday", calendar_state(92, 7, 6, 4), 4, 92, {1, 10, 92}},
      {"defaults: day 5 is next Monday", calendar_state(92, 7, 6, 4), 5, 92, {1, 13, 92}},
      {"29 February of a leap year", calendar_state(96, 0, 0, 0), 43, 96, {2, 29, 96}},
      {"1 March after it", calendar_state(96, 0, 0, 0), 44, 96, {3, 1, 96}},
      {"last day of a leap year into January", calendar_state(92, 7, 6, 4), 259, 92, {1, 1, 93}},
      {"last day of a common year", calendar_state(95, 3, 2, 1), 259, 95, {12, 29, 95}},
      {"previous trading year by year", calendar_state(92, 7, 6, 4), 200, 91, {10, 14, 91}},
      {"next trading year by year", calendar_state(92, 7, 6, 4), 0, 93, {1, 4, 93}},
      {"below day 0 counts into the year before", calendar_state(92, 7, 6, 4), -1, 92, {1, 3, 92}},
      {"two-digit year 0 steps back to 99", calendar_state(0, 0, 0, 0), 200, 99, {10, 11, 99}},
      {"two-digit year 99 steps forward to 0", calendar_state(99, 0, 0, 0), 0, 0, {1, 3, 0}},
      {"year 39 is 2039", calendar_state(39, 0, 0, 0), 0, 39, {1, 3, 39}},
  };
  for (const Case& c : cases) {
    const CalendarState before = c.calendar;
    EXPECT_EQ(trading_day_to_date(c.calendar, c.day, c.year), c.expected) << c.what;
    // Converting a day of a neighbouring year must not move the caller's calendar to that year.
    EXPECT_EQ(c.calendar.start_cur, before.start_cur) << c.what;
  }
}

// The 260 slots form a ring: those up to the current day (100 here) hold this year, and those
// after it still hold last year's data.
TEST(CalendarTest, RingConventionGivesLaterSlotsThePreviousYear) {
  CalendarState s = calendar_state(92, 7, 6, 4, 100);
  EXPECT_EQ(slot_year(s, 100), 92);
  EXPECT_EQ(slot_year(s, 200), 91);
  EXPECT_EQ(slot_date(s, 200), (CalendarDate{10, 14, 91}));
  s = calendar_state(0, 0, 0, 0, 10);
  EXPECT_EQ(slot_year(s, 11), 99);
}

TEST(CalendarTest, EveryTradingDayIsItsWeekdayAndYearsJoinWithoutGaps) {
  // Years before 1970 have negative serials; weekday_of adds 7 after the first remainder so that
  // they too land in 0 to 6.
  for (int y = 1950; y <= 2039; ++y) {
    const CalendarState s = calendar_state(y % 100, 0, 0, 0);
    CalendarDate previous{};
    for (int n = 0; n < kTradingDays; ++n) {
      const CalendarDate d = trading_day_to_date(s, n, s.year);
      ASSERT_EQ(weekday_of(d), n % 5) << y << " day " << n;
      if (n > 0) {
        // A Monday follows a Friday, three calendar days earlier; other trading days follow the
        // day before.
        ASSERT_EQ(serial(d) - serial(previous), n % 5 == 0 ? 3 : 1) << y << " day " << n;
      }
      previous = d;
    }
    EXPECT_EQ(trading_day_to_date(s, 0, s.year), (CalendarDate{1, first_monday(y), y % 100})) << y;
  }
}

TEST(CalendarTest, RollingAcrossYearEndMovesTheYearStartAWeekLater) {
  CalendarState s = calendar_state(95, 3, 2, 1);
  int day = 260, year = 95;
  // Day 260 is 364 days after 2 January 1995, so 1 January 1996. A 1996 starting there would end
  // on 27 December and leave a week uncovered before 6 January 1997. All three starts move by 7
  // instead, and the same date becomes day 255, 51 weeks after 9 January 1995.
  EXPECT_EQ(roll_trading_day(s, day, year), (CalendarDate{1, 1, 96}));
  EXPECT_EQ(day, 255);
  EXPECT_EQ(year, 95);
  EXPECT_EQ(s.year, 95);
  EXPECT_EQ(s.start_prev, 10);
  EXPECT_EQ(s.start_cur, 9);
  EXPECT_EQ(s.start_next, 8);
  EXPECT_EQ(s.week_shift, kWeekShiftDays);
  EXPECT_EQ(trading_day_to_date(s, 259, 95), (CalendarDate{1, 5, 96}));

  s.week_shift = 0;  // the system date screen has shifted the stock data
  day = 260;
  year = 95;
  // From the moved start, day 260 is 8 January 1996, which matches the moved start of 1996, so
  // this time the year itself advances.
  EXPECT_EQ(roll_trading_day(s, day, year), (CalendarDate{1, 8, 96}));
  EXPECT_EQ(day, 0);
  EXPECT_EQ(year, 96);
  EXPECT_EQ(s.start_prev, 9);
  EXPECT_EQ(s.start_cur, 8);
  EXPECT_EQ(s.start_next, 6);
  EXPECT_EQ(s.leap_prev, 0);
  EXPECT_EQ(s.leap_cur, 1);
  EXPECT_EQ(s.leap_next, 0);
  EXPECT_EQ(s.week_shift, 0);
}

TEST(CalendarTest, RollingBackAndForwardReturnsToTheSameDate) {
  struct Case {
    CalendarState calendar;
  } cases[] = {{calendar_state(92, 7, 6, 4)},
               {calendar_state(0, 0, 0, 0)},
               {calendar_state(96, 0, 0, 0)},
               {calendar_state(11, 0, 0, 0)}};
  for (const Case& c : cases) {
    CalendarState s = c.calendar;
    int day = -1, year = s.year;
    const CalendarDate back = roll_trading_day(s, day, year);
    EXPECT_EQ(day, 259);
    // Adding 99 modulo 100 steps a two-digit year back by one without going negative: 0 becomes
    // 99.
    EXPECT_EQ(year, (c.calendar.year + 99) % 100);
    EXPECT_EQ(weekday_of(back), 4);
    day = 260;
    const CalendarDate forward = roll_trading_day(s, day, year);
    // (1996 starts on 1 January and is followed by a year starting on the
    // 6th: the roll moves its start, so the same date becomes day 255 of 1995.)
    EXPECT_EQ(forward, trading_day_to_date(c.calendar, 0, c.calendar.year));
    EXPECT_EQ(serial(forward) - serial(back), 3);
  }
}

TEST(CalendarTest, DailyRollsWalkEveryWeekdayForTwentyYears) {
  CalendarState s = calendar_state(88, 0, 0, 0);
  int day = 0, year = s.year;
  CalendarDate previous = roll_trading_day(s, day, year);
  // 20 * 261 weekdays are 1044 whole weeks, enough to pass year ends both with and without a week
  // shift.
  for (int step = 0; step < 20 * 261; ++step) {
    ++day;
    const CalendarDate d = roll_trading_day(s, day, year);
    ASSERT_GE(day, 0);
    ASSERT_LE(day, 259);
    ASSERT_EQ(year, s.year);
    ASSERT_EQ(serial(d) - serial(previous), weekday_of(previous) == 4 ? 3 : 1)
        << "step " << step << " year " << year << " day " << day;
    // The rewritten state, day and year must still describe the returned date, also after a shift
    // has renumbered the day.
    ASSERT_EQ(trading_day_to_date(s, day, year), d);
    s.week_shift = 0;
    previous = d;
  }
  // 1044 weeks after Monday, 4 January 1988 is 7 January 2008, the first Monday of that year.
  EXPECT_EQ(s.year, 8);
}

struct DateCase {
  int month, day, year;
  bool taken;
  int trading_day;
  bool previous_year;
};

// 3 January 1992 lies before the year's start, so it counts from 7 January 1991: 361 days are 51
// weeks and 4 days, slot 259.
TEST(TradingDateMapping, MapsDatesToTradingDaysAroundTheYearEnd) {
  // Trading year 1992 begins Monday, January 6; the current trading day is 7.
  const DateCase cases[] = {
      {1, 6, 92, true, 0, false},
      {1, 15, 92, true, 7, false},
      {1, 3, 92, true, 259, true},
      {12, 31, 91, true, 256, true},
      {3, 2, 92, true, 40, false},
      {1, 1, 93, true, 259, false},
      {1, 5, 93, false, 0, false},
      {2, 1, 93, false, 0, false},
      {1, 10, 91, false, 0, false},
      {6, 1, 90, false, 0, false},
      // 52 weeks after a year's start there is no slot: Saturday 4 January
      // 1992 after 1991's start (7 January) would be day 260, Saturday
      // 2 January 1993 after 1992's too.
      {1, 4, 92, false, 0, false},
      {1, 2, 93, false, 0, false},
      // A previous-year date counts only when its offset from the year's
      // start (here 7, Monday 14 January 1991) is above the current day.
      {1, 14, 91, false, 0, false},
      {1, 15, 91, true, 6, true},
  };
  for (const auto& c : cases) {
    TradingDate td;
    bool taken = map_trading_date(c.month, c.day, c.year, testing_support::calendar_1992(), td);
    EXPECT_EQ(taken, c.taken) << c.month << "/" << c.day << "/" << c.year;
    // The slot is compared only for a date that was both expected and taken; in refused rows the
    // last two values carry no meaning.
    if (taken && c.taken) {
      EXPECT_EQ(td.trading_day, c.trading_day) << c.month << "/" << c.day;
      EXPECT_EQ(td.previous_year, c.previous_year) << c.month << "/" << c.day;
    }
  }
}

TEST(TradingDateMapping, OnlyStockFilesCountTheCenturyOn) {
  CalendarState c = testing_support::calendar_1992();
  TradingDate td;
  // Only the year changes. The starts and leap flags stay those of 1992, so 1 January is still 361
  // days after 6 January, hence slot 259 once the wrap is allowed.
  c.year = 99;
  EXPECT_FALSE(map_trading_date(1, 2, 0, c, td));
  EXPECT_FALSE(map_trading_date(1, 1, 0, c, td));
  ASSERT_TRUE(map_trading_date(1, 1, 0, c, td, AdjacentYears::kWrapCentury));
  EXPECT_EQ(td.trading_day, 259);
  c.year = 0;
  c.current_day = 0;
  EXPECT_FALSE(map_trading_date(12, 30, 99, c, td));
}

// Accepted years are the 1940 to 2039 that two digits can express, and the text must be
// zero-padded with dashes.
TEST(FullDate, ReadsRealDaysOfTheCalendarsYears) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"2011-12-30", true},  {"1940-01-01", true},  {"2039-12-31", true},
               {"2000-02-29", true},  {"1999-02-29", false}, {"2011-04-31", false},
               {"2040-01-01", false}, {"1939-12-31", false}, {"2011-13-01", false},
               {"2011-00-10", false}, {"2011-1-30", false},  {"2011/12/30", false},
               {"20111230", false},   {"2011-12-3x", false}, {"", false}};
  for (const Case& c : cases) {
    FullDate d;
    EXPECT_EQ(parse_date(c.text, d, DateForms::kCalendarDay), c.ok) << c.text;
  }
  FullDate d;
  ASSERT_TRUE(parse_date("2011-12-30", d, DateForms::kCalendarDay));
  EXPECT_EQ(d, (FullDate{2011, 12, 30}));
}

}  // namespace
}  // namespace zeb
