// A roll across the year end that moves the trading year's start one week
// later moves every stock's data five slots towards slot 0, exactly once,
// whichever way the programs get there: the updater run from cron and run
// by hand, the analyzer's date screen at start-up and later, stocks inside
// and outside the cache window, in conventional and expanded memory, stock
// files that carry the old year start (realigned when read) and files
// without a year line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analyzer/screen_runs.h"
#include "analyzer/screens/option_list.h"
#include "analyzer/shutdown.h"
#include "analyzer/startup.h"
#include "analyzer/startup_steps.h"
#include "core/market/cache_stock_records.h"
#include "core/market/stock_cache_files.h"
#include "core/screens/system_date_screen.h"
#include "core/screens/text_frame_screen.h"
#include "core/ui/kit.h"
#include "tests/support/year_end_fixture.h"
#include "updater/run_window.h"
#include "updater/startup.h"

namespace zeb {
namespace {

using testing_support::YearEndInstallation;
constexpr int kStocks = YearEndInstallation::kStocks;

// The calendar after the roll from trading day 259 of 1995.
void expect_rolled(const CalendarState& c) {
  EXPECT_EQ(c.year, 95);
  EXPECT_EQ(c.start_prev, 10);
  EXPECT_EQ(c.start_cur, 9);
  EXPECT_EQ(c.start_next, 8);
  EXPECT_EQ(c.current_day, YearEndInstallation::kNewDay);
}

// The updater program without a terminal, with `arguments` after --root;
// then every stock file as the next run reads it.
void run_updater_binary(const std::string& arguments, YearEndInstallation::NewDay new_day) {
  // Expanded memory with five stocks per window: stocks 6 to 8 lie outside
  // the first window.
  YearEndInstallation inst(5, true);
  const std::string program = std::string(ZEB_BINARY_DIR) + "/updater/updater";
  const std::string command = "TERM=dumb " + program + " --root '" + inst.root.string() + "' " + arguments +
                              " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments;
  const CalendarState after = inst.parameter_calendar();
  expect_rolled(after);
  for (int s = 1; s <= kStocks; ++s)
    YearEndInstallation::expect_moved_once(inst.read_back(s, after), s, new_day);
}

TEST(YearEndRoll, UpdaterFromCronMovesEveryStockOnceAndImportsTheNewDay) {
  run_updater_binary("'*\\ZEB2\\START.ZEB'", YearEndInstallation::NewDay::kImported);
}

TEST(YearEndRoll, UpdaterSetDateAcrossTheYearEndMovesEveryStockOnce) {
  // 1 January 1996 is passed over: it holds no data (not 2 January 1995's).
  run_updater_binary("--set-date 1996-01-01 '\\ZEB2\\START.ZEB'", YearEndInstallation::NewDay::kEmpty);
}

TEST(YearEndRoll, InteractiveUpdaterIncreaseDayAcrossTheYearEnd) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded memory" : "conventional memory");
    YearEndInstallation inst(5, expanded);
    UpdaterSession session;
    session.core.dos = DosFileSystem(inst.root);
    session.core.run.interactive = true;
    UpdaterEnvironment env;
    env.stock_files = updater_stock_files(make_installation_stock_files());
    ui::Kit kit(std::make_unique<ui::MemoryBackend>());
    for (int key : {ui::kKeyTab, ui::kKeyEnter,       // INCREASE DAY: Monday 1 January 1996
                    ui::kKeyShiftTab, ui::kKeyEnter,  // CONTINUE
                    ui::kKeyEnter,                    // DAILY DATA
                    ui::kKeyEnter,                    // DOW JONES
                    ui::kKeyTab, ui::kKeyEnter,       // NON-STOP
                    ui::kKeyEsc})
      kit.memory()->push_key(key);
    run_updater_startup(session, kit, env);
    ASSERT_FALSE(session.startup_failed()) << session.startup_failure.describe();
    run_update_window(session, kit);
    run_updater_shutdown(session, kit, env);
    const CalendarState after = inst.parameter_calendar();
    expect_rolled(after);
    for (int s = 1; s <= kStocks; ++s)
      YearEndInstallation::expect_moved_once(inst.read_back(s, after), s, true);
  }
}

// The analyzer over the installation, in the memory backend.
struct AnalyzerRun {
  explicit AnalyzerRun(const YearEndInstallation& inst) {
    session.core.dos = DosFileSystem(inst.root);
    session.core.run.interactive = true;
  }
  void start() {
    TextFrameScreen frame(kit, session);
    run_startup(session, frame, analyzer_startup_hooks(&kit));
  }
  // The date screen as the main screen's SYSTEM PARAMETERS enters it.
  SystemDateOutcome date_screen(std::vector<int> keys) {
    for (int key : keys) kit.memory()->push_key(key);
    CacheStockRecords stocks(session.core, session.cache);
    SystemDateContext date{session.core, session.screen, &kit, &stocks, &session.last_graph_day};
    return run_system_date_screen(date);
  }
  const StockRecord& stock(int s) {
    EXPECT_TRUE(session.cache.get_stock(session.core, s));
    EXPECT_EQ(session.cache.current_number(), s);
    return session.cache.current();
  }
  Session session;
  ui::Kit kit{std::make_unique<ui::MemoryBackend>()};
};

const std::vector<int> kIncreaseDay = {ui::kKeyTab, ui::kKeyEnter, ui::kKeyShiftTab, ui::kKeyEnter};

