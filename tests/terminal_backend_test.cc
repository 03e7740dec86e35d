// The terminal backend on a real pseudo-terminal: tmux runs the kit's
// demonstration screen, types keys into it and hands back what the controls
// held when the screen closed. Keys are typed before the screen starts, so
// nothing waits on timing; tmux signals the end of the run, and the pane
// stays until the server is killed so that the signal is not lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sstream>

#include "core/base/atomic_file.h"

namespace {

namespace fs = std::filesystem;

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

struct TerminalCase {
  const char* name;
  std::vector<std::string> sends;  // each one tmux send-keys argument list
  const char* expected;
  const char* env = "";  // variables for the screen's run
};

std::string run_in_tmux(const TerminalCase& c) {
  const std::string socket = "zebkit" + std::to_string(getpid()) + c.name;
  const fs::path result = fs::temp_directory_path() / (socket + ".txt");
  fs::remove(result);
  const std::string demo = std::string(ZEB_BINARY_DIR) + "/tools/kit_demo";
  const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
  std::string cmd = tmux + "new-session -d -s t -x 100 -y 30 'env " + c.env + " " + demo + " --result " +
                    result.string() + "; " + tmux + "wait-for -S finished; exec cat >/dev/null'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const auto& s : c.sends) {
    std::string send = tmux + "send-keys -t t " + s;
    EXPECT_EQ(std::system(send.c_str()), 0) << send;
  }
  std::string wait = "timeout 30 " + tmux + "wait-for finished";
  EXPECT_EQ(std::system(wait.c_str()), 0) << c.name;
  std::system((tmux + "kill-server >/dev/null 2>&1").c_str());
  std::string text;
  (void)zeb::read_file(result, text);
  fs::remove(result);
  return text;
}

TEST(TerminalBackend, KeysAndMouseReachTheControls) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  if (!fs::exists(std::string(ZEB_BINARY_DIR) + "/tools/kit_demo")) GTEST_SKIP() << "no kit_demo";
  const std::vector<TerminalCase> cases = {
      {"EditEveryControl",
       {"Down Tab", "-l 'bolt co'", "Down", "-l 987", "Down Right Right PageDown F4 F4 Escape"},
       "screen=0 step=0 command=0 item=3 name=[BOLT CO            ] price=[  987.  ] value=62\n"},
      {"ShiftTabReachesButtons",
       {"BTab Enter"},
       "screen=1 step=0 command=1 item=2 name=[ACME WIDGETS       ] price=[00012.05] value=50\n"},
      {"PlusInFormIsHandedOn",
       {"Tab", "-l +", "Escape"},
       "screen=0 step=0 command=0 item=2 name=[+                  ] price=[00012.05] value=50\n"},
      // The right button closes the screen (a press at column 1, row 1).
      {"RightButtonCloses",
       {"-l '\x1b[M\"!!'"},
       "screen=0 step=0 command=0 item=2 name=[ACME WIDGETS       ] price=[00012.05] value=50\n"},
      // Without the mouse the click is no event; Esc closes after the typing.
      {"MouseTurnedOff",
       {"-l '\x1b[M\"!!'", "Tab", "-l z", "Escape"},
       "screen=0 step=0 command=0 item=2 name=[Z                  ] price=[00012.05] value=50\n",
       "ZEB_NO_MOUSE=1"},
      // Alt-x reaches the terminal as Esc and "x", and closes nothing; a
      // lone Esc still does.
      {"AltLetterIsNotEsc",
       {"M-x", "Tab", "-l z", "M-F2", "Escape"},
       "screen=0 step=0 command=0 item=2 name=[Z                  ] price=[00012.05] value=50\n"},
      // Enter picks the list item.
      {"EnterPicksListItem",
       {"Down Down Enter"},
       "screen=1 step=0 command=9 item=4 name=[ACME WIDGETS       ] price=[00012.05] value=50\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_in_tmux(c), c.expected) << c.name;
  }
}

// Runs the window stack screen under tmux with `keys` typed and gives the
// terminal's picture when it ended (tmux keeps it: the pane has no alternate
// screen), with colours as escape sequences or as plain text, and the screen
// as the kit composed it.
struct StackRun {
  std::string plain;
  std::string coloured;
  std::string composed;
};

