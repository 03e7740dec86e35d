/*
 * Runs the quote import over prepared capture logs and checks what ends up in the stock records,
 * the stock files and the report. Most tests go through ImportRig: they seed days in its store,
 * write a log if the mode reads one, run the import, and then look up results by 1-based stock
 * number and day slot. Seeding and failure switches have to come before the run. The two
 * CacheStockRecords tests put the same import over a StockCache with fake files and borrow the
 * rig's settings, report sink and log path. Prices are held in cents, so 27 3/4 is 2775.
 */
#include "updater/quote_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/market/cache_stock_records.h"
#include "support/capture_fixture.h"
#include "support/fake_stock_files.h"

namespace zeb {
namespace {

using testing_support::calendar_1992;
using testing_support::Cols;
using testing_support::ImportRig;
using testing_support::stock_list;

// Three stocks with a window of two, so one run has to carry on into a second window. The current
// day is slot 0.
TEST(HolidayUpdate, ZeroesTheUpdateDayOfEveryStockOnly) {
  ImportRig rig(UpdateMode::kHoliday, stock_list({"AA", "BB", "CC"}), 2, calendar_1992(0));
  // Slots 1 and 259 are the neighbours of day 0 in the ring. Each price tells its stock and slot,
  // 2259 being stock 2 on day 259, so a zero written to a neighbour shows up.
  for (int s = 1; s <= 3; ++s)
    for (int d : {0, 1, 259}) rig.store.fetch(s).set_day(d, 1000 * s + d, 7);
  EXPECT_EQ(rig.run(), ImportResult::kDone);
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(rig.price(s, 0), 0);
    EXPECT_EQ(rig.volume(s, 0), 0);
    EXPECT_EQ(rig.price(s, 1), 1000 * s + 1);
    EXPECT_EQ(rig.price(s, 259), 1000 * s + 259);
    ASSERT_NE(rig.store.file(s), nullptr);
    // The zero has to reach the stock file as well as the record in memory.
    EXPECT_EQ(rig.store.file(s)->price_cents(0), 0);
  }
  // One past the last stock number means the list is done.
  EXPECT_EQ(rig.settings.next_stock, 4);
  EXPECT_EQ(rig.sink.lines.front(), ">>> Holiday Stock File Update In Progress");
  // The first stock's progress is a new report line and later ones print over it, so the last line
  // still names symbol 1 when the last overprint names symbol 3.
  EXPECT_EQ(rig.sink.lines.back(), "... Setting Price and Volume To Zero For Symbol 1    ");
  EXPECT_EQ(rig.sink.overprints.back(), "... Setting Price and Volume To Zero For Symbol 3    ");
}

std::string dj(const char* sym, const char* price, const char* vol) {
  return Cols().at(0, sym).at(48, price).at(58, vol);
}

TEST(DailyWindowWrite, CarriesTheLastCloseAndLimitsWhatTheRecordHolds) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"AA", "BB", "CC", "DD"}));
  // BB: previous day without data, the day before it with a close.
  rig.store.fetch(2).set_day(6, 0, 0);
  // The current day is 7. BB's quote of 0 makes the search for a close pass the empty day 6 and
  // stop here at 4100.
  rig.store.fetch(2).set_day(5, 4100, 12);
  // CC at day 0 carries from day 259 of the ring.
  rig.write_log({dj("AA", "9999 3/2", "99999999"), dj("BB", "0", "5")});
  rig.run_to_end();
  // Both numbers of AA's quote are held to the largest values a record takes.
  EXPECT_EQ(rig.price(1, 7), kMaxPrice);
  EXPECT_EQ(rig.volume(1, 7), kMaxVolume);
  EXPECT_EQ(rig.price(2, 7), 4100);
  EXPECT_EQ(rig.volume(2, 7), 0) << "no trade: the last close, but none of that day's volume";
  EXPECT_EQ(rig.price(3, 7), 0);
  // CC is in the stock list but has no line in the log, which the report has to mention.
  EXPECT_TRUE(rig.sink.saw(">** Symbol=CC      Not Updated "));
}

