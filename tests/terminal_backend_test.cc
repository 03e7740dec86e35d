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

#include "core/atomic_file.h"

namespace {

namespace fs = std::filesystem;

bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

struct TerminalCase {
  const char* name;
  std::vector<std::string> sends;  // each one tmux send-keys argument list
  const char* expected;
  const char* env = "";             // variables for the screen's run
};

std::string run_in_tmux(const TerminalCase& c) {
  const std::string socket = "zebkit" + std::to_string(getpid()) + c.name;
  const fs::path result = fs::temp_directory_path() / (socket + ".txt");
  fs::remove(result);
  const std::string demo = std::string(ZEB_BINARY_DIR) + "/tools/kit_demo";
  const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
  std::string cmd = tmux + "new-session -d -s t -x 100 -y 30 'env " + c.env + " " + demo +
                    " --result " + result.string() + "; " + tmux + "wait-for -S finished; exec cat >/dev/null'";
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
       "screen=0 step=0 command=0 item=3 name=[BOLT CODGETS       ] price=[98712.05] value=62\n"},
      {"ShiftTabReachesButtons", {"BTab Enter"},
       "screen=1 step=0 command=1 item=2 name=[ACME WIDGETS       ] price=[00012.05] value=50\n"},
      {"PlusInFormIsHandedOn", {"Tab", "-l +", "Escape"},
       "screen=0 step=0 command=0 item=2 name=[+CME WIDGETS       ] price=[00012.05] value=50\n"},
      // The right button closes the screen (a press at column 1, row 1).
      {"RightButtonCloses", {"-l '\x1b[M\"!!'"},
       "screen=0 step=0 command=0 item=2 name=[ACME WIDGETS       ] price=[00012.05] value=50\n"},
      // Without the mouse the click is no event; Esc closes after the typing.
      {"MouseTurnedOff", {"-l '\x1b[M\"!!'", "Tab", "-l z", "Escape"},
       "screen=0 step=0 command=0 item=2 name=[ZCME WIDGETS       ] price=[00012.05] value=50\n",
       "ZEB_NO_MOUSE=1"},
      // Enter picks the list item.
      {"EnterPicksListItem", {"Down Down Enter"},
       "screen=1 step=0 command=9 item=4 name=[ACME WIDGETS       ] price=[00012.05] value=50\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run_in_tmux(c), c.expected) << c.name;
  }
}

}  // namespace