StackRun run_window_stack(const std::string& name, const std::string& keys) {
  const std::string socket = "zebstack" + std::to_string(getpid()) + name;
  const fs::path dir = fs::temp_directory_path() / socket;
  fs::create_directories(dir);
  const fs::path conf = dir / "tmux.conf";
  const fs::path screen = dir / "screen.txt";
  const fs::path plain = dir / "plain.txt";
  const fs::path coloured = dir / "coloured.txt";
  EXPECT_TRUE(zeb::write_file_atomic(conf, "set-option -wg alternate-screen off\n"));
  const std::string demo = std::string(ZEB_BINARY_DIR) + "/tools/window_stack_demo";
  const std::string tmux = "tmux -u -L " + socket + " -f " + conf.string() + " ";
  std::string cmd = tmux + "new-session -d -s t -x 100 -y 30 'env LC_ALL=C.UTF-8 " + demo + " --screen " +
                    screen.string() + "; " + tmux + "wait-for -S finished; exec cat >/dev/null'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::string send = tmux + "send-keys -t t " + keys + " q";
  EXPECT_EQ(std::system(send.c_str()), 0) << send;
  EXPECT_EQ(std::system(("timeout 30 " + tmux + "wait-for finished").c_str()), 0) << name;
  std::system((tmux + "capture-pane -p -t t > " + plain.string()).c_str());
  std::system((tmux + "capture-pane -p -e -t t > " + coloured.string()).c_str());
  std::system((tmux + "kill-server >/dev/null 2>&1").c_str());
  StackRun run;
  (void)zeb::read_file(plain, run.plain);
  (void)zeb::read_file(coloured, run.coloured);
  (void)zeb::read_file(screen, run.composed);
  fs::remove_all(dir);
  return run;
}

// The first 25 lines, without the blanks that end them.
std::vector<std::string> screen_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (lines.size() < 25 && std::getline(in, line)) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

TEST(TerminalBackend, WindowsBelowShowAgainWhenTheOnesAboveGo) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  if (!fs::exists(std::string(ZEB_BINARY_DIR) + "/tools/window_stack_demo")) {
    GTEST_SKIP() << "no window_stack_demo";
  }
  struct StackCase {
    const char* name;
    const char* keys;     // what happens on the terminal
    const char* same_as;  // keys that reach the same picture directly
    const char* shows;    // a title that must show at the end
    const char* gone;     // one that must not
  };
  const std::vector<StackCase> cases = {
      {"TopCloses", "1 c", "", "BASE", "TOP 1"},
      {"TwoCloseInTurn", "1 2 c c", "", "BASE", "TOP 2"},
      {"MiddleClosesUnderTheTop", "1 2 m", "2", "TOP 2", "TOP 1"},
      {"TwoBelowTheTopClose", "1 2 3 m m", "3", "TOP 3", "TOP 2"},
      {"LaterWindowOpensOnTop", "3 2 1 m", "3 1", "TOP 1", "TOP 2"},
      {"HiddenWindowUncovers", "1 2 h", "1", "TOP 1", "TOP 2"},
      {"HiddenWindowShowsAgain", "1 2 h h", "1 2", "TOP 2", "TOP 3"},
      // F4 closes the help (Esc would too, but typed ahead of the "q" that
      // ends the run it arrives with it, as Alt-q does).
      {"HelpWindowCloses", "1 2 F4 F4", "1 2", "TOP 1", "HELP"},
      {"ReopenedWindowIsOnTop", "1 2 m 1", "2 1", "TOP 1", "TOP 3"},
  };
  for (const auto& c : cases) {
    StackRun run = run_window_stack(c.name, c.keys);
    StackRun direct = run_window_stack(std::string(c.name) + "Direct", c.same_as);
    std::vector<std::string> shown = screen_lines(run.plain);
    EXPECT_EQ(shown, screen_lines(run.composed)) << c.name << "\n" << run.plain;
    EXPECT_EQ(screen_lines(run.coloured), screen_lines(direct.coloured)) << c.name;
    EXPECT_NE(run.plain.find(c.shows), std::string::npos) << c.name << "\n" << run.plain;
    EXPECT_EQ(run.plain.find(c.gone), std::string::npos) << c.name << "\n" << run.plain;
  }
}

}  // namespace
