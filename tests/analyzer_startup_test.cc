// The analyzer's start-up and shutdown frame on a small installation, with
// a screen that records what it is asked to show.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/options.h"
#include "analyzer/shutdown.h"
#include "analyzer/startup.h"
#include "analyzer/startup_steps.h"
#include "core/base/atomic_file.h"
#include "core/base/stop_signal.h"
#include "core/files/start_list_argument.h"
#include "tests/support/recording_screen.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// A path as the log shows it: blank-padded to 30 characters.
std::string pad(std::string path) {
  // Cuts as well as pads: a path over 30 characters loses its end, and an empty one becomes 30
  // blanks.
  path.resize(30, ' ');
  return path;
}

using testing::RecordingScreen;

// Each test gets a small installation on disk, a session whose DOS paths resolve inside it, and a
// screen that keeps what it was shown as "row,column:text". Tests with a table of cases call SetUp
// and TearDown themselves for each case, and replace the session and screen too, since SetUp
// renews only the files.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::fresh_temp_dir("startup");
    fs::create_directories(root_ / "ZEB2" / "DATA");
    // The 20 set here is what tests look for in max_tables as proof that the start list was read.
    put("START.ZEB", "Sample start list\r\n#01=\\ZEB2\\STOCKS.LST\r\n#26=20\r\n");
    put("PARMS.ZEB", "x|'&$  \r\ny!7  ! \r\n");
    // Values are stored as the character 32 above them: the quote character is 39, so this line
    // gives 7, the colour the good start expects in maps[0][3].
    put("C01.ZEB", "a" + std::string(80, '\'') + "\r\n");
    // This reaches only the session that exists now. A test that makes a new session after SetUp
    // must point it at root_ again, or its DOS paths would not lead to this installation.
    session_->core.dos = DosFileSystem(root_);
  }
  // Removing a path that is already gone does nothing, so the framework's own call after a test
  // that has torn down its last case has no effect.
  void TearDown() override { fs::remove_all(root_); }
  void put(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(write_file_atomic(root_ / "ZEB2" / name, bytes));
  }
  std::string log_text() {
    std::string bytes;
    read_file(root_ / "ZEB2" / "LOG.ZEB", bytes);
    return bytes;
  }
  // Shutdown runs even when start-up has failed, as the log's closing lines come from it. Tests
  // that change state between the two, or that answer the save questions, call both functions
  // themselves.
  void run(const StartupHooks& hooks = {}) {
    run_startup(*session_, screen_, hooks);
    run_shutdown(*session_, screen_, nullptr, {});
  }

  fs::path root_;
  std::unique_ptr<Session> session_ = std::make_unique<Session>();
  RecordingScreen screen_;
};

// A leading star makes the run non-interactive and is dropped from the path; a star alone keeps
// the default path. A DOS path is cut so that the whole argument, star included, fits 30
// characters: each "\A23456789" part takes 10, so three parts fit without a star, while with one
// only 29 characters of path remain and the final 9 is lost.
TEST_F(StartupTest, CommandLineArgument) {
  struct Case {
    const char* arg;
    const char* path;
    bool interactive;
  } cases[] = {
      {"\\ZEB2\\OTHER.ZEB", "\\ZEB2\\OTHER.ZEB", true},
      {"*\\ZEB2\\START.ZEB", "\\ZEB2\\START.ZEB", false},
      {"*", "\\ZEB2\\START.ZEB", false},
      {"\\A23456789\\B23456789\\C23456789\\D", "\\A23456789\\B23456789\\C23456789", true},
      {"*\\A23456789\\B23456789\\C23456789", "\\A23456789\\B23456789\\C2345678", false},
      // A path in the host's own form is kept whole, however long.
      {"/home/user/installations/zeb2/START.ZEB", "/home/user/installations/zeb2/START.ZEB", true},
      {"*./installations/zeb2-sample/START.ZEB", "./installations/zeb2-sample/START.ZEB", false},
  };
  for (const Case& c : cases) {
    CoreState state;
    apply_start_list_argument(state, c.arg);
    EXPECT_EQ(state.files[SystemFile::kStartList], c.path) << c.arg;
    EXPECT_EQ(state.run.interactive, c.interactive) << c.arg;
  }
  CoreState none;
  EXPECT_EQ(none.files[SystemFile::kStartList], "\\ZEB2\\START.ZEB");
}

