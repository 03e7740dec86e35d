// End to end: the analyzer program on a copy of the sample installation, in
// a tmux terminal of 80 x 25 with a private server, the screen read back
// with capture-pane. Every wait is bounded.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/tmux_terminal.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

const std::string kAnalyzer = std::string(ZEB_BINARY_DIR) + "/analyzer/analyzer";

using testing::quoted;
int run(const std::string& command, std::string* out = nullptr) { return testing::run_command(command, out); }

class AnalyzerTerminalTest : public testing::TerminalTest {
 protected:
  AnalyzerTerminalTest() : TerminalTest("zeb-e2e") {}
  // Starts the analyzer with `args`, in the installation copy's directory.
  void start(const std::string& args) {
    start_in_terminal("cd " + quoted(root_.string()) + " && TERM=xterm " + quoted(kAnalyzer) + " " + args);
  }
};

TEST_F(AnalyzerTerminalTest, MissingStartListShowsTheFailureInTheStartUpWindow) {
  start("--graphics=none --root . '\\ZEB2\\NOSUCH.ZEB'");
  ASSERT_TRUE(wait_for_text("**** OPEN FAILED FOR FILE ====> \\ZEB2\\NOSUCH.ZEB")) << last_;
  EXPECT_NE(last_.find("INITIALIZATION IN PROGRESS"), std::string::npos) << last_;
  EXPECT_NE(last_.find("READING START LIST"), std::string::npos) << last_;
  // A key ends the pause early; the program then ends by itself.
  run(tmux("send-keys -t " + session_ + " Enter"));
  ASSERT_TRUE(wait_for_text("EXIT=1")) << last_;
  EXPECT_EQ(last_.find("TERMINAL ERROR"), std::string::npos) << last_;
  EXPECT_FALSE(fs::exists(root_ / "ZEB2" / "LOG.ZEB")) << "the log opens after the start list";
}

TEST_F(AnalyzerTerminalTest, MissingColourFileNamesItAfterTheLogOpened) {
  fs::remove(root_ / "ZEB2" / "C02.ZEB");
  ASSERT_TRUE(write_file_atomic(root_ / "ZEB2" / "S.ZEB", "#22=E\r\n"));
  start("--graphics=none '\\ZEB2\\S.ZEB'");
  ASSERT_TRUE(wait_for_text("**** OPEN FAILED FOR FILE ====> \\ZEB2\\C02.ZEB")) << last_;
  EXPECT_NE(last_.find("READING COLOR FILE"), std::string::npos) << last_;
  run(tmux("send-keys -t " + session_ + " q"));
  ASSERT_TRUE(wait_for_text("EXIT=1")) << last_;
  const std::string log = log_text();
  EXPECT_EQ(log.rfind("\r\nStart ZEB/2 Version 1.3\r\nStart List     = \\ZEB2\\S.ZEB", 0), 0u) << log;
  EXPECT_NE(log.find("\r\nZEB : End"), std::string::npos) << log;
}

