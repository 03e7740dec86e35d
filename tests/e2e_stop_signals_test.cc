// End to end: Ctrl-C, a closed terminal (SIGHUP) and SIGTERM end a run of
// either program cleanly in a real terminal: the terminal restored, a last
// log line that says how the run ended, the exit status shells expect, the
// installation's files whole. In a terminal too small to show the screens,
// Ctrl-C and Esc still end the run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/tmux_terminal.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing::quoted;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The installation's system files, by name, with their bytes.
std::map<std::string, std::string> system_files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "LOG.ZEB") continue;
    std::string bytes;
    read_file(entry.path(), bytes);
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

class StopSignalTest : public testing::TerminalTest {
 protected:
  StopSignalTest() : TerminalTest("zeb-e2esig") {}
  void start(const std::string& program) {
    start_in_terminal("cd / && TERM=xterm " + quoted(std::string(ZEB_BINARY_DIR) + "/" + program) +
                      " --root " + quoted(root_.string()));
  }
  // Sends `signal` to the program, the child of the pane's shell.
  void signal_program(const char* signal) {
    std::string pane;
    testing::run_command(tmux("display -p -t " + session_ + " '#{pane_pid}'"), &pane);
    while (!pane.empty() && (pane.back() == '\n' || pane.back() == '\r')) pane.pop_back();
    testing::run_command("pkill -" + std::string(signal) + " -P " + pane);
  }
};

TEST_F(StopSignalTest, EachSignalEndsTheRunWithItsStatusAndALogLine) {
  struct Case {
    const char* program;
    const char* first_screen;
    const char* signal;  // empty: Ctrl-C typed
    const char* status;
    const char* line;
  } cases[] = {
      {"updater/updater", "LAST UPDATE", "", "EXIT=130", "\r\nZEB : Ended by SIGINT"},
      {"updater/updater", "LAST UPDATE", "TERM", "EXIT=143", "\r\nZEB : Ended by SIGTERM"},
      {"analyzer/analyzer", "SYMBOL", "", "EXIT=130", "\r\nZEB : Ended by SIGINT"},
      {"analyzer/analyzer", "SYMBOL", "HUP", "EXIT=129", "\r\nZEB : Ended by SIGHUP"},
  };
  const std::map<std::string, std::string> before = system_files(root_ / "ZEB2");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.status);
    session_ = "sig" + std::to_string(n++);
    start(c.program);
    ASSERT_TRUE(wait_for_text(c.first_screen)) << last_;
    if (*c.signal) signal_program(c.signal);
    else keys("C-c");
    ASSERT_TRUE(wait_for_text("EXIT=")) << last_;
    EXPECT_TRUE(contains(last_, c.status)) << last_;
    // The terminal is back in its own mode: the shell's line shows plainly.
    EXPECT_FALSE(contains(last_, "INITIALIZATION")) << last_;
    const std::string log = log_text();
    EXPECT_EQ(log.substr(log.size() - std::string(c.line).size()), c.line) << log;
    EXPECT_EQ(system_files(root_ / "ZEB2"), before);
  }
}

TEST_F(StopSignalTest, ATooSmallTerminalStillEndsByEscAndCtrlC) {
  // Ctrl-C in the updater's first screen; Esc closes the system date screen
  // and then the time-frame window, which ends the run.
  const char* endings[][2] = {{"C-c", "EXIT=130"}, {"Escape", ""}};
  int n = 0;
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending[0]);
    session_ = "small" + std::to_string(n++);
    start("updater/updater");
    ASSERT_TRUE(wait_for_text("LAST UPDATE")) << last_;
    testing::run_command(tmux("resize-window -t " + session_ + " -x 60 -y 20"));
    ASSERT_TRUE(wait_for_text("needs a terminal of at least 80 x 25")) << last_;
    keys(ending[0]);
    if (*ending[1]) {
      ASSERT_TRUE(wait_for_text("EXIT=")) << last_;
      EXPECT_TRUE(contains(last_, ending[1])) << last_;
      continue;
    }
    // Esc closed the date screen; the next window is closed by Esc as well.
    ASSERT_TRUE(wait_for([](const std::string&) { return true; }, 1));
    keys("Escape");
    ASSERT_TRUE(wait_for_text("EXIT=")) << last_;
    EXPECT_TRUE(contains(last_, "EXIT=0")) << last_;
  }
}

}  // namespace
}  // namespace zeb
