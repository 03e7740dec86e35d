// The updater from start-up to shutdown over a small installation in a
// temporary drive root, with the stock files in memory and the screen in
// memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/files/colour_file.h"
#include "core/files/parameter_file.h"
#include "core/market/stock_cache_files.h"
#include "core/market/stock_cache_startup.h"
#include "core/ui/kit.h"
#include "support/fake_stock_files.h"
#include "tests/support/temp_dir.h"
#include "updater/run_window.h"
#include "updater/startup.h"

namespace zeb {
namespace {

// Keeps the screen as it was at the last pause (a failure message shows then).
class PauseShotBackend : public ui::MemoryBackend {
 public:
  void pause(int ms) override {
    shot = screen();
    MemoryBackend::pause(ms);
  }
  ui::CellGrid shot{25, 80};
};

class UpdaterFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::unique_test_path("updater");
    std::filesystem::remove_all(root);
    for (const char* d : {"ZEB2/ASP", "ZEB2/DATA", "PCPLUS", "DATA"})
      std::filesystem::create_directories(root / d);
    put("ZEB2/START.ZEB", "#05=\\ZEB2\\LOG.ZEB\r\n#14=\\PCPLUS\\PCPLUS.LOG\r\n");
    CalendarState c;
    c.current_day = 10;
    Parameters p;
    p.data_source = 1;
    put("ZEB2/PARMS.ZEB", dos(format_parameter_file(c, p)));
    ColourTable colours;
    reset_colour_table(colours);
    put("ZEB2/C01.ZEB", dos(format_colour_file(colours)));
    put("PCPLUS/PCPLUS.LOG", "");  // a daily run without the user reads it
    files = std::make_shared<testing::FakeStockFiles>();
    files->add("IBM");
    files->add("GE");
    files->add("T");
    session.core.dos = DosFileSystem(root);
    env.stock_files = files;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  static std::string dos(std::string text) {
    std::string out;
    for (char ch : text) {
      if (ch == '\n') out += '\r';
      out += ch;
    }
    return out;
  }
  void put(const std::string& rel, std::string_view bytes) {
    std::ofstream(root / rel, std::ios::binary) << bytes;
  }
  std::string get(const std::string& rel) {
    std::string s;
    read_file(root / rel, s);
    return s;
  }
  // A Dow Jones daily quote line: symbol, close at column 48, volume at 58.
  static std::string quote(std::string symbol, std::string close, std::string volume) {
    std::string line = symbol;
    line.resize(48, ' ');
    line += close;
    line.resize(58, ' ');
    return line + volume + "\r\n";
  }
  void run(bool interactive) {
    session.core.run.interactive = interactive;
    run_updater_startup(session, kit, env);
    if (!session.startup_failed() && !session.cancelled()) run_update_window(session, kit);
    run_updater_shutdown(session, kit, env);
  }
  ui::MemoryBackend& input() { return *kit.memory(); }

