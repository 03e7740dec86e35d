#include "updater/capture_import.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

#include "support/capture_fixture.h"

namespace zeb {
namespace {

using testing_support::calendar_1992;
using testing_support::capture_line;
using testing_support::Cols;
using testing_support::ImportRig;
using testing_support::stock_list;

// Dow Jones daily: symbol in column 0, price 48 (18, then 8 without
// volume), volume 58.
std::string dj(const char* sym, const char* p48, const char* p18, const char* p8, const char* vol,
               int indent = 0) {
  Cols c;
  c.at(indent, sym);
  if (*p8) c.at(8, p8);
  if (*p18) c.at(18, p18);
  if (*p48) c.at(48, p48);
  if (*vol) c.at(58, vol);
  return c;
}

TEST(DowJonesDaily, ColumnsFallbacksAndNoise) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"CAT", "IBM", "XON", "GM", "F", "KO", "AA", "C"}));
  rig.write_log({
      "Enter Query",
      "DOW JONES NEWS RETRIEVAL  01/15/92",
      dj("IBM", "89 1/2", "", "", "12,345"),
      dj("IBM", "99", "", "", "1"),  // second line for the stock: ignored
      // Price from the first fallback; the volume stands clear of the price
      // field's eleven columns.
      Cols().at(0, "XON").at(18, "60.25").at(60, "800"),
      dj("GM", "", "", "31 1/8", ""),                          // quote without volume
      dj("F", "41", "", "", "77", 2),                          // indented symbol: not a quote line
      dj("C", "27 3/4", "", "", "900"),                        // C, never CAT
      Cols().at(0, "KO   01/14/92").at(48, "70").at(58, "5"),  // an older date
      Cols().at(0, "AA   01/15/92").at(48, "44").at(58, "6"),  // the update day
      // A quote of the next day (a later capture) is no quote of this one.
      Cols().at(0, "CAT  01/16/92").at(48, "55").at(58, "7"),
      // Nor is a quote of the year before (its day lies below the current day).
      Cols().at(0, "F    01/14/91").at(48, "50").at(58, "5"),
  });
  rig.run_to_end();
  const int day = 7;
  EXPECT_EQ(rig.price(2, day), 8950);
  EXPECT_EQ(rig.volume(2, day), 12345);
  EXPECT_EQ(rig.price(3, day), 6025);
  EXPECT_EQ(rig.volume(3, day), 800);
  EXPECT_EQ(rig.price(4, day), 3112);
  EXPECT_EQ(rig.volume(4, day), 0);
  EXPECT_EQ(rig.price(5, day), 0);
  EXPECT_EQ(rig.price(6, day), 0);
  EXPECT_EQ(rig.price(7, day), 4400);
  EXPECT_EQ(rig.price(8, day), 2775);
  EXPECT_EQ(rig.volume(8, day), 900);
  EXPECT_EQ(rig.price(1, day), 0) << "a quote for C must not land in CAT";
  ASSERT_NE(rig.store.file(2), nullptr);
  EXPECT_EQ(rig.store.file(2)->price_cents(day), 8950);
  EXPECT_TRUE(rig.sink.saw(">>> End Of File:  Updates = 5/8,  Errors = 0 "));
  EXPECT_TRUE(rig.sink.saw(">** Symbol=CAT     Not Updated "));
}

struct ErrorCase {
  std::string line;
  int code;
  const char* message;
};

TEST(DowJonesDaily, LineErrorsAreReported) {
  const ErrorCase cases[] = {
      {dj("IBM", "89x", "", "", "1"), 2, ">>> Non-Numeric Character In Input Field Value "},
      {dj("IBM", "12000", "", "", "1"), 3, ">>> Price > 9999.99 "},
      {dj("IBM", "89", "", "", "1a"), 2, ">>> Non-Numeric Character In Input Field Value "},
      {dj("IBM", "", "", "", ""), 1, ">>> Input Field Is Blank "},
  };
  for (const auto& c : cases) {
    ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"IBM"}));
    rig.write_log({c.line});
    rig.run_to_end();
    EXPECT_TRUE(rig.sink.saw("*** Error " + std::to_string(c.code) + " In Preceding Record ")) << c.line;
    EXPECT_TRUE(rig.sink.saw(c.message)) << c.line;
    EXPECT_EQ(rig.sink.panel[kStatusErrorsRow], "Total Errors     = 1   ");
  }
}