TEST_F(StartupTest, LongHostPathStartListIsReadAndLogged) {
  const std::string host = (root_ / "ZEB2" / "START.ZEB").string();
  // With 30 characters or fewer the test would pass even if host paths were cut like DOS ones.
  ASSERT_GT(host.size(), 30u);
  apply_start_list_argument(session_->core, "*" + host);
  run();
  EXPECT_EQ(session_->startup_status, 0);
  EXPECT_EQ(session_->core.run.max_tables, 20);
  // The line break straight after the path shows that nothing was cut from it or padded onto it.
  EXPECT_NE(log_text().find("\r\nStart List     = " + host + "\r\n"), std::string::npos) << log_text();
}

TEST_F(StartupTest, MissingLongHostPathStartListIsNamedWhole) {
  const std::string host = (root_ / "ZEB2" / "NO-SUCH-START-LIST.ZEB").string();
  ASSERT_GT(host.size(), 30u);
  apply_start_list_argument(session_->core, host);
  run();
  EXPECT_EQ(session_->startup_status, Session::kStartupFailed);
  // The failure text starts at column 2 and is 31 characters long, so it ends at column 32; after
  // one blank the file name follows at column 34.
  EXPECT_TRUE(screen_.shows("2,34:" + host));
}

// The display overrides just the question whether it switches modes. The whole list of pauses is
// compared, so start-up must wait exactly once, for the settling time.
TEST_F(StartupTest, GraphicsTryWaitsForADisplayThatSwitchesItsMode) {
  struct SwitchingDisplay : gfx::Presenter {
    bool switches_mode() const override { return true; }
  };
  session_->graphics.presenter = std::make_unique<SwitchingDisplay>();
  run();
  EXPECT_EQ(session_->startup_status, 0);
  EXPECT_EQ(screen_.pauses, std::vector<int>({kGraphicsSettleMs}));
}

