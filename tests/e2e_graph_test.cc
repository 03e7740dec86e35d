// End to end: the graph display on the terminal the text screens run on, in
// a tmux terminal of 80 x 25: Enter on a table draws it in symbols, F10
// prints it to the printer file with its picture beside it, and Esc brings
// the main screen back whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "core/base/atomic_file.h"
#include "tests/support/tmux_terminal.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

const std::string kAnalyzer = std::string(ZEB_BINARY_DIR) + "/analyzer/analyzer";

class GraphTerminalTest : public testing::TerminalTest {
 protected:
  GraphTerminalTest() : TerminalTest("zeb-e2e-graph") {}
};

// How many of the screen's rows 2 to 22 (the plot, between the frame's top
// and the caption) hold something.
int plot_rows_drawn(const std::string& screen) {
  std::istringstream lines(screen);
  std::string line;
  int row = 0, drawn = 0;
  while (std::getline(lines, line)) {
    if (row >= 2 && row <= 22 && line.find_first_not_of(' ') != std::string::npos) ++drawn;
    ++row;
  }
  return drawn;
}

TEST_F(GraphTerminalTest, GraphsInSymbolsPrintAndGiveTheTextScreenBack) {
  start_in_terminal("cd " + testing::quoted(root_.string()) +
                    " && TERM=xterm ZEB_TERMINAL_GRAPHICS=symbols DISPLAY= WAYLAND_DISPLAY= " +
                    testing::quoted(kAnalyzer) + " --graphics auto");
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS", 30)) << last_;
  keys("Enter");  // table 1 as a graph
  // Block and line symbols cover the screen; the main screen is gone.
  ASSERT_TRUE(wait_for(
      [](const std::string& s) {
        return s.find("TECHNICAL ANALYSIS FUNCTIONS") == std::string::npos &&
               (s.find("\u2586") != std::string::npos || s.find("\u2503") != std::string::npos ||
                s.find("\u2588") != std::string::npos || s.find("\u2580") != std::string::npos);
      },
      30))
      << last_;
  // The picture stays whole once the display waits for a key: what the text
  // screen changed last is not drawn over it then.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(wait_for([](const std::string& s) { return plot_rows_drawn(s) >= 15; }, 10)) << last_;
  keys("F10");
  ASSERT_TRUE(wait_for([&](const std::string&) { return fs::exists(root_ / "PRINT001.PNG"); }, 30));
  std::string printed;
  ASSERT_TRUE(read_file(root_ / "LPT1.PRN", printed).is_ok());
  EXPECT_EQ(printed.size(), 15 + 80 * 567 + 1u);  // VGA, the start list's default display
  keys("Escape");
  ASSERT_TRUE(wait_for_all({"TECHNICAL ANALYSIS FUNCTIONS", "PRICE AND VOLUME", "EXIT"}, 30)) << last_;
  keys("Escape");
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
}

// Whether the screen holds block or line symbols (U+2500 to U+259F, UTF-8
// E2 94 80 to E2 96 9F), as the picture does and no text screen does.
bool shows_symbols(const std::string& s) {
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(s[i]), b1 = static_cast<unsigned char>(s[i + 1]);
    if (b0 == 0xE2 && (b1 == 0x94 || b1 == 0x95 || b1 == 0x96)) {
      // Box drawing of the text screens' frames is the double-line set
      // (U+2550 to U+256C), which the picture's symbols leave out.
      const auto b2 = static_cast<unsigned char>(s[i + 2]);
      const int code = ((b1 - 0x94) << 6) + (b2 - 0x80);  // offset from U+2500
      if (code < 0x50 || code > 0x6C) return true;
    }
  }
  return false;
}

// A terminal made too small during a graph says so, and the graph shows
// again when it is large enough, without a key.
TEST_F(GraphTerminalTest, GraphShowsAgainWhenTheTerminalGrowsBack) {
  start_in_terminal("cd " + testing::quoted(root_.string()) +
                    " && TERM=xterm ZEB_TERMINAL_GRAPHICS=symbols DISPLAY= WAYLAND_DISPLAY= " +
                    testing::quoted(kAnalyzer) + " --graphics auto");
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS", 30)) << last_;
  keys("Enter");
  ASSERT_TRUE(wait_for(
      [](const std::string& s) {
        return s.find("TECHNICAL ANALYSIS FUNCTIONS") == std::string::npos && shows_symbols(s);
      },
      30))
      << last_;
  ASSERT_EQ(testing::run_command(tmux("resize-window -t " + session_ + " -x 60 -y 20")), 0);
  ASSERT_TRUE(wait_for_text("needs a terminal of at least 80 x 25", 30)) << last_;
  ASSERT_EQ(testing::run_command(tmux("resize-window -t " + session_ + " -x 80 -y 25")), 0);
  ASSERT_TRUE(wait_for(
      [](const std::string& s) {
        return s.find("needs a terminal") == std::string::npos &&
               s.find("TECHNICAL ANALYSIS FUNCTIONS") == std::string::npos && shows_symbols(s);
      },
      30))
      << last_;
  keys("Escape");
  ASSERT_TRUE(wait_for_all({"TECHNICAL ANALYSIS FUNCTIONS", "PRICE AND VOLUME", "EXIT"}, 30)) << last_;
  keys("Escape");
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
}

}  // namespace
}  // namespace zeb