TEST(YearEndRoll, AnalyzerDateScreenAtStartUpThenAgain) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded memory" : "conventional memory");
    YearEndInstallation inst(5, expanded, true);
    AnalyzerRun run(inst);
    for (int key : kIncreaseDay) run.kit.memory()->push_key(key);
    run.start();
    ASSERT_FALSE(run.session.startup_failure.failed()) << run.session.startup_failure.describe();
    expect_rolled(run.session.core.calendar);
    EXPECT_EQ(run.session.core.calendar.week_shift, 5);
    // The first window was read after the roll: the files with the old year
    // line are realigned already, the others not yet.
    EXPECT_EQ(run.date_screen({}), SystemDateOutcome::kWeekShifted);
    EXPECT_EQ(run.session.core.calendar.week_shift, 0);
    for (int s : {7, 2, 8, 1, 3, 4, 5, 6}) YearEndInstallation::expect_moved_once(run.stock(s), s, false);
    for (int s = 1; s <= kStocks; ++s)
      YearEndInstallation::expect_moved_once(inst.read_back(s, run.session.core.calendar), s, false);
  }
}

TEST(YearEndRoll, AnalyzerEndingWithTheWeekShiftPendingFinishesIt) {
  for (bool at_start_up : {true, false}) {
    SCOPED_TRACE(at_start_up ? "roll at start-up" : "roll from the main screen");
    YearEndInstallation inst(5, true, at_start_up);
    AnalyzerRun run(inst);
    if (at_start_up) {
      for (int key : kIncreaseDay) run.kit.memory()->push_key(key);
    }
    run.start();
    ASSERT_FALSE(run.session.startup_failure.failed()) << run.session.startup_failure.describe();
    if (!at_start_up) {
      EXPECT_EQ(run.date_screen(kIncreaseDay), SystemDateOutcome::kShown);
    }
    run.stock(7);
    TextFrameScreen frame(run.kit, run.session);
    run_shutdown(run.session, frame, nullptr, analyzer_shutdown_hooks());
    const CalendarState after = inst.parameter_calendar();
    expect_rolled(after);
    for (int s = 1; s <= kStocks; ++s)
      YearEndInstallation::expect_moved_once(inst.read_back(s, after), s, false);
  }
}

TEST(YearEndRoll, AnalyzerLaterDateScreenWhateverWasReadBetween) {
  // Stocks fetched between the roll and the week shift: none (the first
  // window stays as read before the roll), one outside the first window,
  // then the first window read again after the roll.
  const std::vector<std::vector<int>> between = {{}, {7}, {7, 1}};
  for (bool expanded : {false, true}) {
    for (const auto& fetched : between) {
      SCOPED_TRACE(std::string(expanded ? "expanded" : "conventional") + ", " +
                   std::to_string(fetched.size()) + " fetched between");
      YearEndInstallation inst(5, expanded);
      AnalyzerRun run(inst);
      run.start();
      ASSERT_FALSE(run.session.startup_failure.failed()) << run.session.startup_failure.describe();
      EXPECT_EQ(run.date_screen(kIncreaseDay), SystemDateOutcome::kShown);
      expect_rolled(run.session.core.calendar);
      for (int s : fetched) run.stock(s);
      EXPECT_EQ(run.date_screen({}), SystemDateOutcome::kWeekShifted);
      for (int s = kStocks; s >= 1; --s) YearEndInstallation::expect_moved_once(run.stock(s), s, false);
      for (int s = 1; s <= kStocks; ++s)
        YearEndInstallation::expect_moved_once(inst.read_back(s, run.session.core.calendar), s, false);
    }
  }
}

// SYSTEM PARAMETERS from the main screen's option list, after a roll that
// moved the year start: the week shift walks every stock, and the stock the
// user was at is current again afterwards; leaving its historical data
// screen without an edit writes nothing (the shift wrote every file).
TEST(YearEndRoll, AfterTheDateScreensWeekShiftTheCurrentStockStaysAndIsNotWrittenAgain) {
  YearEndInstallation inst(5, true, true);
  AnalyzerRun run(inst);
  for (int key : kIncreaseDay) run.kit.memory()->push_key(key);
  run.start();
  ASSERT_FALSE(run.session.startup_failure.failed()) << run.session.startup_failure.describe();
  ASSERT_EQ(run.session.core.calendar.week_shift, 5);
  run.stock(7);                   // in the last cache window: the shift ends with it loaded
  run.session.current_stock = 7;  // the user is at it
  run_option(run.kit, run.session, MainOption::kSystemParameters);
  EXPECT_EQ(run.session.core.calendar.week_shift, 0);
  EXPECT_EQ(run.session.current_stock, 7);
  EXPECT_EQ(run.session.cache.current_number(), 7);
  EXPECT_EQ(run.session.cache.current().symbol_trimmed(), YearEndInstallation::symbol(7));
  // A write replaces the file by a new one (rename): its inode tells.
  const std::string file = (inst.root / "ZEB2" / "DATA" / (YearEndInstallation::symbol(7) + ".DAT")).string();
  struct stat before, after;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  run_option(run.kit, run.session, MainOption::kHistoricalData);  // closed at once, as Esc
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
  YearEndInstallation::expect_moved_once(inst.read_back(7, run.session.core.calendar), 7, false);
}

}  // namespace
}  // namespace zeb