TEST_F(StartupTest, GoodStartShowsEachStepAndLogsInteractiveLines) {
  bool tables_read = false, cache_loaded = false, index_done = false;
  StartupHooks hooks;
  // The hooks stand in for the steps that read the tables, the stock cache and the index average,
  // so none of those files has to exist here. Each flag proves that its step was reached.
  hooks.read_tables = [&](Session&) {
    tables_read = true;
    return StartupFailure::none();
  };
  hooks.load_stock_cache = [&](Session&, FrameScreen&) {
    cache_loaded = true;
    return StartupFailure::none();
  };
  hooks.load_index_average = [&](Session& s, FrameScreen&) {
    index_done = true;
    // The progress event goes out through the session, and start-up must have connected it to the
    // screen by now: the last status text expected below comes from it.
    s.core.show_progress({ProgressEvent::Kind::kIndexStock, 1, "IBM"});
    return StartupFailure::none();
  };
  // Noted before the run so that the log's memory lines show 250000; without a note they show
  // 300000, as in the non-interactive test.
  session_->core.memory.note(250000);
  run(hooks);
  EXPECT_EQ(session_->startup_status, 0);
  EXPECT_TRUE(tables_read && cache_loaded && index_done);
  const std::vector<std::string> statuses = {
      "1,7:READING START LIST         ", "1,7:OPENING LOG FILE           ",
      "1,7:READING PARAMETER FILE     ", "1,7:READING COLOR FILE         ",
      "1,7:READING FUNCTION FILE      ", "1,7:STOCK INDEX CALCULATION  : "};
  // Counts how many expected texts have been met in order, passing over all other events. If the
  // colour text came before the parameter text, it would be skipped while the parameter text is
  // awaited, and the count would stop at 3 instead of 6.
  size_t at = 0;
  for (const std::string& e : screen_.events)
    if (at < statuses.size() && e == statuses[at]) ++at;
  EXPECT_EQ(at, statuses.size()) << "status texts out of order";
  // The graphics try waits for nothing: no presenter switches a mode.
  EXPECT_TRUE(screen_.pauses.empty());
  EXPECT_FALSE(screen_.window_open);
  EXPECT_TRUE(session_->core.startup_finished);
  EXPECT_EQ(session_->screen.screen_number, ScreenNumber::kMain);
  EXPECT_EQ(session_->current_stock, 1);
  EXPECT_EQ(session_->core.run.max_tables, 20);
  EXPECT_EQ(session_->core.colours.maps[0][3], 7);
  // Days count from 0 in memory but from 1 in the log, which therefore shows 124 below.
  EXPECT_EQ(session_->core.calendar.current_day, 123);
  // Leap flags from the full years 1991, 1992, 1993.
  EXPECT_EQ(session_->core.calendar.leap_cur, 1);
  EXPECT_EQ(session_->core.calendar.leap_next, 0);
  // The log is compared whole, so an added, missing or reordered line fails. The start list's path
  // stands unpadded, unlike the other paths, and the last two lines are written by shutdown.
  EXPECT_EQ(log_text(),
            "\r\nStart ZEB/2 Version 1.3"
            "\r\nStart List     = \\ZEB2\\START.ZEB"
            "\r\nMemory Unused  = 250000"
            "\r\nParms File     = " +
                pad("\\ZEB2\\PARMS.ZEB") + "\r\nTable File     = " + pad("\\ZEB2\\TABLE.ZEB") +
                "\r\nStock List     = " + pad("\\ZEB2\\STOCKS.LST") + "\r\nData Directory = " +
                pad("\\ZEB2\\DATA\\") + "\r\nNote Directory = " + pad("\\ZEB2\\NOTES\\") +
                "\r\nEarnings File  = " + pad("\\ZEB2\\EPS.ZEB") + "\r\nHelp Messages  = " +
                pad("\\ZEB2\\ZEBHELP.MSG") + "\r\nHelp Index     = " + pad("\\ZEB2\\ZEBHELP.NDX") +
                "\r\nYear/Day       = 92/124  (7,6,4)"
                "\r\nMaximum Tables = 20"
                "\r\nMaximum Columns= 10"
                "\r\nStock Cache    = 52"
                "\r\nMemory Unused  = 250000"
                "\r\nMemory Unused  = 250000 \r\nZEB : End");
}

// A graphics output asked for that could not be had (a window without a
// display) is told in the start-up window as a failure is, and logged.
TEST_F(StartupTest, GraphicsOutputThatCannotBeHadIsTold) {
  session_->graphics.presenter = gfx::make_headless_presenter("NO DISPLAY FOR A WINDOW (DISPLAY IS NOT SET)");
  run();
  EXPECT_EQ(session_->startup_status, 0);
  // The line is 60 characters long and is shown padded with 4 blanks to 64, while the log has it
  // without them. A reason that made the line longer than 64 would make the unsigned subtraction
  // below wrap round.
  const std::string line = "**** NO GRAPHS: NO DISPLAY FOR A WINDOW (DISPLAY IS NOT SET)";
  EXPECT_TRUE(screen_.shows("2,2:" + line + std::string(64 - line.size(), ' ')));
  EXPECT_EQ(screen_.pauses, std::vector<int>({kFailurePauseMs}));
  EXPECT_NE(log_text().find("\r\n" + line + "\r\n"), std::string::npos) << log_text();
  // Graphs turned off on purpose say nothing at start-up.
  SetUp();
  // The presenter with its message belongs to the old session, so a new one is needed to start
  // without it.
  session_ = std::make_unique<Session>();
  session_->core.dos = DosFileSystem(root_);
  screen_ = RecordingScreen();
  run();
  EXPECT_TRUE(screen_.pauses.empty());
}

TEST_F(StartupTest, NonInteractiveRunLogsTheShortBlock) {
  // The star makes the run non-interactive, and its log leaves out the table file, the notes, the
  // earnings and help files, the year and day, and the table and column limits.
  apply_start_list_argument(session_->core, "*\\ZEB2\\START.ZEB");
  run();
  EXPECT_EQ(session_->startup_status, 0);
  EXPECT_EQ(log_text(),
            "\r\nStart ZEB/2 Version 1.3"
            "\r\nStart List     = \\ZEB2\\START.ZEB"
            "\r\nMemory Unused  = 300000"
            "\r\nParms File     = " +
                pad("\\ZEB2\\PARMS.ZEB") + "\r\nStock List     = " + pad("\\ZEB2\\STOCKS.LST") +
                "\r\nData Directory = " + pad("\\ZEB2\\DATA\\") +
                "\r\nStock Cache    = 52"
                "\r\nMemory Unused  = 300000"
                "\r\nMemory Unused  = 300000 \r\nZEB : End");
}