TEST(DailyWindowWrite, PreviousDayOfDayZeroIsTheRingsLastSlot) {
  // A quote of 0 on day 0 takes the close of slot 259, or of slot 258 when
  // 259 has none; the day traded nothing.
  struct Case {
    int32_t price_259, price_258;
    int32_t price, volume;
  } cases[] = {{3300, 4100, 3300, 0}, {0, 4100, 4100, 0}};
  for (const Case& c : cases) {
    ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"AA"}), 65, calendar_1992(0));
    rig.store.fetch(1).set_day(259, c.price_259, 8);
    rig.store.fetch(1).set_day(258, c.price_258, 9);
    // 01/06/92 is the Monday that slot 0 stands for, so the dated line matches the current day.
    // The logged volume of 5 must not survive, because the price is a carried one.
    rig.write_log({Cols().at(0, "AA   01/06/92").at(48, "0").at(58, "5")});
    rig.run_to_end();
    EXPECT_EQ(rig.price(1, 0), c.price) << c.price_259;
    EXPECT_EQ(rig.volume(1, 0), c.volume) << c.price_259;
  }
}

TEST(DailyWindowWrite, AFailedStockFileDoesNotStopTheOthers) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"AA", "BB"}));
  rig.store.fail_writes_of(1);
  rig.write_log({dj("AA", "1", "1"), dj("BB", "2", "2")});
  rig.run_to_end();
  // The failed write leaves no file for stock 1, while stock 2 gets its quote of 2 dollars as 200
  // cents.
  EXPECT_EQ(rig.store.file(1), nullptr);
  ASSERT_NE(rig.store.file(2), nullptr);
  EXPECT_EQ(rig.store.file(2)->price_cents(7), 200);
}

// Every way of writing reports a stock file that could not be written, in
// the report (and so the log), and goes on with the next stock.
TEST(QuoteWriter, AFailedStockFileIsReported) {
  const char* failed = "*** Write Failed For Stock File : cannot write stock file";
  // A holiday update reads no quotes and so has an empty log. The historical log has a header line
  // for each stock, followed by dated lines with the price at column 30 and the volume at 41.
  struct Case {
    UpdateMode mode;
    std::vector<std::string> log;
  } cases[] = {
      {UpdateMode::kHoliday, {}},
      {UpdateMode::kDowJonesDaily, {dj("AA", "1", "1"), dj("BB", "2", "2")}},
      {UpdateMode::kHistorical,
       {"Issue: AA", Cols().at(0, "01/14/92").at(30, "5").at(41, "1"), "Issue: BB",
        Cols().at(0, "01/14/92").at(30, "6").at(41, "1")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ImportRig rig(c.mode, stock_list({"AA", "BB"}));
    rig.store.fail_writes_of(1);
    if (!c.log.empty()) rig.write_log(c.log);
    rig.run_to_end();
    // Exactly one line: the failure is reported once for AA and not again for BB.
    EXPECT_EQ(std::count(rig.sink.lines.begin(), rig.sink.lines.end(), failed), 1);
    EXPECT_NE(rig.store.file(2), nullptr);
  }
  // Without a failure no such line.
  ImportRig rig(UpdateMode::kHoliday, stock_list({"AA", "BB"}));
  rig.run_to_end();
  EXPECT_FALSE(rig.sink.saw(failed));
}

TEST(DailyWindowWrite, ANextWindowThatCannotBeLoadedEndsTheUpdateReported) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"AA", "BB", "CC"}), 2);
  rig.write_log({dj("AA", "1", "1"), dj("BB", "2", "2"), dj("CC", "3", "3")});
  // The first window is already loaded by now, so AA and BB can still be written. The load that
  // fails is the one that should bring in CC.
  rig.store.fail_loads();
  EXPECT_EQ(rig.run(), ImportResult::kDone);
  EXPECT_NE(rig.store.file(1), nullptr);
  EXPECT_NE(rig.store.file(2), nullptr);
  EXPECT_EQ(rig.store.file(3), nullptr);  // never written with another window's record
  EXPECT_TRUE(rig.sink.saw("*** Read Failed For Stock Files : stock list not found"));
  // The position moves past all three stocks even though CC was not written, so the run counts as
  // finished and is not taken up again at CC.
  EXPECT_EQ(rig.settings.next_stock, 4);
}

TEST(HistoricalWrite, NothingIsWrittenForAStockWithoutDays) {
  ImportRig rig(UpdateMode::kHistorical, stock_list({"AA", "BB"}));
  rig.write_log({"Issue: AA", "Issue: BB", Cols().at(0, "01/14/92").at(30, "5").at(41, "1")});
  rig.run_to_end();
  // AA has a header but no dated line after it, so no file is written and the closing count is one
  // of two stocks.
  EXPECT_EQ(rig.store.file(1), nullptr);
  ASSERT_NE(rig.store.file(2), nullptr);
  EXPECT_EQ(rig.store.file(2)->price_cents(6), 500);
  EXPECT_TRUE(rig.sink.saw(">>> Stocks Updated     = 1/2   "));
}