TEST(DowJonesDaily, BlankVolumeKeepsThePriceWithoutCountingAnUpdate) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"IBM", "GM"}));
  rig.write_log({dj("IBM", "89", "", "", ""), dj("GM", "30", "", "", "10")});
  rig.run_to_end();
  EXPECT_EQ(rig.price(1, 7), 8900);
  EXPECT_EQ(rig.volume(1, 7), 0);
  // IBM's blank volume counts as an error and not as an update, although its price is kept; GM is
  // the one update.
  EXPECT_TRUE(rig.sink.saw(">>> End Of File:  Updates = 1/2,  Errors = 1 "));
}

TEST(DowJonesDaily, HeaderLineWithBadFieldIsNeverAnError) {
  // The stock is called DOW so that the header's first word matches a symbol; the bad price beside
  // it must still raise no error.
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"DOW"}));
  rig.write_log({dj("DOW JONES", "x", "", "", "1")});
  rig.run_to_end();
  EXPECT_EQ(rig.state.table.counters.total_errors, 0);
  // rfind with position 0 looks only at the start of the string, so this says that the line does
  // not begin with "***".
  for (const auto& l : rig.sink.lines) EXPECT_NE(l.rfind("***", 0), 0u) << l;
}

TEST(DowJonesDaily, StepModePausesAtErrorsAndResumesAtTheNextLine) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"IBM", "GM"}));
  rig.settings.interactive = true;
  rig.settings.run_mode = RunMode::kStep;
  rig.write_log({dj("IBM", "8x", "", "", "1"), dj("GM", "30", "", "", "10")});
  EXPECT_EQ(rig.run(), ImportResult::kPaused);
  EXPECT_EQ(rig.sink.lines.back(), ">>> Non-Numeric Character In Input Field Value ");
  // The second run goes on with GM's line. Reading IBM's line again would raise the error count to
  // 2.
  EXPECT_EQ(rig.run(), ImportResult::kDone);
  EXPECT_EQ(rig.price(2, 7), 3000);
  EXPECT_TRUE(rig.sink.saw(">>> CLOSE=30.00 VOLUME=10 SYMBOL=GM      "));
  EXPECT_EQ(rig.state.table.counters.total_errors, 1);
}

TEST(DailyWindows, EveryWindowReadsTheLogAndTheLastStockGetsItsOwnWindow) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"AA", "BB", "CC"}), 2);
  rig.settings.interactive = true;
  rig.settings.run_mode = RunMode::kStep;
  rig.write_log({dj("CC", "3", "", "", "30"), dj("AA", "1", "", "", "10"), dj("BB", "2", "", "", "20")});
  EXPECT_EQ(rig.run(), ImportResult::kPaused);  // end of the first window
  EXPECT_EQ(rig.price(1, 7), 100);
  EXPECT_EQ(rig.price(2, 7), 200);
  EXPECT_EQ(rig.price(3, 7), 0);
  EXPECT_EQ(rig.settings.next_stock, 3);
  EXPECT_EQ(rig.run(), ImportResult::kDone);
  EXPECT_EQ(rig.price(3, 7), 300);
  EXPECT_EQ(rig.volume(3, 7), 30);
  EXPECT_GT(rig.settings.next_stock, 3);
  EXPECT_TRUE(rig.sink.saw(">>> End Of File:  Updates = 3/3,  Errors = 0 "));
}

