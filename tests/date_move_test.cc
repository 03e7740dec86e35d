/*
 * Checks how stored prices and volumes move when the calendar goes on by weeks, and how far the
 * system date can be moved. A shift runs through the stocks in order: each record is moved by what
 * its read layout still needs, stored, and written to its file only in the program's own format,
 * after which the pending shift is cleared. The stocks are held in memory and note each store and
 * write, so the tests can check the order and make a write fail.
 */
#include "core/market/date_move.h"
#include "core/market/memory_stock_records.h"
#include "tests/support/calendars.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeb {
namespace {

using testing_support::numbered_record;

TEST(WeekShift, MovesEverySlotFiveTowardsSlotZero) {
  // Slot d starts with 1000 + d dollars, so a value tells which slot it came from: after the shift
  // slot 1 holds 1006 and the volume field 100625. The remainder below lets the last five slots
  // take over the first five.
  StockRecord r = numbered_record(1000);
  shift_record_week(r);
  for (int d : {0, 1, 254, 255, 259}) {
    int from = (d + 5) % kTradingDays;
    EXPECT_EQ(r.dollars(d), 1000 + from) << d;
    EXPECT_EQ(r.volume_field(d), (1000 + from) * 100 + 25) << d;
  }
}

TEST(WeekShift, EveryStockIsShiftedStoredAndWrittenInOwnFormat) {
  struct Case {
    StockFileFormat format;
    bool writes;
  } cases[] = {{StockFileFormat::kOwn, true}, {StockFileFormat::kM, false}};
  for (const auto& c : cases) {
    CoreState core;
    core.run.format = c.format;
    core.calendar.week_shift = 5;
    // Stock numbers start at 1, so the empty record only fills place 0. Stock 3 starts at 30
    // dollars in slot 0 and shows 35, the old slot 5, after one week.
    MemoryStockRecords stocks({StockRecord(), numbered_record(10), numbered_record(20), numbered_record(30)});
    EXPECT_TRUE(shift_all_stocks_week(core, stocks).is_ok());
    EXPECT_EQ(stocks.record(3).dollars(0), 35);
    EXPECT_EQ(stocks.stores(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stocks.writes(), (c.writes ? std::vector<int>{1, 2, 3} : std::vector<int>{}));
    EXPECT_TRUE(stocks.data_changed());
    EXPECT_EQ(core.calendar.week_shift, 0);
  }
}

TEST(WeekShift, AFileThatCannotBeWrittenIsReturnedAndLoggedAndTheOthersAreWritten) {
  CoreState core;
  core.log.open_in_memory();
  core.run.format = StockFileFormat::kOwn;
  core.calendar.week_shift = 5;
  MemoryStockRecords stocks({StockRecord(), numbered_record(10), numbered_record(20), numbered_record(30)});
  stocks.fail_writes_of(2);
  const Status shifted = shift_all_stocks_week(core, stocks);
  EXPECT_FALSE(shifted.is_ok());
  // The failure of stock 2 does not end the loop: stock 3 is still moved and written, and the
  // error comes back at the end.
  EXPECT_EQ(stocks.writes(), (std::vector<int>{1, 3}));
  EXPECT_EQ(stocks.record(3).dollars(0), 35);
  EXPECT_EQ(core.log.memory(), "\nStock file write failed: " + shifted.to_string());
  // The shift is cleared even after a failure; left at 5, it would move the records that did
  // succeed a second time.
  EXPECT_EQ(core.calendar.week_shift, 0);
}

TEST(WeekShift, ARecordReadInTheMovedLayoutIsWrittenButNotMovedAgain) {
  CoreState core;
  core.run.format = StockFileFormat::kOwn;
  core.calendar.week_shift = 5;
  MemoryStockRecords stocks({StockRecord(), numbered_record(10), numbered_record(20)});
  stocks.records().push_back(numbered_record(30));
  stocks.set_read_layout(2, ReadLayout::kRealigned);
  stocks.set_read_layout(3, ReadLayout::kPlacedByDate);
  // Two week shifts at once: the realigned record moves one week more.
  EXPECT_TRUE(shift_all_stocks_week(core, stocks, 10).is_ok());
  // Of the ten slots asked for, stock 1 moves all ten (10 to 20), the realigned stock 2 only the
  // five it lacks (20 to 25), and stock 3, placed by date, none.
  EXPECT_EQ(stocks.record(1).dollars(0), 20);
  EXPECT_EQ(stocks.record(2).dollars(0), 25);
  EXPECT_EQ(stocks.record(3).dollars(0), 30);
  EXPECT_EQ(stocks.writes(), (std::vector<int>{1, 2, 3}));
  // The mark goes back to the plain layout, so that the next shift moves this record in full.
  EXPECT_EQ(stocks.read_layout(2), ReadLayout::kAsWritten);
}

TEST(MoveSystemDate, DaysOutsideTheTwoDigitYearsAreNotReached) {
  // 1940's trading year starts on 9 January in this calendar: the days
  // before it belong to 2039 in two-digit years, which a step back from
  // 1940 does not reach. Forward, the last trading day of 2039 is as far
  // as the calendar goes.
  CalendarState c = testing_support::calendar_state(0, 4, 3, 1, 180);
  Parameters params;
  const CalendarState before = c;
  EXPECT_FALSE(move_system_date_to(c, params, {1940, 1, 8}).reached);
  EXPECT_EQ(c.current_day, before.current_day);
  EXPECT_EQ(c.year, before.year);
  EXPECT_FALSE(params.changed);
  // 31 December 2039 is a Saturday, so the move counts as reached on Friday the 30th.
  ASSERT_TRUE(move_system_date_to(c, params, {2039, 12, 31}).reached);
  EXPECT_EQ(c.year, 39);
  EXPECT_EQ(current_full_date(c), (FullDate{2039, 12, 30}));
}

}  // namespace
}  // namespace zeb