TEST_F(AnalyzerTerminalTest, SampleRunEndsCleanlyAndLogsTheWholeRun) {
  start("--graphics=none --root " + quoted(root_.string()));
  // Start-up ends on the main screen with stock 1 and the table list.
  // (The screen may be caught half drawn: wait for all of it.)
  ASSERT_TRUE(wait_for(
      [](const std::string& screen) {
        return screen.find("TORVELANIC STOCK ANALYSIS") != std::string::npos &&
               screen.find(" SYMBOL : 0001 ") != std::string::npos &&
               screen.find("[01] PRICE AND VOLUME") != std::string::npos;
      },
      30))
      << last_;
  run(tmux("send-keys -t " + session_ + " Escape"));
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
  EXPECT_NE(last_.find("EXIT=0"), std::string::npos) << last_;
  EXPECT_EQ(last_.find("TERMINAL ERROR"), std::string::npos) << last_;
  const std::string log = log_text();
  EXPECT_NE(log.find("\r\nStock List     = \\ZEB2\\STOCKS.LST"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nMemory Unused  = 300000 \r\nZEB : End"), std::string::npos) << log;
}

TEST_F(AnalyzerTerminalTest, BatchRunAsksNothing) {
  start("--graphics=none '*\\ZEB2\\START.ZEB'");
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
  EXPECT_NE(last_.find("EXIT=0"), std::string::npos) << last_;
  const std::string log = log_text();
  EXPECT_EQ(log.find("Table File"), std::string::npos) << log;
  EXPECT_NE(log.find("ZEB : End"), std::string::npos) << log;
}

TEST_F(AnalyzerTerminalTest, StartListAsAHostPathAndTheRootFromTheEnvironment) {
  start("--graphics=none ./ZEB2/../ZEB2/START.ZEB");
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS", 30)) << last_;
  run(tmux("send-keys -t " + session_ + " Escape"));
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
  EXPECT_NE(last_.find("EXIT=0"), std::string::npos) << last_;
  EXPECT_NE(log_text().find("Start List     = ./ZEB2/../ZEB2/START.ZEB"), std::string::npos);

  // ZEB_ROOT names the drive root when no option does; the current
  // directory (/) then plays no part.
  session_ = "e2e-env";
  const std::string inner = "cd / && ZEB_ROOT=" + quoted(root_.string()) + " TERM=xterm " +
                            quoted(kAnalyzer) + " --graphics=none; echo EXIT=$?; exec cat >/dev/null";
  ASSERT_EQ(run(tmux("new-session -d -x 80 -y 25 -s " + session_ + " " + quoted(inner))), 0);
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS", 30)) << last_;
  run(tmux("send-keys -t " + session_ + " Escape"));
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
  EXPECT_NE(last_.find("EXIT=0"), std::string::npos) << last_;
}

// F5 under palette programming opens the colour settings on the system date
// screen; a stepped colour is offered for saving at the end, and the answer
// decides whether the colour file changes.
TEST_F(AnalyzerTerminalTest, ColourHotKeyAndTheSaveDialog) {
  struct Case {
    const char* answer_keys;
    bool saved;
  } cases[] = {{"Enter", true}, {"Tab Enter", false}};
  for (const Case& c : cases) {
    // Each case in a session of its own on the test's server.
    session_ = std::string("e2e-") + (c.saved ? "save" : "keep");
    ASSERT_TRUE(write_file_atomic(root_ / "ZEB2" / "F5.ZEB",
                                  "#01=\\ZEB2\\STOCKS.LST\r\n#22=V\r\n#23=6\r\n#30=Y\r\n"));
    std::string before;
    ASSERT_TRUE(read_file(root_ / "ZEB2" / "C03.ZEB", before));
    start("--graphics=none '\\ZEB2\\F5.ZEB'");
    ASSERT_TRUE(wait_for_text("LAST UPDATE")) << last_;
    run(tmux("send-keys -t " + session_ + " F5"));
    ASSERT_TRUE(wait_for_text("COLOR 01=01")) << last_;
    run(tmux("send-keys -t " + session_ + " Down Enter"));
    ASSERT_TRUE(wait_for_text("COLOR 01=02")) << last_;
    run(tmux("send-keys -t " + session_ + " Escape"));
    ASSERT_TRUE(wait_for([](const std::string& s) { return s.find("COLOR 01") == std::string::npos; }))
        << last_;
    run(tmux("send-keys -t " + session_ + " Escape"));
    ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS")) << last_;
    run(tmux("send-keys -t " + session_ + " Escape"));
    ASSERT_TRUE(wait_for_text("NOTE - COLOR FILE HAS BEEN MODIFIED")) << last_;
    run(tmux("send-keys -t " + session_ + " " + std::string(c.answer_keys)));
    ASSERT_TRUE(wait_for_text("EXIT=0")) << last_;
    std::string after;
    ASSERT_TRUE(read_file(root_ / "ZEB2" / "C03.ZEB", after));
    // Colour map 4 (the system date screen's) entry 1 went from 1 to 2.
    std::string expected = before;
    if (c.saved) expected[1 + 4 * 16 + 1] = '"';
    EXPECT_EQ(after, expected) << c.answer_keys;
    fs::remove(root_ / "ZEB2" / "C03.ZEB");
    ASSERT_TRUE(write_file_atomic(root_ / "ZEB2" / "C03.ZEB", before));
  }
}

// A new user's session: page through a table, log it, change a column's
// function and name in the editor, leave with EXIT and save the table file;
// the export then shows the change.
TEST_F(AnalyzerTerminalTest, TableDisplayLogAndEditorChangeSaved) {
  start("--graphics=none --root " + quoted(root_.string()));
  ASSERT_TRUE(wait_for_all({"TECHNICAL ANALYSIS FUNCTIONS", "[01] PRICE AND VOLUME", "     EXIT      "}, 30))
      << last_;
  // DISPLAY TABLE (the left-hand buttons are the third focus group).
  keys("Tab Tab Down Down Enter");
  ASSERT_TRUE(wait_for_all({"Table Function Values", "DAY   DATE", "CLOSING"})) << last_;
  const std::string first_page = last_;
  keys("PgDn");
  ASSERT_TRUE(wait_for([&](const std::string& s) { return s != first_page; })) << last_;
  EXPECT_NE(last_.find("DAY   DATE"), std::string::npos) << "the headings stay in view";
  keys("End");
  ASSERT_TRUE(wait_for_text("MAX")) << last_;
  EXPECT_NE(last_.find("DAY   DATE"), std::string::npos) << last_;
  keys("Home");
  ASSERT_TRUE(wait_for([&](const std::string& s) { return s == first_page; })) << last_;
  keys("Escape");
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS")) << last_;
  // OTHER, LOG TABLE TO DISK (the eighth option).
  keys("Tab Tab Down Down Down Enter");
  ASSERT_TRUE(wait_for_text("ZEB OPTIONS")) << last_;
  keys("Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(wait_for_text("Table Function Values")) << last_;
  keys("Escape");
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS")) << last_;
  // MODIFY FUNCTION, then COLUMN TYPE on column 1: STOCK VOLUME.
  keys("Tab Enter");
  ASSERT_TRUE(wait_for_text("ANALYSIS FUNCTION COLUMNS")) << last_;
  keys("Tab Tab Down Enter");
  ASSERT_TRUE(wait_for_all({"SELECT ANALYSIS FUNCTION", "[03] STOCK VOLUME"})) << last_;
  keys("Down Enter");
  ASSERT_TRUE(wait_for_all({"MODIFY COLUMN NAME", "ENTER TABLE COLUMN NAME"})) << last_;
  keys("-l " + quoted("MY VOLUME                  "));
  ASSERT_TRUE(wait_for_text("MY VOLUME")) << last_;
  keys("Enter");
  // The rest of the sequence: every window closes with Enter.
  for (int i = 0; i < 20 && !wait_for_text("ANALYSIS FUNCTION COLUMNS", 1); ++i) {
    const std::string before = screen();
    keys("Enter");
    wait_for([&](const std::string& s) { return s != before; }, 5);
  }
  ASSERT_TRUE(wait_for_text("[01] MY VOLUME")) << last_;
  // EXIT of the editor (the right-hand buttons, last), then EXIT.
  keys("Tab Down Down Down Down Enter");
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS")) << last_;
  keys("Tab Down Down Down Enter");
  ASSERT_TRUE(wait_for_text("NOTE - TABLE FILE HAS BEEN MODIFIED")) << last_;
  keys("Enter");
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
  EXPECT_NE(last_.find("EXIT=0"), std::string::npos) << last_;

  const std::string log = log_text();
  EXPECT_NE(log.find("\r\n\r\n TORVELANIC STOCK ANALYSIS\r\n\r\n TABLE  0001 : PRICE AND VOLUME"),
            std::string::npos)
      << log.substr(0, 400);
  std::string table;
  ASSERT_TRUE(read_file(root_ / "ZEB2" / "TABLE.ZEB", table));
  EXPECT_NE(table.find("MY VOLUME"), std::string::npos);
  std::string csv;
  ASSERT_EQ(run(quoted(kAnalyzer) + " --root " + quoted(root_.string()) + " --export 1 2>&1", &csv), 0)
      << csv;
  EXPECT_EQ(csv.rfind("DAY,DATE,MY VOLUME,", 0), 0u) << csv.substr(0, 200);
}

TEST(AnalyzerCommandLineTest, HelpVersionAndBadOptions) {
  struct Case {
    const char* args;
    int code;
    const char* out;  // expected in standard output (or standard error with 2>&1)
  } cases[] = {
      {"--help", 0, "usage: analyzer"},
      {"--version", 0, "analyzer (ZEB/2) 1.3"},
      {"--frobnicate 2>&1 >/dev/null", 2, "usage: analyzer"},
      {"--root 2>&1 >/dev/null", 2, "needs a value"},
      {"one two 2>&1 >/dev/null", 2, "more than one start list"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(run(quoted(kAnalyzer) + " " + c.args + " </dev/null", &out), c.code) << c.args;
    EXPECT_NE(out.find(c.out), std::string::npos) << c.args << ": " << out;
  }
}

}  // namespace
}  // namespace zeb