TEST(DailyWindows, MissingCaptureLogIsReportedAndReadAsEmpty) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"IBM"}));
  // The update day gets a price beforehand, so the 0 expected below shows that the day is cleared
  // even when there is no log to fill it.
  rig.store.fetch(1).set_day(7, 5000, 9);
  rig.run_to_end();
  bool reported = false;
  for (const auto& l : rig.sink.lines) reported |= l.rfind("*** ", 0) == 0;
  EXPECT_TRUE(reported);
  EXPECT_EQ(rig.price(1, 7), 0);
  EXPECT_EQ(rig.settings.next_stock, 66);
}

// Prodigy daily: price 10 (31 without volume), volume 65.
TEST(ProdigyDaily, PricesFallbackAndShareVolumes) {
  ImportRig rig(UpdateMode::kProdigyDaily, stock_list({"IBM", "GM", "KO", "DD"}));
  rig.settings.share_volume = true;
  rig.write_log({
      "PRODIGY (R) interactive personal service", "-----------------------------------------",
      "St Quote list", Cols().at(0, "IBM").at(10, "89.50").at(65, "5000"),
      Cols().at(0, "GM").at(31, "30 1/4").at(65, "7000"), Cols().at(0, "KO").at(10, "70").at(65, "49"),
      Cols().at(0, "DD").at(10, "40").at(20, "01/16/92").at(65, "100"),  // the next day's
  });
  rig.run_to_end();
  EXPECT_EQ(rig.price(4, 7), 0) << "a quote dated the next day stored under the update day";
  EXPECT_EQ(rig.price(1, 7), 8950);
  EXPECT_EQ(rig.volume(1, 7), 50) << "5000 shares are 50 hundreds";
  EXPECT_EQ(rig.price(2, 7), 3025);
  EXPECT_EQ(rig.volume(2, 7), 0);
  EXPECT_EQ(rig.volume(3, 7), 0);
}

// CompuServe daily: an issue line names the stock, a dated line (or one
// with ":" from column 50) carries price 54 and volume 25.
TEST(CompuServeDaily, IssueLinesSelectTheStockOfTheFollowingPriceLines) {
  ImportRig rig(UpdateMode::kCompuServeDaily, stock_list({"IBM", "GM"}));
  rig.write_log({
      "Issue: IBM",
      Cols().at(0, "INTL BUS MACH 1/15").at(25, "12,000").at(54, "89 1/4"),
      "Issue: ZZZZ",
      Cols().at(0, "UNKNOWN       1/15").at(25, "1").at(54, "5"),
      "Issue: GM",
      Cols().at(0, "GENERAL MOTORS").at(25, "900").at(50, "Hi:").at(54, "0"),
      Cols().at(0, "GENERAL MOTORS").at(25, "900").at(50, "Hi:").at(54, "31"),
  });
  rig.store.fetch(1).set_day(6, 8800, 44);
  rig.store.fetch(2).set_day(6, 3000, 55);
  rig.run_to_end();
  EXPECT_EQ(rig.price(1, 7), 8925);
  EXPECT_EQ(rig.volume(1, 7), 12000);
  EXPECT_EQ(rig.store.record(1).name(), "INTL BUS MACH 1/15 ");
  // Price 0 is a day without trade: the previous day's close is carried.
  EXPECT_EQ(rig.price(2, 7), 3000);
  EXPECT_EQ(rig.volume(2, 7), 0) << "no shares traded that day";
}

TEST(CompuServeDaily, AnIssueLineWithoutSymbolEndsThePreviousIssue) {
  ImportRig rig(UpdateMode::kCompuServeDaily, stock_list({"GM"}));
  rig.write_log({
      "Issue: GM",
      "      Issue: (none)",  // its ":" lies past column 9
      Cols().at(0, "GENERAL MOTORS").at(25, "900").at(50, "Hi:").at(54, "31"),
  });
  rig.run_to_end();
  EXPECT_EQ(rig.price(1, 7), 0);
}