TEST(HistoricalWrite, NotTradedOnTheOldestDayTakesNoCloseFromTheNewest) {
  // Current day 7: the update range runs from day 8 of last year to day 7.
  ImportRig rig(UpdateMode::kHistorical, stock_list({"AA"}));
  // Slot 7 is the newest day and sits right before slot 8, the oldest. A search for an earlier
  // close that went back from slot 8 would wrongly pick up this 9900.
  rig.store.fetch(1).set_day(7, 9900, 5);
  // Day 8 of the 1991 trading year is Thursday, January 17.
  rig.write_log({"Issue: AA", Cols().at(0, "01/17/91").at(10, "NOT TRADED"),
                 Cols().at(0, "01/18/91").at(10, "NOT TRADED"),
                 Cols().at(0, "01/21/91").at(30, "12").at(41, "3"),
                 Cols().at(0, "01/22/91").at(10, "NOT TRADED")});
  rig.run_to_end();
  // Slots 8 and 9 have no earlier close within the range and stay 0. Slot 10 gets its own 1200,
  // which slot 11 then carries with a volume of 0.
  EXPECT_EQ(rig.price(1, 8), 0);
  EXPECT_EQ(rig.price(1, 9), 0);
  EXPECT_EQ(rig.price(1, 10), 1200);
  EXPECT_EQ(rig.price(1, 11), 1200);
  EXPECT_EQ(rig.volume(1, 11), 0);
  EXPECT_EQ(rig.price(1, 7), 9900);
}

// The import over the stock cache of a run: windows, stock files, symbols.
TEST(CacheStockRecords, DailyImportWritesTheStockFilesOfEveryWindow) {
  CoreState core;
  core.calendar = calendar_1992();
  auto files = std::make_shared<testing::FakeStockFiles>();
  // C comes after CAT so that a match on the first letters would give C's quote to CAT, whose
  // price has to stay 0.
  for (const char* s : {"AA", "BB", "CAT", "C"}) files->add(s);
  StockCache cache = testing::make_loaded_cache(core, files, 2, false);
  CacheStockRecords store(core, cache);
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({}));
  rig.write_log({dj("C", "27 3/4", "900"), dj("AA", "1", "10"), dj("BB", "2", "20")});
  ImportContext ctx{rig.settings, core.calendar, store, rig.sink, nullptr, rig.path};
  ImportState state;
  // The import may return before it is done and goes on from what the state holds, so the state
  // must outlive the loop.
  while (run_import(state, ctx) != ImportResult::kDone) {
  }
  EXPECT_EQ(files->files["AA"].price_cents(7), 100);
  EXPECT_EQ(files->files["BB"].volume(7), 20);
  EXPECT_EQ(files->files["C"].price_cents(7), 2775);
  EXPECT_EQ(files->files["CAT"].price_cents(7), 0);
  EXPECT_EQ(rig.settings.next_stock, 5);
}

TEST(CacheStockRecords, HistoricalImportFindsStocksInOtherWindows) {
  CoreState core;
  core.calendar = calendar_1992();
  auto files = std::make_shared<testing::FakeStockFiles>();
  for (const char* s : {"AA", "BB", "CC", "DD", "EE"}) files->add(s);
  StockCache cache = testing::make_loaded_cache(core, files, 2, false);
  CacheStockRecords store(core, cache);
  ImportRig rig(UpdateMode::kHistorical, stock_list({}));
  // The issues come in a different order from the stock list. With two stocks to a window, EE is
  // in the third, AA in the first and CC in the second, so each header calls for another window.
  rig.write_log({"Issue: EE", Cols().at(0, "01/14/92").at(30, "5").at(41, "1"), "Issue: AA",
                 Cols().at(0, "01/13/92").at(30, "6").at(41, "2"), "Issue: CC",
                 Cols().at(0, "01/15/92").at(30, "7").at(41, "3")});
  ImportContext ctx{rig.settings, core.calendar, store, rig.sink, nullptr, rig.path};
  ImportState state;
  while (run_import(state, ctx) != ImportResult::kDone) {
  }
  // Slots count weekdays from Monday, 01/06/92: 01/13 is slot 5, 01/14 slot 6 and 01/15 slot 7.
  EXPECT_EQ(files->files["EE"].price_cents(6), 500);
  EXPECT_EQ(files->files["AA"].price_cents(5), 600);
  EXPECT_EQ(files->files["CC"].price_cents(7), 700);
  EXPECT_EQ(files->files["CC"].volume(7), 3);
  EXPECT_TRUE(rig.sink.saw(">>> Stocks Updated     = 3/5   "));
}

}  // namespace
}  // namespace zeb
