#include "core/screens/system_date_screen.h"
#include "core/market/memory_stock_records.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"
#include "tests/support/calendars.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeb {
namespace {

using testing_support::numbered_record;

TEST(SystemDateText, ShowsDateAndDayNumberOneAboveTheTradingDay) {
  EXPECT_EQ(system_date_text(testing_support::calendar_1992(0)),
            " LAST UPDATE : 01/06 = DAY 001 : 01/06/92 ");
  EXPECT_EQ(system_date_text(testing_support::calendar_1992(5)),
            " LAST UPDATE : 01/13 = DAY 006 : 01/13/92 ");
}

struct DateScreenTest : ::testing::Test {
  DateScreenTest() : kit(std::make_unique<ui::MemoryBackend>()) {
    core.calendar = testing_support::calendar_1992(10);
  }
  ui::MemoryBackend& input() { return *kit.memory(); }
  // The date line inside the window (rows 5..16, columns 7..72).
  std::string date_line() { return input().screen().text_at(5 + 1 + 3, 7 + 1 + 11, 42); }
  SystemDateOutcome run(StockRecords* stocks = nullptr) {
    SystemDateContext c{core, screen, &kit, stocks, &last_graph_day};
    return run_system_date_screen(c);
  }
  ui::Kit kit;
  CoreState core;
  ScreenState screen;
  int last_graph_day = -1;
};

TEST_F(DateScreenTest, NonInteractiveRunAdvancesOneDayAndShowsNothing) {
  core.run.interactive = false;
  EXPECT_EQ(run(), SystemDateOutcome::kAdvanced);
  EXPECT_EQ(core.calendar.current_day, 11);
  EXPECT_EQ(last_graph_day, 11);
  EXPECT_TRUE(core.params.changed);
  // Row 9 is the row date_line() reads, so a blank row means that the date was not drawn.
  EXPECT_EQ(input().screen().row_text(9), std::string(80, ' '));
}

TEST_F(DateScreenTest, ButtonsMoveTheDayAcrossYearEnds) {
  struct Case {
    int day;
    std::vector<int> keys;  // after the first button has the focus
    int year_after, day_after;
    const char* line;
  } cases[] = {
      {10, {}, 92, 10, " LAST UPDATE : 01/20 = DAY 011 : 01/20/92 "},
      {10, {ui::kKeyTab, ui::kKeyEnter, ui::kKeyEnter}, 92, 12, " LAST UPDATE : 01/22 = DAY 013 : 01/22/92 "},
      // 29 February 1992 and the day after it.
      {38, {ui::kKeyTab, '+'}, 92, 39, " LAST UPDATE : 02/28 = DAY 040 : 02/28/92 "},
      {40, {ui::kKeyTab, ui::kKeyTab, ui::kKeyEnter}, 92, 39, " LAST UPDATE : 02/28 = DAY 040 : 02/28/92 "},
      {259, {ui::kKeyTab, ui::kKeyEnter}, 93, 0, " LAST UPDATE : 01/04 = DAY 001 : 01/04/93 "},
      {0, {ui::kKeyTab, ui::kKeyTab, ui::kKeyEnter}, 91, 259, " LAST UPDATE : 01/03 = DAY 260 : 01/03/92 "},
  };
  for (const auto& c : cases) {
    core.calendar = testing_support::calendar_1992(c.day);
    core.params.changed = false;
    for (int k : c.keys) input().push_key(k);
    input().push_key(ui::kKeyEsc);
    EXPECT_EQ(run(), SystemDateOutcome::kShown);
    EXPECT_EQ(core.calendar.year, c.year_after) << c.day;
    EXPECT_EQ(core.calendar.current_day, c.day_after) << c.day;
    EXPECT_EQ(date_line(), c.line) << c.day;
    EXPECT_EQ(last_graph_day, c.day_after);
    EXPECT_EQ(core.params.changed, !c.keys.empty()) << c.day;
    EXPECT_EQ(screen.screen_kind, ScreenKind::kNone);
  }
}

TEST_F(DateScreenTest, ContinueEndsTheScreen) {
  input().push_key(ui::kKeyEnter);  // CONTINUE has the focus
  input().push_key(ui::kKeyTab);    // would reach INCREASE DAY if the screen went on
  input().push_key(ui::kKeyEnter);
  EXPECT_EQ(run(), SystemDateOutcome::kShown);
  // Had the Tab and Enter left in the script been read, the day would be 11.
  EXPECT_EQ(core.calendar.current_day, 10);
  EXPECT_EQ(screen.screen_number, ScreenNumber::kSystemDate);
}

TEST_F(DateScreenTest, RollThatMovesTheYearStartShiftsTheStocksOnTheNextEntry) {
  // Trading day 259 of 1995 (start days 3, 2, 1): the forward roll moves
  // 1995's start one week later.
  core.calendar = {95, 3, 2, 1, 0, 0, 1, 259, 0};
  input().push_key(ui::kKeyTab);
  input().push_key(ui::kKeyEnter);
  input().push_key(ui::kKeyEsc);
  run();
  // The Monday after day 259 would be day 260, but with the year starting a week later it is 260 -
  // 5 = 255.
  EXPECT_EQ(core.calendar.current_day, 255);
  EXPECT_EQ(core.calendar.week_shift, 5);
  EXPECT_EQ(date_line(), " LAST UPDATE : 01/01 = DAY 256 : 01/01/96 ");

  MemoryStockRecords stocks({StockRecord(), numbered_record(100), numbered_record(200)});
  // With a shift pending, the entry moves the records and returns without showing the screen for
  // input, so no key is queued for it.
  EXPECT_EQ(run(&stocks), SystemDateOutcome::kWeekShifted);
  EXPECT_EQ(stocks.record(2).dollars(0), 205);
  EXPECT_EQ(core.calendar.week_shift, 0);
  EXPECT_TRUE(input().script_empty());

  input().push_key(ui::kKeyEsc);
  EXPECT_EQ(run(&stocks), SystemDateOutcome::kShown);
}

// Moving the system date to a day in one go against the same number of
// single steps through the screen: one entry per press of INCREASE DAY or
// DECREASE DAY, each followed by the week-shift entry when its roll asked
// for one, as a run per day would do.
TEST_F(DateScreenTest, MovingToADayEqualsThatManySingleStepsWithTheirWeekShifts) {
  struct Case {
    const char* name;
    CalendarState from;
    FullDate target;
    FullDate reached;
    int week_shifts;
  } cases[] = {
      // 1995's start moves at its end (Part of the calendar's examples);
      // 1996 to 1997 does not move.
      {"two year ends forward, the first moving",
       testing_support::calendar_state(95, 3, 2, 1, 250),
       {1997, 1, 15},
       {1997, 1, 15},
       1},
      // The sample's calendar: 2000 moves at its end, 2001 does not.
      {"the sample into 2002",
       testing_support::calendar_state(0, 4, 3, 1, 180),
       {2002, 1, 19},
       {2002, 1, 18},
       1},
      {"back over two year ends",
       testing_support::calendar_state(97, 8, 6, 5, 10),
       {1995, 6, 4},
       {1995, 6, 2},
       0},
      {"a Sunday to the Friday before", testing_support::calendar_1992(7), {1992, 2, 2}, {1992, 1, 31}, 0},
      {"the day itself", testing_support::calendar_1992(7), {1992, 1, 15}, {1992, 1, 15}, 0},
  };
  for (const Case& c : cases) {
    CalendarState jumped = c.from;
    Parameters params;
    const DateJump jump = move_system_date_to(jumped, params, c.target);
    ASSERT_TRUE(jump.reached) << c.name;
    EXPECT_EQ(current_full_date(jumped), c.reached) << c.name;
    EXPECT_EQ(jump.week_shifts, c.week_shifts) << c.name;
    EXPECT_EQ(jumped.week_shift, 0) << c.name;
    EXPECT_TRUE(params.changed) << c.name;

    core.calendar = c.from;
    MemoryStockRecords stepped({StockRecord(), numbered_record(100), numbered_record(700)});
    const int presses = jump.steps < 0 ? -jump.steps : jump.steps;
    for (int i = 0; i < presses; ++i) {
      input().push_key(ui::kKeyTab);
      if (jump.steps < 0) input().push_key(ui::kKeyTab);
      input().push_key(ui::kKeyEnter);
      input().push_key(ui::kKeyEsc);
      ASSERT_EQ(run(&stepped), SystemDateOutcome::kShown) << c.name;
      if (core.calendar.week_shift > 0) {
        ASSERT_EQ(run(&stepped), SystemDateOutcome::kWeekShifted);
      }
    }
    EXPECT_EQ(core.calendar.year, jumped.year) << c.name;
    EXPECT_EQ(core.calendar.current_day, jumped.current_day) << c.name;
    EXPECT_EQ(core.calendar.start_prev, jumped.start_prev) << c.name;
    EXPECT_EQ(core.calendar.start_cur, jumped.start_cur) << c.name;
    EXPECT_EQ(core.calendar.start_next, jumped.start_next) << c.name;
    EXPECT_EQ(core.calendar.leap_cur, jumped.leap_cur) << c.name;
    EXPECT_EQ(core.calendar.week_shift, 0) << c.name;

    // The stock data moved by all the week shifts at once, as the steps moved it.
    for (int s = 1; s <= 2; ++s) {
      StockRecord once = numbered_record(s == 1 ? 100 : 700);
      shift_record_days(once, kWeekShiftDays * jump.week_shifts);
      for (int d = 0; d < kTradingDays; ++d) {
        ASSERT_EQ(stepped.record(s).dollars(d), once.dollars(d)) << c.name << d;
        ASSERT_EQ(stepped.record(s).volume_field(d), once.volume_field(d));
      }
    }
  }
}

}  // namespace
}  // namespace zeb