// GEnie daily: dated lines, symbol in column 0, price 61 (43, 52), volume 70.
TEST(GenieDaily, DatedLinesNotTradedAndLinesWithoutSymbol) {
  ImportRig rig(UpdateMode::kGenieDaily, stock_list({"IBM", "GM", "KO", "AA"}));
  rig.store.fetch(2).set_day(6, 0, 0);
  rig.store.fetch(2).set_day(5, 2900, 77);
  rig.write_log({
      Cols().at(0, "IBM").at(10, "01/15").at(43, "88").at(61, "89 1/2").at(70, "300"),
      Cols().at(0, "GM").at(10, "01/15").at(45, "NOT TRADED"),
      Cols().at(0, "KO").at(10, "01/16").at(61, "70").at(70, "1"),  // later day
      Cols().at(0, "AA").at(10, "01/14").at(61, "40").at(70, "1"),  // earlier day
      Cols().at(0, "AA").at(10, "01/16").at(61, "41").at(70, "1"),
      Cols().at(20, "01/15").at(52, "42").at(72, "2"),  // the last found stock
  });
  rig.run_to_end();
  EXPECT_EQ(rig.price(1, 7), 8950);
  EXPECT_EQ(rig.volume(1, 7), 300);
  EXPECT_EQ(rig.price(2, 7), 2900) << "not traded: the close of two days back";
  EXPECT_EQ(rig.volume(2, 7), 0) << "not traded: no volume of its own";
  EXPECT_EQ(rig.price(3, 7), 0);
  EXPECT_EQ(rig.price(4, 7), 4200);
  EXPECT_EQ(rig.volume(4, 7), 2);
}

TEST(GenieDaily, NotTradedFromColumn41To60) {
  // A stock that did not trade takes the close of the day before (2900).
  struct Case {
    int column;
    int32_t price;
  } cases[] = {{40, 0}, {41, 2900}, {60, 2900}};
  for (const Case& c : cases) {
    ImportRig rig(UpdateMode::kGenieDaily, stock_list({"GM"}));
    rig.store.fetch(1).set_day(6, 2900, 77);
    rig.write_log({Cols().at(0, "GM").at(10, "01/15").at(c.column, "NOT")});
    rig.run_to_end();
    EXPECT_EQ(rig.price(1, 7), c.price) << "NOT at column " << c.column;
  }
}

TEST(GenieDaily, ALineWithoutSymbolNeverReachesIntoTheLastWindow) {
  // Cache of 2: the second pass over the log holds CC alone. The first pass
  // ends having found BB; the line without a symbol opens the second pass
  // and belongs to no stock there. Fetching BB then would move the cache
  // window away from the stocks being updated.
  ImportRig rig(UpdateMode::kGenieDaily, {}, 2);
  // This store notes which stocks are fetched and takes the place of the rig's own, so the rig's
  // stock list can stay empty; the rig lends its settings, calendar, sink, state and log path.
  NotingStockRecords store(stock_list({"AA", "BB", "CC"}), 2);
  rig.settings.interactive = true;
  rig.settings.run_mode = RunMode::kStep;
  rig.write_log({
      Cols().at(20, "01/15").at(52, "42").at(72, "9"),
      Cols().at(0, "AA").at(10, "01/15").at(61, "10").at(70, "1"),
      Cols().at(0, "CC").at(10, "01/15").at(61, "30").at(70, "3"),
      Cols().at(0, "BB").at(10, "01/15").at(61, "20").at(70, "2"),
  });
  ImportContext ctx{rig.settings, rig.calendar, store, rig.sink, nullptr, rig.path};
  ASSERT_EQ(run_import(rig.state, ctx), ImportResult::kPaused);  // end of the first window
  // Fetches of AA and BB in the first window are legitimate and must not count in the check below.
  store.fetched.clear();
  // The guard ends the loop after 100 runs should the import never report kDone.
  for (int guard = 0; guard < 100 && run_import(rig.state, ctx) != ImportResult::kDone; ++guard) {
  }
  for (int stock : store.fetched) EXPECT_EQ(stock, 3);
  EXPECT_EQ(store.fetch(3).price_cents(7), 3000);
}

