// The updater program run the way cron runs it: "updater *START_LIST" with
// no terminal on standard input and output, over a fresh copy of the sample
// installation.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/files/parameter_file.h"
#include "core/files/start_list.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "core/market/stock_cache_files.h"
#include "core/screens/screen_state.h"
#include "core/screens/system_date_screen.h"
#include "updater/script_generator.h"
#include "updater/startup.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class UpdaterBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(::testing::TempDir()) / ("updater_batch_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::copy(fs::path(ZEB_SOURCE_DIR) / "sample", root, fs::copy_options::recursive);
    std::string tool = (fs::path(ZEB_BINARY_DIR) / "tools" / "make_sample").string();
    ASSERT_EQ(std::system((tool + " " + root.string() + " >/dev/null").c_str()), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    if (fs::exists(root / "ZEB2" / "PARMS.ZEB"))
      (void)std::system(("chattr -i '" + (root / "ZEB2" / "PARMS.ZEB").string() + "' 2>/dev/null").c_str());
    fs::remove_all(root, ignored);
  }
  // Runs the updater without a terminal; the exit status.
  int run_updater(const std::string& start_list) { return run_updater(std::vector<std::string>{start_list}); }
  int run_updater(const std::vector<std::string>& args) {
    std::string program = (fs::path(ZEB_BINARY_DIR) / "updater" / "updater").string();
    std::string command = "TERM=dumb " + program + " --root '" + root.string() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " </dev/null >'" + (root / "stdout").string() + "' 2>'" + (root / "stderr").string() + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string file(const fs::path& p) {
    std::string s;
    read_file(p, s);
    return s;
  }
  // The installation as a later run reads it.
  void read_installation(CoreState& core, StockCache& cache) {
    core.dos = DosFileSystem(root);
    ASSERT_TRUE(read_start_list(core));
    ASSERT_TRUE(read_parameter_file(core));
    set_up_calendar(core.calendar);
    cache.use_conventional(65, 260);
    cache.set_files(make_installation_stock_files());
    ASSERT_TRUE(cache.reload(core, 1));
  }
  fs::path root;
};

TEST_F(UpdaterBatchTest, DailyUpdateOfTheSampleFromCron) {
  ASSERT_EQ(run_updater("*\\ZEB2\\START.ZEB"), 0) << file(root / "stderr");
  EXPECT_EQ(file(root / "stdout"), "");
  EXPECT_EQ(file(root / "stderr"), "");

  CoreState core;
  StockCache cache;
  read_installation(core, cache);
  EXPECT_EQ(core.calendar.current_day, 181);  // Tuesday, 12 September 2000
  struct Case {
    const char* symbol;
    int cents;
    int volume;
  } cases[] = {{"AA", 2977, 83937}, {"IBM", 12438, 64329}, {"DIS", 3836, -1}};
  for (const auto& c : cases) {
    int n = 0;
    for (int i = 1; i <= cache.stock_count(); ++i) {
      cache.get_stock(core, i);
      if (cache.current().symbol_trimmed() == c.symbol) n = i;
    }
    ASSERT_GT(n, 0) << c.symbol;
    cache.get_stock(core, n);
    EXPECT_EQ(cache.current().price_cents(181), c.cents) << c.symbol;
    if (c.volume >= 0) {
      EXPECT_EQ(cache.current().volume(181), c.volume) << c.symbol;
    }
    // The day before keeps its close.
    EXPECT_GT(cache.current().price_cents(180), 0) << c.symbol;
  }
  std::string log = file(root / "ZEB2" / "LOG.ZEB");
  EXPECT_NE(log.find(">>> Update Day  = 0.182"), std::string::npos) << log;
  EXPECT_NE(log.find(">>> End Of File:  Updates = 30/30,  Errors = 0"), std::string::npos) << log;
}