// The first four cases fail because a file is really absent; the table file and the stock list
// fail through their hooks, which return the failure themselves. In the palette case the start
// list asks for C03.ZEB, which SetUp does not write.
TEST_F(StartupTest, EachMissingFileIsFailureANamingIt) {
  struct Case {
    const char* name;
    const char* start_list;  // replaces START.ZEB
    const char* removed;     // file removed from the installation
    bool table_fails;
    bool stock_list_fails;
    const char* named;
  } cases[] = {
      {"start list", nullptr, "START.ZEB", false, false, "\\ZEB2\\START.ZEB"},
      {"parameter file", nullptr, "PARMS.ZEB", false, false, "\\ZEB2\\PARMS.ZEB"},
      {"colour file", nullptr, "C01.ZEB", false, false, "\\ZEB2\\C01.ZEB"},
      {"palette colour file", "#22=V\r\n#23=6\r\n", nullptr, false, false, "\\ZEB2\\C03.ZEB"},
      {"table file", nullptr, nullptr, true, false, "\\ZEB2\\TABLE.ZEB"},
      {"stock list", nullptr, nullptr, false, true, "\\ZEB2\\STOCKS.LST"},
  };
  for (const Case& c : cases) {
    // Puts back the file the previous case removed and the start list it replaced.
    SetUp();
    if (c.start_list) put("START.ZEB", std::string("#01=\\ZEB2\\STOCKS.LST\r\n") + c.start_list);
    if (c.removed) fs::remove(root_ / "ZEB2" / c.removed);
    bool cache_loaded = false;
    StartupHooks hooks;
    hooks.read_tables = [&](Session& s) {
      return c.table_fails ? StartupFailure::open(s.core, SystemFile::kTables) : StartupFailure::none();
    };
    hooks.load_stock_cache = [&](Session&, FrameScreen&) {
      cache_loaded = true;
      return StartupFailure::none();
    };
    hooks.load_index_average = [&](Session& s, FrameScreen&) {
      return c.stock_list_fails ? StartupFailure::open(s.core, SystemFile::kStockList)
                                : StartupFailure::none();
    };
    session_ = std::make_unique<Session>();
    session_->core.dos = DosFileSystem(root_);
    screen_ = RecordingScreen();
    run(hooks);
    std::string padded = c.named;
    padded.resize(30, ' ');
    EXPECT_EQ(session_->startup_status, Session::kStartupFailed) << c.name;
    EXPECT_TRUE(screen_.shows("2,2:**** OPEN FAILED FOR FILE ====>")) << c.name;
    EXPECT_TRUE(screen_.shows("2,34:" + padded)) << c.name;
    EXPECT_EQ(screen_.pauses, std::vector<int>({kFailurePauseMs})) << c.name;
    EXPECT_TRUE(session_->core.startup_finished) << c.name;
    EXPECT_EQ(session_->screen.screen_number, ScreenNumber::kMain) << c.name;
    EXPECT_FALSE(screen_.window_open) << c.name;
    // Shows that a failure stops the steps after it: the cache is loaded after the tables and
    // before the index average, so it is reached only when the stock list is what fails.
    EXPECT_EQ(cache_loaded, c.stock_list_fails) << c.name;
    EXPECT_FALSE(screen_.shows("hide")) << c.name << ": graphics started after a failure";
    TearDown();
  }
}