// Historical, Dow Jones layout: issue line, dated lines with price 30 (20,
// 10) and volume 41.
std::string hist_dj(const char* date, const char* price, const char* vol, int price_col = 30) {
  // price_col puts the price in one of the three columns the layout allows; empty strings leave
  // the fields blank.
  Cols c;
  c.at(0, date);
  if (*price) c.at(price_col, price);
  if (*vol) c.at(41, vol);
  return c;
}

TEST(DowJonesHistorical, DaysOfEachStockAcrossTheYearEnd) {
  ImportRig rig(UpdateMode::kHistorical, stock_list({"IBM", "GM", "KO"}));
  StockRecord& ko = rig.store.fetch(3);
  for (int d = 0; d < kTradingDays; ++d) ko.set_day(d, 1000, 1);
  rig.write_log({
      "Issue: GM",
      hist_dj("12/31/91", "30 1/2", "100"),
      hist_dj("01/03/92", "31", "200", 20),
      hist_dj("920106", "32", "300", 10),
      hist_dj("01/06/92", "99", "999"),  // second line for the day
      hist_dj("01/08/92", "", "", 30) + "   NOT TRADED",
      "Issue: NONE",
      hist_dj("01/09/92", "1", "1"),  // dropped: stock not found
      "Issue: KO",
      hist_dj("01/08/92", "11", "5"),
      hist_dj("01/13/92", "12", "6"),
      hist_dj("12/30/91", "13", "7"),
      "Issue: GM",  // GM again: one stock updated
      hist_dj("01/14/92", "33", "1"),
  });
  rig.run_to_end();
  EXPECT_EQ(rig.price(2, 256), 3050);
  EXPECT_EQ(rig.volume(2, 256), 100);
  EXPECT_EQ(rig.price(2, 259), 3100);
  EXPECT_EQ(rig.price(2, 0), 3200);
  EXPECT_EQ(rig.volume(2, 0), 300);
  EXPECT_EQ(rig.price(2, 1), 0) << "inside the filled range without a line";
  EXPECT_EQ(rig.price(2, 2), 3200) << "not traded takes the previous close";
  EXPECT_EQ(rig.volume(2, 2), 0);
  EXPECT_EQ(rig.price(2, 3), 0);
  // KO: filled from 12/30/91 (255) to 01/13/92 (5); outside keeps its data.
  EXPECT_EQ(rig.price(3, 254), 1000);
  EXPECT_EQ(rig.price(3, 255), 1300);
  EXPECT_EQ(rig.price(3, 256), 0);
  EXPECT_EQ(rig.price(3, 2), 1100);
  EXPECT_EQ(rig.price(3, 5), 1200);
  EXPECT_EQ(rig.price(3, 6), 1000);
  EXPECT_EQ(rig.price(2, 6), 3300);
  EXPECT_EQ(rig.state.table.counters.total_days, 8);
  EXPECT_TRUE(rig.sink.saw(">>> Stocks Updated     = 2/3   "));
  EXPECT_TRUE(rig.sink.saw(">>> DAY=003  VOLUME=0  CLOSE=0.00 "));
  EXPECT_EQ(rig.settings.run_mode, RunMode::kFinished);
}

// In trading year 2000 the 260 days reach back into 1999: "99" is the year
// before "00", not a year of another century.
TEST(DowJonesHistorical, DaysOfTheYearBeforeAcrossTheCenturyTurn) {
  // 2000: day 0 is Monday, January 3; day 180 is Monday, September 11;
  // 1999's trading year began on Monday, January 4.
  ImportRig rig(UpdateMode::kHistorical, stock_list({"IBM"}), 65,
                testing_support::calendar_state(0, 0, 0, 0, 180));
  rig.write_log({
      "Issue: IBM", hist_dj("09/14/99", "50", "1"),  // 1999 day 253 of the year: slot 181
      hist_dj("12/31/99", "51", "2"),                // slot 259
      hist_dj("01/03/00", "52", "3"),                // slot 0
  });
  rig.run_to_end();
  EXPECT_EQ(rig.price(1, 181), 5000);
  EXPECT_EQ(rig.price(1, 259), 5100);
  EXPECT_EQ(rig.price(1, 0), 5200);
  EXPECT_EQ(rig.state.table.counters.total_days, 3);
}