// A stock file that cannot be written does not stop the update, but the
// run must not report success: cron sees exit 1 and the reason, and the
// totals count every file that failed (here a directory in the file's
// place, which can be neither read nor written: one failure each).
TEST_F(UpdaterBatchTest, StockFilesThatCannotBeWrittenEndWithStatusOneAndTrueTotals) {
  struct Case {
    int blocked;  // the first n stocks of the sample's list (AA, ... IBM is 17th)
    const char* stderr_line;
    const char* totals;
  } cases[] = {
      {1, "updater: 1 stock file could not be written or read; the log names them\n",
       ">>> End Of File:  Updates = 29/30,  Errors = 1"},
      {30, "updater: 30 stock files could not be written or read; the log names them\n",
       ">>> End Of File:  Updates = 0/30,  Errors = 30"},
  };
  std::string list;
  ASSERT_TRUE(read_dos_text(root / "ZEB2" / "STOCKS.LST", list));
  std::vector<std::string> symbols;
  for (const StockListEntry& e : parse_stock_list(list, StockFileFormat::kOwn)) symbols.push_back(e.symbol);
  ASSERT_EQ(symbols.size(), 30u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    SetUp();
    for (int i = 0; i < c.blocked; ++i) {
      fs::remove(root / "ZEB2" / "DATA" / (symbols[static_cast<size_t>(i)] + ".DAT"));
      fs::create_directory(root / "ZEB2" / "DATA" / (symbols[static_cast<size_t>(i)] + ".DAT"));
    }
    EXPECT_EQ(run_updater("*\\ZEB2\\START.ZEB"), 1);
    EXPECT_EQ(file(root / "stderr"), c.stderr_line);
    const std::string log = file(root / "ZEB2" / "LOG.ZEB");
    EXPECT_NE(log.find("*** Write Failed For Stock File : "), std::string::npos) << log;
    EXPECT_NE(log.find("Open failed for file \\ZEB2\\DATA\\" + symbols[0] + ".DAT"), std::string::npos)
        << log;
    EXPECT_NE(log.find(c.totals), std::string::npos) << log;
    if (c.blocked == 1) {
      // The other stocks are updated all the same.
      CoreState core;
      StockCache cache;
      read_installation(core, cache);
      EXPECT_EQ(core.calendar.current_day, 181);
      cache.get_stock(core, 2);
      EXPECT_GT(cache.current().price_cents(181), 0);
    }
  }
}

// A cron run whose capture log cannot be read did no update: it says so on
// standard error and exits 1, writes no stock file and keeps the date, so
// that the next run updates the same day.
TEST_F(UpdaterBatchTest, ARunWithoutItsCaptureLogChangesNothing) {
  fs::remove(root / "PCPLUS" / "PCPLUS.LOG");
  const std::string parameters = file(root / "ZEB2" / "PARMS.ZEB");
  const std::string ibm = file(root / "ZEB2" / "DATA" / "IBM.DAT");
  EXPECT_EQ(run_updater("*\\ZEB2\\START.ZEB"), 1);
  const std::string err = file(root / "stderr");
  EXPECT_NE(err.find("capture log \"\\PCPLUS\\PCPLUS.LOG\""), std::string::npos) << err;
  EXPECT_NE(err.find("PCPLUS.LOG: no such file"), std::string::npos) << err;
  EXPECT_EQ(file(root / "ZEB2" / "PARMS.ZEB"), parameters);
  EXPECT_EQ(file(root / "ZEB2" / "DATA" / "IBM.DAT"), ibm);
  EXPECT_NE(file(root / "ZEB2" / "LOG.ZEB").find("*** Quote File Could Not Be Opened"), std::string::npos);
}

