// The import driven the way the run window drives it: button presses, the
// report area on a screen held in memory, and the log.
#include <gtest/gtest.h>

#include <array>

#include "support/capture_fixture.h"
#include "updater/run_window.h"

namespace zeb {
namespace {

using testing_support::Cols;
using testing_support::ImportRig;
using testing_support::stock_list;

// A blank screen of 25 rows by 80 columns. Text running past the right edge is cut, so a row keeps
// its width; row numbers are not checked and must lie in 0 to 24.
struct Screen {
  std::array<std::string, 25> rows;
  Screen() { rows.fill(std::string(80, ' ')); }
  void print(int row, int col, std::string_view text) {
    std::string& r = rows[static_cast<size_t>(row)];
    for (size_t i = 0; i < text.size() && col + i < r.size(); ++i) r[col + i] = text[i];
  }
  std::string at(int row, int col, size_t len) const {
    return rows[static_cast<size_t>(row)].substr(static_cast<size_t>(col), len);
  }
};

TEST(ImportThroughRunWindow, StepModeDailyWindowsLogAndScreen) {
  ImportRig rig(UpdateMode::kDowJonesDaily, stock_list({"AA", "BB", "CC"}), 2);
  rig.settings.interactive = true;
  rig.settings.run_mode = RunMode::kStep;
  // CC's quote stands before AA's, yet CC is priced only by the second press: one forward pass
  // that dropped it in the first window would leave it at 0.
  rig.write_log({
      "NEWS ALERT: markets open",
      Cols().at(0, "CC").at(48, "3 1/2").at(58, "30"),
      Cols().at(0, "AA").at(48, "1").at(58, "10"),
  });
  Screen screen;
  Log log;
  log.open_in_memory();
  auto printer = [&](int row, int col, std::string_view text, uint8_t) { screen.print(row, col, text); };
  // Evaluated at each call, since the rig is held by reference. With three stocks and a cache of
  // 2, starting at stock 1 gives 1 + 2 = 3, not above 3; starting at 3 gives 5, the last window.
  ReportArea area(printer, &log,
                  [&] { return rig.settings.next_stock + rig.store.cache_size() > rig.store.count(); });
  RunWindowSink sink(area, printer);
  // Declared outside the work function, so that successive presses share one state instead of each
  // starting with a new one.
  ImportState state;
  ImportContext ctx{rig.settings, rig.calendar, rig.store, sink, &log, rig.path};
  auto work = [&] { run_import(state, ctx); };
  auto press = [&](RunButton b) { return press_run_button(b, rig.settings, rig.store.count(), work, sink); };

  ASSERT_EQ(press(RunButton::kContinue), ButtonOutcome::kRan);  // first window
  EXPECT_EQ(rig.price(1, 7), 100);
  EXPECT_EQ(rig.price(3, 7), 0);
  // The count is 1 although the cache holds two stocks, because BB has no quote line.
  EXPECT_EQ(screen.at(19, 54, 22), "Stocks Updated   = 1  ");
  ASSERT_EQ(press(RunButton::kContinue), ButtonOutcome::kRan);  // last window
  EXPECT_EQ(rig.price(3, 7), 350);
  EXPECT_EQ(press(RunButton::kContinue), ButtonOutcome::kClose);

  const std::string& text = log.memory();
  EXPECT_NE(text.find(">>> CLOSE=1.00 VOLUME=10 SYMBOL=AA"), std::string::npos);
  EXPECT_NE(text.find(">>> CLOSE=3.50 VOLUME=30 SYMBOL=CC"), std::string::npos);
  // The price reader echoes each quote line it reads into the log.
  EXPECT_NE(text.find("\nCC      "), std::string::npos);
  // The news line is logged once: while the last window is read.
  size_t first = text.find("NEWS ALERT");
  // Without a match, first + 1 would wrap round to 0 and the search for a second copy would start
  // at the beginning.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("NEWS ALERT", first + 1), std::string::npos);
  EXPECT_LT(text.find(">>> CLOSE=1.00"), first);
}

TEST(ImportThroughRunWindow, NonStopHistoricalRunsToTheEndInOnePress) {
  ImportRig rig(UpdateMode::kHistorical, stock_list({"AA", "BB"}));
  rig.settings.interactive = true;
  rig.settings.run_mode = RunMode::kStep;
  // Both issues have a price at column 30, but the x at column 41 keeps BB's line from being
  // stored: its price stays 0, not 600.
  rig.write_log({"Issue: AA", Cols().at(0, "01/14/92").at(30, "5").at(41, "1"), "Issue: BB",
                 Cols().at(0, "01/14/92").at(30, "6").at(41, "x")});
  Screen screen;
  auto printer = [&](int row, int col, std::string_view text, uint8_t) { screen.print(row, col, text); };
  ReportArea area(printer, nullptr, [] { return true; });
  RunWindowSink sink(area, printer);
  ImportState state;
  ImportContext ctx{rig.settings, rig.calendar, rig.store, sink, nullptr, rig.path};
  auto work = [&] { run_import(state, ctx); };
  ASSERT_EQ(press_run_button(RunButton::kNonStop, rig.settings, 2, work, sink), ButtonOutcome::kRan);
  EXPECT_EQ(rig.settings.run_mode, RunMode::kFinished);
  EXPECT_EQ(rig.price(1, 6), 500);
  EXPECT_EQ(rig.price(2, 6), 0);
  // Compares the label alone, 18 characters up to the equals sign, and leaves the error count
  // unchecked.
  EXPECT_EQ(screen.at(22, 54, 18), "Total Errors     =");
  EXPECT_EQ(press_run_button(RunButton::kContinue, rig.settings, 2, work, sink), ButtonOutcome::kClose);
}

}  // namespace
}  // namespace zeb