// A line in error stores nothing: the day it names keeps its close, even
// between the stock's first and last days; a day no line names is emptied.
TEST(DowJonesHistorical, LineInErrorKeepsTheDayItNames) {
  ImportRig rig(UpdateMode::kHistorical, stock_list({"IBM"}));
  StockRecord& ibm = rig.store.fetch(1);
  for (int d = 0; d < kTradingDays; ++d) ibm.set_day(d, 1000, 1);
  rig.write_log({
      "Issue: IBM", hist_dj("01/06/92", "31", "200"),  // day 0
      hist_dj("01/07/92", "30.00", ""),                // day 1: volume blank, error 1
      hist_dj("01/08/92", "3x", "300"),                // day 2: error 2
      hist_dj("01/10/92", "33", "400"),                // day 4; day 3 has no line
  });
  rig.run_to_end();
  EXPECT_EQ(rig.price(1, 0), 3100);
  EXPECT_EQ(rig.price(1, 1), 1000);
  EXPECT_EQ(rig.volume(1, 1), 1);
  EXPECT_EQ(rig.price(1, 2), 1000);
  EXPECT_EQ(rig.price(1, 3), 0);
  EXPECT_EQ(rig.price(1, 4), 3300);
  EXPECT_EQ(rig.state.table.counters.total_errors, 2);
}

TEST(DowJonesHistorical, StepModePausesAfterEachStock) {
  ImportRig rig(UpdateMode::kHistorical, stock_list({"IBM", "GM"}));
  rig.settings.interactive = true;
  rig.settings.run_mode = RunMode::kStep;
  rig.write_log({"Issue: IBM", hist_dj("01/14/92", "10", "1"), "Issue: GM", hist_dj("01/14/92", "20", "2")});
  EXPECT_EQ(rig.run(), ImportResult::kPaused);
  EXPECT_EQ(rig.price(1, 6), 1000);
  EXPECT_EQ(rig.price(2, 6), 0);
  EXPECT_EQ(rig.run(), ImportResult::kDone);
  EXPECT_EQ(rig.price(2, 6), 2000);
  EXPECT_EQ(rig.run(), ImportResult::kDone);
}

// CompuServe historical: short symbol lines, dated lines with volume 9 and
// price 48; an "H" field is a day without data.
TEST(CompuServeHistorical, ShortSymbolLinesAndHeldFields) {
  ImportRig rig(UpdateMode::kCompuServeHistorical, stock_list({"IBM", "GM"}));
  rig.settings.share_volume = true;
  rig.write_log({
      "STOCK 7IBM",
      Cols().at(0, "01/13/92").at(9, "150,000").at(48, "88.25"),
      Cols().at(0, "01/14/92").at(9, "1").at(48, "H"),
      Cols().at(0, "01/15/92").at(9, "250,000").at(48, "89"),
      Cols().at(4, "01/15/92").at(9, "1").at(48, "1"),  // date too far right
      "Issue: GM",
      Cols().at(0, "01/15/92").at(9, "x").at(48, "30"),
  });
  rig.run_to_end();
  EXPECT_EQ(rig.price(1, 5), 8825);
  EXPECT_EQ(rig.volume(1, 5), 1500);
  EXPECT_EQ(rig.price(1, 6), 0);
  EXPECT_EQ(rig.price(1, 7), 8900);
  EXPECT_EQ(rig.volume(1, 7), 2500);
  EXPECT_EQ(rig.price(2, 7), 0);
  EXPECT_TRUE(rig.sink.saw("*** Error 2 In Preceding Record "));
  EXPECT_TRUE(rig.sink.saw(">>> Total Errors       = 1   "));
}

}  // namespace
}  // namespace zeb