// Lines in error are reported in the log only; a run without the user must
// not pass for one that stored every quote.
TEST_F(UpdaterBatchTest, CaptureLinesInErrorEndWithStatusOne) {
  ASSERT_TRUE(write_file_atomic(root / "PCPLUS" / "PCPLUS.LOG",
                                "AA        09/12/00    31.66    31.97    29.33   29.77     83,937\r\n"
                                "AXP       09/12/00    61.21    61.52    60.34   60.7x     65,874\r\n"));
  EXPECT_EQ(run_updater("*\\ZEB2\\START.ZEB"), 1);
  EXPECT_EQ(file(root / "stderr"),
            "updater: 1 line of the capture log \"\\PCPLUS\\PCPLUS.LOG\" in error (the log has a "
            "\"*** Error\" line after each): its stock lacks that day's close or volume\n");
  EXPECT_NE(file(root / "ZEB2" / "LOG.ZEB").find("*** Error 2 In Preceding Record"), std::string::npos);
  CoreState core;
  StockCache cache;
  read_installation(core, cache);
  EXPECT_EQ(core.calendar.current_day, 181);
  cache.get_stock(core, 1);
  EXPECT_EQ(cache.current().price_cents(181), 2977);
}

// The same capture log a second night (the communications program fetched
// nothing new): no line is the new day's, and the day becomes a day without
// data, as on a market holiday. The run must say so, not pass for an update.
// It ends with status 1: cron must hear that no stock was updated.
TEST_F(UpdaterBatchTest, ACaptureLogWithoutAQuoteOfTheDayIsReported) {
  ASSERT_EQ(run_updater("*\\ZEB2\\START.ZEB"), 0) << file(root / "stderr");
  EXPECT_EQ(run_updater("*\\ZEB2\\START.ZEB"), 1);
  EXPECT_EQ(file(root / "stderr"),
            "updater: no line of the capture log \"\\PCPLUS\\PCPLUS.LOG\" is a quote of 09/13/00: "
            "every stock has no data that day (right for a market holiday; an old capture log "
            "needs --set-date 2000-09-12 and this run again once the new log is there)\n");
  CoreState core;
  StockCache cache;
  read_installation(core, cache);
  EXPECT_EQ(core.calendar.current_day, 182);
  cache.get_stock(core, 17);  // IBM
  EXPECT_EQ(cache.current().price_cents(181), 12438);
  EXPECT_EQ(cache.current().price_cents(182), 0);
  EXPECT_NE(file(root / "ZEB2" / "LOG.ZEB").find(">>> End Of File:  Updates = 0/30,  Errors = 0"),
            std::string::npos);
  cache.get_stock(core, 1);
  EXPECT_EQ(cache.current().price_cents(182), 0);
  EXPECT_EQ(cache.current().price_cents(181), 2977);
}