  std::filesystem::path root;
  std::shared_ptr<testing::FakeStockFiles> files;
  UpdaterEnvironment env;
  UpdaterSession session;
  ui::Kit kit{std::make_unique<ui::MemoryBackend>()};
};

TEST_F(UpdaterFlowTest, NonInteractiveDailyUpdateOfTheNextDay) {
  put("PCPLUS/PCPLUS.LOG", "Enter Query\r\n" + quote("IBM", "107.50", "1234") +
                               quote("GE", "154 3/4", "5,678") + "DOW JONES NEWS/RETRIEVAL\r\n");
  run(false);
  ASSERT_FALSE(session.startup_failed()) << session.startup_failure.describe();
  EXPECT_EQ(session.core.calendar.current_day, 11);
  EXPECT_EQ(files->files["IBM"].price_cents(11), 10750);
  EXPECT_EQ(files->files["IBM"].volume(11), 1234);
  EXPECT_EQ(files->files["GE"].price_cents(11), 15475);
  EXPECT_EQ(files->files["GE"].volume(11), 5678);

  CalendarState written;
  Parameters params;
  apply_parameter_file(dos_text_from_bytes(get("ZEB2/PARMS.ZEB")), written, params);
  EXPECT_EQ(written.current_day, 11);

  std::string log = get("ZEB2/LOG.ZEB");
  EXPECT_EQ(log.rfind("\r\nZEB : Start Version 1.2\r\nStart List     = \\ZEB2\\START.ZEB", 0), 0u) << log;
  EXPECT_NE(log.find("\r\n>>> ZEB Automated Stock File Update"), std::string::npos);
  EXPECT_NE(log.find("\r\n>>> Update Day  = 92.012"), std::string::npos);
  EXPECT_NE(log.find("\r\n>>> Data Source = DOW JONES NEWS RETRIEVAL "), std::string::npos);
  EXPECT_EQ(log.find("Memory Unused"), std::string::npos);
  EXPECT_EQ(log.find("???"), std::string::npos);
  EXPECT_EQ(log.find("ZEB : End"), std::string::npos);
}

TEST_F(UpdaterFlowTest, NoColorShowsTheMonochromeAttributes) {
  put("PCPLUS/PCPLUS.LOG", "");
  ::setenv("NO_COLOR", "1", 1);
  run(false);
  ::unsetenv("NO_COLOR");
  ASSERT_FALSE(session.startup_failed()) << session.startup_failure.describe();
  EXPECT_TRUE(kit.monochrome());
  EXPECT_EQ(session.screen.attributes.label, 7);
  EXPECT_EQ(session.screen.attributes.header, 7);
  EXPECT_EQ(session.core.run.display_type, 9);  // the display itself stays as it was
}

TEST_F(UpdaterFlowTest, StartUpFailuresEndTheRunNamingTheFile) {
  struct Case {
    const char* remove;
    const char* reason;
  } cases[] = {{"ZEB2/START.ZEB", "start list"},
               {"ZEB2/PARMS.ZEB", "parameter file"},
               {"ZEB2/C01.ZEB", "colour file"}};
  for (const auto& c : cases) {
    SetUp();
    std::filesystem::remove(root / c.remove);
    UpdaterSession s;
    s.core.dos = DosFileSystem(root);
    s.core.run.interactive = false;
    auto backend = std::make_unique<PauseShotBackend>();
    PauseShotBackend& shown = *backend;
    ui::Kit k(std::move(backend));
    run_updater_startup(s, k, env);
    EXPECT_TRUE(s.startup_failed()) << c.remove;
    EXPECT_NE(s.startup_failure.describe().find(c.reason), std::string::npos) << s.startup_failure.describe();
    EXPECT_NE(shown.shot.row_text(13).find("**** OPEN FAILED FOR FILE ====>"), std::string::npos)
        << shown.shot.row_text(13);
    run_updater_shutdown(s, k, env);
  }
}

// A start list whose stock-list entry is empty names no file: the run fails
// as with a missing stock list, and the day it moved on to is not kept.
TEST_F(UpdaterFlowTest, EmptyStockListEntryFailsLikeAMissingFile) {
  put("ZEB2/START.ZEB", "#01=\r\n#05=\\ZEB2\\LOG.ZEB\r\n#14=\\PCPLUS\\PCPLUS.LOG\r\n");
  put("PCPLUS/PCPLUS.LOG", quote("IBM", "107.50", "1234"));
  env.stock_files = updater_stock_files(make_installation_stock_files());
  const std::string before = get("ZEB2/PARMS.ZEB");
  run(false);
  ASSERT_TRUE(session.startup_failed());
  EXPECT_EQ(session.startup_failure.kind, StartupFailure::Kind::kOpen);
  EXPECT_EQ(session.startup_failure.file, SystemFile::kStockList);
  EXPECT_NE(session.startup_failure.cause.message().find("not a regular file"), std::string::npos)
      << session.startup_failure.cause.message();
  EXPECT_EQ(get("ZEB2/PARMS.ZEB"), before);
}

TEST_F(UpdaterFlowTest, MissingStockListEndsTheStartUp) {
  files->list_missing = true;
  session.core.run.interactive = false;
  run_updater_startup(session, kit, env);
  EXPECT_TRUE(session.startup_failed());
  EXPECT_NE(session.startup_failure.describe().find("stock list"), std::string::npos);
}

TEST_F(UpdaterFlowTest, InteractiveScriptGenerationSkipsTheDataSource) {
  put("ZEB2/ASP/DJNR1.ASP", "proc main\r\n");
  put("ZEB2/ASP/DJNR2.ASP", "   transmit \"$$S1,$$S2^M\"\r\n");
  put("ZEB2/ASP/DJNR3.ASP", "endproc\r\n");
  input().push_key(ui::kKeyEnter);  // system date: CONTINUE
  for (int i = 0; i < 3; ++i) input().push_key(ui::kKeyDown);
  input().push_key(ui::kKeyEnter);  // GENERATE SCRIPT
  input().push_key(ui::kKeyEnter);  // CONTINUE: the whole script
  input().push_key(ui::kKeyEnter);  // CONTINUE again: the window closes
  run(true);
  ASSERT_FALSE(session.startup_failed()) << session.startup_failure.describe();
  EXPECT_EQ(session.settings.mode, UpdateMode::kScript);
  EXPECT_TRUE(input().script_empty());
  EXPECT_EQ(get("ZEB2/ASP/DJNR.ASP"),
            "proc main\r\n   transmit \"IBM,GE^M\"\r\n   transmit \"T,T^M\"\r\nendproc\r\n");
  EXPECT_NE(input().screen().row_text(0).find("ZEB SCRIPT GENERATION"), std::string::npos);
  // Nothing changed the day or the data source: the parameter file stays.
  EXPECT_FALSE(session.core.params.changed);
  std::string log = get("ZEB2/LOG.ZEB");
  EXPECT_NE(log.find("\r\n>>> ZEB Script File Generation"), std::string::npos);
  EXPECT_NE(log.find("Memory Unused"), std::string::npos);
  EXPECT_NE(log.find("ZEB : End"), std::string::npos);
}

TEST_F(UpdaterFlowTest, InteractiveDataSourceChoiceIsKeptForTheNextRun) {
  put("PCPLUS/PCPLUS.LOG", "");
  input().push_key(ui::kKeyEnter);  // system date: CONTINUE
  input().push_key(ui::kKeyEnter);  // DAILY DATA
  input().push_key(ui::kKeyDown);
  input().push_key(ui::kKeyDown);
  input().push_key(ui::kKeyDown);
  input().push_key(ui::kKeyEnter);  // PRODIGY
  input().push_key(ui::kKeyTab);
  input().push_key(ui::kKeyTab);
  input().push_key(ui::kKeyEnter);  // EXIT
  run(true);
  EXPECT_EQ(session.settings.mode, UpdateMode::kProdigyDaily);
  EXPECT_TRUE(session.settings.share_volume);
  CalendarState c;
  Parameters p;
  apply_parameter_file(dos_text_from_bytes(get("ZEB2/PARMS.ZEB")), c, p);
  EXPECT_EQ(p.data_source, 4);
  EXPECT_EQ(c.current_day, 10);
}

TEST_F(UpdaterFlowTest, EscInASelectionWindowEndsTheRunWithoutWork) {
  struct Case {
    std::vector<int> keys;
  } cases[] = {{{ui::kKeyEnter, ui::kKeyEsc}}, {{ui::kKeyEnter, ui::kKeyEnter, ui::kKeyDown, ui::kKeyEsc}}};
  for (const auto& c : cases) {
    UpdaterSession s;
    s.core.dos = DosFileSystem(root);
    ui::Kit k(std::make_unique<ui::MemoryBackend>());
    for (int key : c.keys) k.memory()->push_key(key);
    run_updater_startup(s, k, env);
    EXPECT_TRUE(s.cancelled());
    EXPECT_FALSE(s.startup_failed());
    EXPECT_EQ(s.core.params.data_source, 1);
    EXPECT_TRUE(k.memory()->script_empty());
    run_updater_shutdown(s, k, env);
  }
}

// A day moved on in the system date screen is not kept when a selection
// window is then left with Esc: the run did nothing, and the next run must
// find the day it would have updated.
TEST_F(UpdaterFlowTest, EscInASelectionWindowLeavesTheParameterFileAsFound) {
  const std::string before = get("ZEB2/PARMS.ZEB");
  const std::vector<int> keys[] = {
      {ui::kKeyTab, ui::kKeyEnter, ui::kKeyEsc, ui::kKeyEsc},  // INCREASE DAY, close, Esc in TIME FRAME
      {ui::kKeyTab, ui::kKeyEnter, ui::kKeyEsc, ui::kKeyEnter, ui::kKeyDown,
       ui::kKeyEsc},  // ... in FILE TYPE
  };
  for (const auto& c : keys) {
    UpdaterSession s;
    s.core.dos = DosFileSystem(root);
    ui::Kit k(std::make_unique<ui::MemoryBackend>());
    for (int key : c) k.memory()->push_key(key);
    run_updater_startup(s, k, env);
    run_updater_shutdown(s, k, env);
    EXPECT_TRUE(s.cancelled());
    EXPECT_EQ(s.core.calendar.current_day, 11);  // the screen did move the day
    EXPECT_EQ(get("ZEB2/PARMS.ZEB"), before);
  }
}

TEST_F(UpdaterFlowTest, InteractiveDailyUpdateRunsFromTheContinueButton) {
  put("PCPLUS/PCPLUS.LOG", quote("T", "22.76", "47,711"));
  input().push_key(ui::kKeyEnter);  // system date: CONTINUE
  input().push_key(ui::kKeyEnter);  // DAILY DATA
  input().push_key(ui::kKeyEnter);  // DOW JONES
  input().push_key(ui::kKeyEnter);  // CONTINUE: the one cache window
  input().push_key(ui::kKeyEnter);  // CONTINUE once the work is done closes
  input().push_key(ui::kKeyEsc);    // never reached
  run(true);
  EXPECT_FALSE(input().script_empty());
  EXPECT_EQ(files->files["T"].price_cents(10), 2276);
  const ui::CellGrid screen = input().screen();
  // The report area inside the window's frame: header lines from row 1.
  EXPECT_EQ(screen.text_at(2, 2, 35), ">>> ZEB Automated Stock File Update");
  EXPECT_EQ(screen.text_at(4, 2, 24), ">>> Update Day  = 92.011");
  std::string all;
  for (int r = 2; r <= 17; ++r) all += screen.row_text(r) + "\n";
  EXPECT_NE(all.find(">>> CLOSE=22.76 VOLUME=47711 SYMBOL=T      "), std::string::npos) << all;
  EXPECT_NE(all.find("??? Press CONTINUE, NON-STOP, or EXIT Button"), std::string::npos) << all;
  EXPECT_NE(all.find("- - - - -"), std::string::npos);
  EXPECT_NE(screen.row_text(21).find("  CONTINUE  "), std::string::npos);
}

TEST_F(UpdaterFlowTest, RollThatMovesTheYearStartShiftsEveryStockAfterStartUp) {
  // Friday 29 December 1995, the last trading day of 1995: the next day
  // moves 1995's start one week later.
  CalendarState c{95, 3, 2, 1, 0, 0, 1, 259, 0};
  put("ZEB2/PARMS.ZEB", dos(format_parameter_file(c, Parameters())));
  put("PCPLUS/PCPLUS.LOG", "");
  StockRecord r;
  for (int d = 0; d < kTradingDays; ++d) r.set_day(d, 1000 + d, d);
  files->files["GE"] = r;
  run(false);
  ASSERT_FALSE(session.startup_failed()) << session.startup_failure.describe();
  EXPECT_EQ(session.core.calendar.current_day, 255);
  EXPECT_EQ(session.core.calendar.week_shift, 0);
  const StockRecord& written = files->files["GE"];
  EXPECT_EQ(written.price_cents(0), 1005);
  EXPECT_EQ(written.price_cents(254), 1259);
  EXPECT_EQ(written.price_cents(259), 1004);
}

TEST(UpdaterStockFiles, OwnFileWithoutTheYearLine) {
  EXPECT_EQ(without_year_line("A$ IBM\n"
                              "B!!\n"
                              "C| \n"
                              "G!!\n"),
            "A$ IBM\nB!!\nG!!\n");
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Record slots for fewer than the 65 stocks of the cache: a cache of 26 still
// runs; room for fewer than 26 ends the start-up.
TEST_F(UpdaterFlowTest, ShortMemoryCutsTheCacheOrEndsTheStartUp) {
  struct Case {
    const char* slots;
    bool fails;
    int cache_size;
  } cases[] = {{"100", false, 65}, {"40", false, 26}, {"10", true, 0}};
  for (const auto& c : cases) {
    SetUp();
    ::setenv(kRecordSlotsVariable, c.slots, 1);
    UpdaterSession s;
    s.core.dos = DosFileSystem(root);
    s.core.run.interactive = false;
    auto backend = std::make_unique<PauseShotBackend>();
    PauseShotBackend& shown = *backend;
    ui::Kit k(std::move(backend));
    run_updater_startup(s, k, env);
    ::unsetenv(kRecordSlotsVariable);
    EXPECT_EQ(s.startup_failed(), c.fails) << c.slots;
    if (c.fails) {
      EXPECT_NE(shown.shot.row_text(13).find("**** MEMORY ALLOCATION FAILED"), std::string::npos)
          << shown.shot.row_text(13);
      EXPECT_NE(shown.shot.row_text(12).find("     ALLOCATING MEMORY     "), std::string::npos)
          << shown.shot.row_text(12);
    } else {
      EXPECT_EQ(s.core.run.cache_size, c.cache_size) << c.slots;
      EXPECT_EQ(s.cache.size(), c.cache_size) << c.slots;
    }
    run_updater_shutdown(s, k, env);
  }
}

// A cron run that could not start did no update: the next run must update
// the same day again, so the day it moved on to is not written.
TEST_F(UpdaterFlowTest, FailedRunWithoutTheUserKeepsTheDay) {
  files->list_missing = true;
  run(false);
  ASSERT_TRUE(session.startup_failed());
  CalendarState written;
  Parameters params;
  apply_parameter_file(dos_text_from_bytes(get("ZEB2/PARMS.ZEB")), written, params);
  EXPECT_EQ(written.current_day, 10);
}

}  // namespace
}  // namespace zeb