// An empty stock-list entry names no file: start-up fails as it does for a
// missing stock list, naming the entry (blank) and, on standard error, the
// host path tried.
TEST_F(StartupTest, EmptyStockListEntryFailsLikeAMissingFile) {
  put("START.ZEB", "#01=\r\n");
  // The real hooks read the table file before they need the stock list. Without this empty file
  // start-up would stop there and name TABLE.ZEB instead.
  put("TABLE.ZEB", "");
  run(analyzer_startup_hooks());
  EXPECT_EQ(session_->startup_status, Session::kStartupFailed);
  EXPECT_TRUE(screen_.shows("2,2:**** OPEN FAILED FOR FILE ====>"));
  EXPECT_TRUE(screen_.shows("2,34:" + pad("")));
  EXPECT_EQ(session_->startup_failure.file, SystemFile::kStockList);
  EXPECT_NE(session_->startup_failure.cause.message().find("not a regular file"), std::string::npos)
      << session_->startup_failure.cause.message();
}

TEST_F(StartupTest, MemoryFailureShowsBothLines) {
  StartupHooks hooks;
  // A memory failure names no file, so the screen shows its own two lines and no path.
  hooks.load_stock_cache = [](Session&, FrameScreen&) { return StartupFailure::memory(); };
  run(hooks);
  EXPECT_EQ(session_->startup_status, Session::kStartupFailed);
  EXPECT_TRUE(screen_.shows("2,2:**** MEMORY ALLOCATION FAILED"));
  EXPECT_TRUE(screen_.shows("1,2:     ALLOCATING MEMORY     "));
  EXPECT_EQ(screen_.pauses, std::vector<int>({kFailurePauseMs}));
  // The log was opened before the failure and is still ended properly.
  EXPECT_NE(log_text().find("\r\nZEB : End"), std::string::npos);
}

TEST_F(StartupTest, MonochromePaletteAndDisplayGeometry) {
  struct Case {
    const char* start_list;
    bool monochrome;
    bool hot_key;
    int width_class;
    int height_unit;
    gfx::Driver driver;
  } cases[] = {
      // F5 is bound in every run: the colour settings under palette
      // programming, else the note that says why there are none.
      {"", false, true, 1, 37, gfx::Driver::kVga},
      {"#22=C\r\n", false, true, 1, 14, gfx::Driver::kCga},
      {"#22=E\r\n#23=0\r\n", true, true, 1, 26, gfx::Driver::kEgaMono},
      {"#22=H\r\n", false, true, 2, 26, gfx::Driver::kHercules},
      {"#22=V\r\n#23=6\r\n", false, true, 1, 37, gfx::Driver::kVga},
  };
  for (const Case& c : cases) {
    SetUp();
    // Replaces the whole start list, so the first case runs on the built-in defaults and the
    // others change just the display settings.
    put("START.ZEB", c.start_list);
    // Needed by the case with #23=6, which reads this colour file; an empty one is enough for
    // start-up to succeed.
    put("C03.ZEB", "");
    session_ = std::make_unique<Session>();
    session_->core.dos = DosFileSystem(root_);
    screen_ = RecordingScreen();
    StartupHooks hooks;
    hooks.colour_screen = [](Session&) {};
    // Shutdown is left out because the checks look at the state start-up leaves behind.
    run_startup(*session_, screen_, hooks);
    EXPECT_EQ(session_->startup_status, 0) << c.start_list;
    EXPECT_EQ(screen_.monochrome, c.monochrome) << c.start_list;
    EXPECT_EQ(screen_.hot_key, c.hot_key) << c.start_list;
    EXPECT_EQ(session_->graph_width_class, c.width_class) << c.start_list;
    EXPECT_EQ(session_->graph_height_unit, c.height_unit) << c.start_list;
    EXPECT_EQ(session_->graphics.driver, c.driver) << c.start_list;
    EXPECT_EQ(gfx::graph_result(session_->graphics), gfx::Result::kOk) << c.start_list;
    // Start-up has tried graphics mode and must be back in text mode, with the driver chosen and
    // no error pending.
    EXPECT_FALSE(session_->graphics.in_graphics) << c.start_list;
    TearDown();
  }
}