// The updater writes own stock files only: on MetaStock's files a daily
// update stores nothing, and must not pass for one that did.
TEST_F(UpdaterBatchTest, AnUpdateOnAnotherProgramsStockFilesSaysNoQuoteWasStored) {
  fs::copy(fs::path(ZEB_TEST_DATA) / "metastock", root / "METASTK", fs::copy_options::recursive);
  ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "METASTK.LST", "Aspire Mining Lt AKM            7  12\r\n"));
  ASSERT_EQ(run_updater(std::vector<std::string>{"--set-date", "2011-12-29", "\\ZEB2\\METASTK.ZEB"}), 0)
      << file(root / "stderr");
  ASSERT_TRUE(write_file_atomic(root / "PCPLUS" / "PCPLUS.LOG",
                                "AKM       12/30/11    1.00     1.00     1.00    1.23     5,000\r\n"));
  const std::string data = file(root / "METASTK" / "F12.DAT");
  EXPECT_EQ(run_updater("*\\ZEB2\\METASTK.ZEB"), 2);
  EXPECT_EQ(file(root / "stderr"),
            "updater: the stock files of this installation are another program's (start-list key 20 is "
            "not R) and are never written: no quote of the capture log was stored; the system date moved "
            "all the same\n");
  EXPECT_EQ(file(root / "METASTK" / "F12.DAT"), data);
  const std::string log = file(root / "ZEB2" / "LOG.ZEB");
  EXPECT_NE(log.find("*** Stock Files Are Read Only (Key 20 Is Not R): No Quote Stored"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Updates = 1/1"), std::string::npos) << log;
}

// The day a run moves on to lives only in the parameter file: a run that
// cannot write it has not moved the day and must not say it did.
TEST_F(UpdaterBatchTest, AParameterFileThatCannotBeWrittenEndsWithStatusOne) {
  const fs::path parameters = root / "ZEB2" / "PARMS.ZEB";
  const std::string immutable = "chattr +i '" + parameters.string() + "' 2>/dev/null";
  if (std::system(immutable.c_str()) != 0) GTEST_SKIP() << "chattr +i is not allowed here";
  const std::string before = file(parameters);
  // (The daily run first: the date move leaves its record of the moved
  // stock files for the next start, which cannot write the parameter file
  // either.)
  for (const char* run : {"*\\ZEB2\\START.ZEB", "--set-date=2000-09-15"}) {
    SCOPED_TRACE(run);
    EXPECT_EQ(run_updater(run), 1);
    const std::string err = file(root / "stderr");
    EXPECT_NE(err.find("PARMS.ZEB: the parameter file could not be written"), std::string::npos) << err;
    EXPECT_EQ(file(root / "stdout").find("System date"), std::string::npos);
    EXPECT_NE(file(root / "ZEB2" / "LOG.ZEB").find("Parms File write failed"), std::string::npos);
    EXPECT_EQ(file(parameters), before);
  }
  (void)std::system(("chattr -i '" + parameters.string() + "'").c_str());
}

TEST_F(UpdaterBatchTest, FailedStartUpExitsNonZeroWithTheReason) {
  EXPECT_NE(run_updater("*\\ZEB2\\NOSUCH.ZEB"), 0);
  EXPECT_NE(file(root / "stderr").find("cannot open the start list \"\\ZEB2\\NOSUCH.ZEB\""),
            std::string::npos)
      << file(root / "stderr");
}

TEST_F(UpdaterBatchTest, BareStarRunsTheDefaultStartList) {
  EXPECT_EQ(run_updater("*"), 0) << file(root / "stderr");
  std::string log;
  ASSERT_TRUE(read_dos_text(root / "ZEB2" / "LOG.ZEB", log));
  EXPECT_NE(log.find("Start List     = \\ZEB2\\START.ZEB"), std::string::npos) << log;
}

TEST_F(UpdaterBatchTest, SampleTemplatesMakeTheQuoteScript) {
  CoreState core;
  StockCache cache;
  read_installation(core, cache);
  ScriptSymbols symbols;
  symbols.stock_count = cache.stock_count();
  symbols.symbol_field = [&](int n) {
    cache.get_stock(core, n);
    return cache.current().symbol();
  };
  struct Sink : ReportSink {
    void report(std::string_view) override {}
    void overprint(std::string_view) override {}
    void status(int, std::string_view) override {}
  } sink;
  UpdateSettings settings;
  generate_script(script_files(core), symbols, settings, sink);
  std::string script = dos_text_from_bytes(file(root / "ZEB2" / "ASP" / "DJNR.ASP"));
  EXPECT_EQ(script.rfind("; DJNR1.ASP", 0), 0u);
  EXPECT_NE(script.find("   transmit \"AA AXP T^M\"\n"), std::string::npos) << script;
  EXPECT_EQ(script.find("$$S"), std::string::npos);
  EXPECT_EQ(script.substr(script.size() - 8), "endproc\n");
  // The last block names the last three stocks; the tail follows it.
  EXPECT_NE(script.find("   transmit \"UTX WMT DIS^M\"\n   waitfor \"ENTER QUERY\"\n   transmit \"DISC^M\""),
            std::string::npos);
}

// "updater --set-date" from the sample's 11 September 2000 to a Saturday
// in January 2001, over the year end that moves 2000's start one week
// later, against the same number of single steps on a second copy: each
// step the date screen's advance, followed by its week shift (every stock
// shifted, stored and written through the updater's stock files) when the
// step called for one. Parameter file and stock days come out the same,
// except that the days the jump passed over hold no data (the single steps
// leave the previous year's days in those slots until an update writes
// them).
TEST_F(UpdaterBatchTest, SetDateKeepsEveryDayUnderItsDateAndEmptiesTheDaysPassedOver) {
  const fs::path jumped = root;
  root = root.string() + "_steps";
  fs::remove_all(root);
  fs::copy(jumped, root, fs::copy_options::recursive);
  const fs::path stepped = root;
  root = jumped;

  ASSERT_EQ(run_updater("--set-date=2001-01-20"), 0) << file(root / "stderr");
  const std::string report = file(root / "stdout");
  EXPECT_EQ(file(root / "stderr"), "");
  const std::string prefix = "System date = 01/19/2001 = DAY 010 of trading year 2001 (";
  ASSERT_EQ(report.rfind(prefix, 0), 0u) << report;
  const int steps = std::atoi(report.c_str() + prefix.size());
  // 11 September 2000 to 19 January 2001: 94 weekdays.
  EXPECT_EQ(steps, 94);
  // The 94 oldest days, 14 September 1999 to 21 January 2000, leave the
  // year; three of them (25 November, 24 December, 17 January) are market
  // holidays without data.
  EXPECT_EQ(report.substr(report.find(')')),
            ")\nWeek shift: every stock's data moved 5 slots towards slot 0\n"
            "Stock files: 30 rewritten, every stored day kept under its date; the 94 trading days "
            "passed over hold no data; 91 older trading days left the trading year\n");
  EXPECT_NE(file(root / "ZEB2" / "LOG.ZEB").find("\r\n>>> " + prefix), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "ZEB2" / "PARMS.MOV"));

  CoreState core;
  core.run.interactive = false;
  StockCache cache;
  core.dos = DosFileSystem(stepped);
  ASSERT_TRUE(read_start_list(core));
  ASSERT_TRUE(read_parameter_file(core));
  set_up_calendar(core.calendar);
  cache.use_conventional(65, 260);
  cache.set_files(updater_stock_files(make_installation_stock_files()));
  ASSERT_TRUE(cache.reload(core, 1));
  ScreenState screen;
  CacheStockRecords stocks(core, cache);
  int shifts = 0;
  for (int i = 0; i < steps; ++i) {
    SystemDateContext date{core, screen, nullptr, &stocks, nullptr};
    ASSERT_EQ(run_system_date_screen(date), SystemDateOutcome::kAdvanced);
    if (core.calendar.week_shift > 0) {
      ASSERT_EQ(run_system_date_screen(date), SystemDateOutcome::kWeekShifted);
      ++shifts;
    }
  }
  EXPECT_EQ(shifts, 1);
  ASSERT_TRUE(write_parameter_file(core));
  // The same calendar and settings (the stock-file counter counts reads).
  CalendarState jumped_calendar, stepped_calendar;
  Parameters jumped_params, stepped_params;
  apply_parameter_file(dos_text_from_bytes(file(jumped / "ZEB2" / "PARMS.ZEB")), jumped_calendar,
                       jumped_params);
  apply_parameter_file(dos_text_from_bytes(file(stepped / "ZEB2" / "PARMS.ZEB")), stepped_calendar,
                       stepped_params);
  EXPECT_EQ(jumped_calendar, stepped_calendar);
  EXPECT_EQ(jumped_params.data_source, stepped_params.data_source);

  CoreState later;
  StockCache reread;
  read_installation(later, reread);
  EXPECT_EQ(later.calendar.year, 1);
  // 2000's start moved a week later: 2001 begins on Monday 8 January.
  EXPECT_EQ(later.calendar.current_day, 9);
  // The slots of the days passed over: the 94 up to the new current day.
  std::vector<bool> passed(kTradingDays, false);
  for (int i = 0; i < steps; ++i) passed[static_cast<size_t>((9 - i + kTradingDays) % kTradingDays)] = true;
  for (int n = 1; n <= 30; ++n) {
    ASSERT_TRUE(reread.get_stock(later, n));
    ASSERT_TRUE(cache.get_stock(core, n));
    const StockRecord& j = reread.current();
    const StockRecord& t = cache.current();
    for (int d = 0; d < kTradingDays; ++d) {
      if (passed[static_cast<size_t>(d)]) {
        ASSERT_EQ(j.price_cents(d), 0) << n << " slot " << d;
        ASSERT_EQ(j.volume(d), 0) << n << " slot " << d;
      } else {
        ASSERT_EQ(j.price_cents(d), t.price_cents(d)) << n << " slot " << d;
        ASSERT_EQ(j.volume(d), t.volume(d)) << n << " slot " << d;
      }
    }
  }
  fs::remove_all(stepped);
}

// A date so far on that none of the stored days stays in the trading year,
// and any date back over stored days, is refused without --force: nothing
// changes, standard error says how many days of how many stocks would be
// lost. With --force the move is made and the lost days are gone.
TEST_F(UpdaterBatchTest, SetDateThatWouldDropStoredDaysIsRefusedUnlessForced) {
  const std::string parameters = file(root / "ZEB2" / "PARMS.ZEB");
  const std::string ibm = file(root / "ZEB2" / "DATA" / "IBM.DAT");
  struct Case {
    const char* date;
    const char* message;
  } cases[] = {
      // 14 September 1999 to 11 September 2000: 260 trading days less the
      // eight market holidays, which hold no data.
      {"--set-date=2002-01-19",
       "would lose 252 trading days of stored data (09/14/1999 to 09/11/2000) of "
       "30 stocks, every day they hold; nothing was changed"},
      // Back to Friday 8 September: Monday 11 September would be dropped.
      {"--set-date=2000-09-10",
       "would lose 1 trading day of stored data (09/11/2000 to 09/11/2000) of 30 "
       "stocks; nothing was changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(run_updater(c.date), 1);
    EXPECT_NE(file(root / "stderr").find(c.message), std::string::npos) << file(root / "stderr");
    EXPECT_EQ(file(root / "stdout"), "");
    EXPECT_EQ(file(root / "ZEB2" / "PARMS.ZEB"), parameters);
    EXPECT_EQ(file(root / "ZEB2" / "DATA" / "IBM.DAT"), ibm);
  }
  // Forced back to Friday 8 September: the days up to it keep their dates,
  // Monday 11 September is gone, and the slots after it are the previous
  // year's again (empty: the days before 14 September 1999 were never stored).
  CoreState before;
  StockCache old;
  read_installation(before, old);
  ASSERT_TRUE(old.get_stock(before, 1));
  const StockRecord was = old.current();
  ASSERT_EQ(run_updater(std::vector<std::string>{"--set-date=2000-09-10", "--force"}), 0)
      << file(root / "stderr");
  EXPECT_NE(file(root / "stdout").find("1 trading day after the new date dropped (--force)"),
            std::string::npos)
      << file(root / "stdout");
  CoreState after;
  StockCache now;
  read_installation(after, now);
  // Trading day 180 was Monday 11 September; it becomes 1999's day 180,
  // which was never stored.
  EXPECT_EQ(after.calendar.current_day, 179);
  ASSERT_TRUE(now.get_stock(after, 1));
  for (int d = 0; d <= 179; ++d) ASSERT_EQ(now.current().price_cents(d), was.price_cents(d)) << d;
  EXPECT_EQ(now.current().price_cents(180), 0);
  for (int d = 181; d < kTradingDays; ++d) ASSERT_EQ(now.current().price_cents(d), was.price_cents(d)) << d;
}

TEST_F(UpdaterBatchTest, SetDateRefusesABadDateAndChangesNothing) {
  const std::string parameters = file(root / "ZEB2" / "PARMS.ZEB");
  for (const char* bad : {"--set-date=2011-02-30", "--set-date=2040-01-01", "--set-date"}) {
    EXPECT_EQ(run_updater(bad), 2) << bad;
    EXPECT_NE(file(root / "stderr").find("usage: updater"), std::string::npos) << bad;
  }
  EXPECT_EQ(file(root / "ZEB2" / "PARMS.ZEB"), parameters);
}

}  // namespace
}  // namespace zeb