// NO_COLOR (set and not empty) turns the text screens monochrome as the
// start list's #23=0 would, but leaves the display, and so the graphs and
// the colour file, in colour.
TEST_F(StartupTest, NoColorTurnsOnlyTheTextScreensMonochrome) {
  struct Case {
    // Unset and set but empty are separate cases, and both must leave the screens in colour.
    const char* no_color;  // none: unset
    bool monochrome;
  } cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"yes please", true}};
  for (const Case& c : cases) {
    SetUp();
    put("START.ZEB", "#22=V\r\n");
    put("C02.ZEB", "a" + std::string(80, '\'') + "\r\n");
    session_ = std::make_unique<Session>();
    session_->core.dos = DosFileSystem(root_);
    screen_ = RecordingScreen();
    // The variable belongs to the whole process, so it is set or removed explicitly whatever the
    // environment of the test run holds, and removed again after start-up to keep it from later
    // cases and tests.
    if (c.no_color) ::setenv("NO_COLOR", c.no_color, 1);
    else ::unsetenv("NO_COLOR");
    run_startup(*session_, screen_, {});
    ::unsetenv("NO_COLOR");
    const std::string name = c.no_color ? c.no_color : "(unset)";
    EXPECT_EQ(session_->startup_status, 0) << name;
    EXPECT_EQ(screen_.monochrome, c.monochrome) << name;
    // The display type, driver and height unit are the same in all four cases, which shows that
    // the variable does not reach the graphs.
    EXPECT_EQ(session_->core.run.display_type, 10) << name;
    EXPECT_EQ(session_->graphics.driver, gfx::Driver::kVga) << name;
    EXPECT_EQ(session_->graph_height_unit, 37) << name;
    TearDown();
  }
}

TEST_F(StartupTest, YearStartDaysWorkedOutWhenAllZero) {
  // Three zero start days are the sign that they must be worked out from the year.
  put("PARMS.ZEB", "x8     \r\ny      \r\n");  // year 24, start days 0
  run();
  const CalendarState& c = session_->core.calendar;
  // 2023 begins on a Sunday, 2024 on a Monday, 2025 on a Wednesday.
  EXPECT_EQ(c.start_prev, 2);
  // A start day is the January date of the year's first Monday. In 2024 that is the 1st; 2023
  // begins on a Sunday, so its first Monday is the 2nd, and 2025 begins on a Wednesday, which puts
  // it on the 6th. The 7, 6 and 4 of the sample file fit 1991 to 1993 in the same way.
  EXPECT_EQ(c.start_cur, 1);
  EXPECT_EQ(c.start_next, 6);
  EXPECT_EQ(c.leap_cur, 1);
  // The log still shows the zeros read from the file, not the days worked out from them.
  EXPECT_NE(log_text().find("Year/Day       = 24/001  (0,0,0)"), std::string::npos);
}

TEST_F(StartupTest, ShutdownWritesWhatChanged) {
  run_startup(*session_, screen_, {});
  // Each part has its own flag telling shutdown to write it, so the test sets the flag along with
  // the value; the tables get the flag alone because their hook stands in for the writing.
  session_->core.params.changed = true;
  session_->core.params.graph_time_scale = 9;
  session_->core.colours.changed = true;
  session_->core.colours.maps[1][1] = 12;
  session_->tables.modified = true;
  int tables_written = 0;
  std::vector<std::string> notes;
  ShutdownHooks hooks;
  hooks.write_tables = [&](Session& s) {
    ++tables_written;
    s.tables.modified = false;
    return Status::ok();
  };
  run_shutdown(
      *session_, screen_,
      [&](std::string_view note) {
        // Records the questions in the order asked and refuses only the one about the tables, so
        // that one run covers both answers.
        notes.emplace_back(note);
        return note.find("TABLE") != std::string_view::npos ? SaveAnswer::kDoNotSave : SaveAnswer::kSave;
      },
      hooks);
  std::string parms, colours;
  ASSERT_TRUE(read_file(root_ / "ZEB2" / "PARMS.ZEB", parms));
  // The first line takes 7 characters and a line break of 2, so the second starts at offset 9. Its
  // last value is the time scale: 9 is stored as character 41, the closing bracket, where the
  // blank for 0 stood.
  EXPECT_EQ(parms.substr(9, 8), "y!7  !)\r");
  ASSERT_TRUE(read_file(root_ / "ZEB2" / "C01.ZEB", colours));
  // Four lines, each of one letter, 80 values and a line break of 2, although SetUp wrote only one
  // line.
  EXPECT_EQ(colours.size(), 4u * 83);
  // After the letter come 16 values for each map, so maps[1][1] stands at offset 18, and 12 is
  // stored as character 44.
  EXPECT_EQ(colours[1 + 16 + 1], static_cast<char>(32 + 12));
  // The changed parameters are missing from this list because they are saved without a question.
  EXPECT_EQ(notes, std::vector<std::string>({"   NOTE - COLOR FILE HAS BEEN MODIFIED   ",
                                             "   NOTE - TABLE FILE HAS BEEN MODIFIED   "}));
  EXPECT_EQ(tables_written, 0);
  EXPECT_FALSE(session_->graphics.started);
}

// A closed terminal while shutdown is writing (here while the table file's
// question is asked) ended the run: the log's last line says so, not "End".
// The signal is noted for the whole process, so the run is a forked child.
TEST_F(StartupTest, AHangUpDuringShutdownEndsTheLogWithIt) {
  // The child has its own copy of the session, so only its exit status and the files it wrote can
  // be checked from here. Exit code 0 also proves that the signal was caught, since an uncaught
  // SIGHUP would have ended the child by signal.
  EXPECT_EXIT(
      {
        catch_stop_signals();
        run_startup(*session_, screen_, {});
        session_->tables.modified = true;
        ShutdownHooks hooks;
        hooks.write_tables = [](Session&) { return Status::ok(); };
        run_shutdown(
            *session_, screen_,
            [](std::string_view) {
              // Raised inside the question, so it arrives after shutdown has begun and before the
              // log's last line is written.
              std::raise(SIGHUP);
              return SaveAnswer::kSave;
            },
            hooks);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string log = log_text();
  const std::string last = "\r\nZEB : Ended by SIGHUP";
  // Must stop the test here: on a shorter log the subtraction below would wrap round and substr
  // would throw.
  ASSERT_GE(log.size(), last.size()) << log;
  EXPECT_EQ(log.substr(log.size() - last.size()), last) << log;
  EXPECT_EQ(log.find("ZEB : End\r"), std::string::npos) << log;
}

// A row with ok false is checked only for a refusal with an error text; its last three columns are
// not compared. Among the accepted rows, "png:/tmp/g" leaves just "png" as the graphics kind, and
// after "--" an argument beginning with a dash is taken as the start list.
TEST(AnalyzerOptionsTest, Parsing) {
  struct Case {
    std::vector<std::string_view> args;
    bool ok;
    const char* start_list;
    const char* root;
    const char* graphics;
  } cases[] = {
      {{}, true, "", "", "auto"},
      {{"*"}, true, "*", "", "auto"},
      {{"--root", "/x", "*\\ZEB2\\START.ZEB"}, true, "*\\ZEB2\\START.ZEB", "/x", "auto"},
      {{"--root=/y", "--graphics", "png:/tmp/g"}, true, "", "/y", "png"},
      {{"--graphics=none", "--", "-odd"}, true, "-odd", "", "none"},
      {{"--root"}, false, "", "", "auto"},
      {{"--bogus"}, false, "", "", "auto"},
      {{"--graphics=vga"}, false, "", "", "auto"},
      {{"a", "b"}, false, "a", "", "auto"},
      // Options of a headless run without that run.
      {{"--png", "/tmp/g.png"}, false, "", "", "auto"},
      {{"--time-scale", "2"}, false, "", "", "auto"},
      {{"--display-type=9"}, false, "", "", "auto"},
      {{"--stock", "IBM"}, false, "", "", "auto"},
      {{"--graph", "1", "--png", "/tmp/g.png", "--stock", "IBM", "--time-scale", "2"}, true, "", "", "auto"},
      {{"--export", "1", "--stock", "IBM"}, true, "", "", "auto"},
  };
  for (const Case& c : cases) {
    AnalyzerOptions o;
    std::string error;
    EXPECT_EQ(parse_analyzer_options(c.args, o, error), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.start_list, c.start_list);
    EXPECT_EQ(o.root, c.root);
    EXPECT_EQ(o.graphics, c.graphics);
  }
}

}  // namespace
}  // namespace zeb
