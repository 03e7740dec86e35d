// End to end, as a new user at an 80 x 25 terminal: on a copy of the sample
// installation, open the historical data of the first stock from the main
// screen, split it 2 for 1 on the current trading day, leave the stock, end
// the program; dump_record and the export then show every close halved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tmux_terminal.h"

namespace zeb {
namespace {

using testing::quoted;

const std::string kBin = std::string(ZEB_BINARY_DIR);

// Cents of a "12.34" text.
long cents_of(const std::string& price) {
  const size_t point = price.find('.');
  if (point == std::string::npos) return -1;
  return std::atol(price.substr(0, point).c_str()) * 100 + std::atol(price.substr(point + 1).c_str());
}

// dump_record's slot lines: slot -> close in cents and volume.
std::map<int, std::pair<long, long>> dumped_days(const std::string& dump) {
  std::map<int, std::pair<long, long>> days;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int slot;
    std::string date, close;
    long volume;
    if (fields >> slot >> date >> close >> volume && date.size() == 8) days[slot] = {cents_of(close), volume};
  }
  return days;
}

// The export's closing prices (third column) by day number.
std::map<int, long> exported_closes(const std::string& csv) {
  std::map<int, long> closes;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    if (cells.size() >= 3 && !cells[2].empty()) closes[std::atoi(cells[0].c_str())] = cents_of(cells[2]);
  }
  return closes;
}

class DataScreensTerminalTest : public testing::TerminalTest {
 protected:
  DataScreensTerminalTest() : TerminalTest("zeb-e2e-data") {}
  std::string dump() const {
    std::string out;
    testing::run_command(quoted(kBin + "/tools/dump_record") + " --root " + quoted(root_.string()) + " 1",
                         &out);
    return out;
  }
  std::string exported() const {
    std::string out;
    testing::run_command(quoted(kBin + "/analyzer/analyzer") + " --root " + quoted(root_.string()) +
                             " --export 1 --stock AA 2>/dev/null",
                         &out);
    return out;
  }
};

TEST_F(DataScreensTerminalTest, SplitOnTheHistoricalDataScreenHalvesEveryClose) {
  const auto before = dumped_days(dump());
  const auto closes_before = exported_closes(exported());
  ASSERT_EQ(before.size(), 260u);
  ASSERT_FALSE(closes_before.empty());

  start_in_terminal("cd " + quoted(root_.string()) + " && TERM=xterm " + quoted(kBin + "/analyzer/analyzer") +
                    " --graphics=none --root " + quoted(root_.string()));
  ASSERT_TRUE(wait_for_all({"TECHNICAL ANALYSIS FUNCTIONS", "HISTORICAL DATA", "NAME : AA"}, 30)) << last_;
  // Tab to the right-hand buttons, down to HISTORICAL DATA.
  keys("Tab Down Enter");
  ASSERT_TRUE(wait_for_all({"  HISTORICAL DATA  ", "DAY    DATE         PRICE     VOLUME", "31.66"}))
      << last_;
  // OTHER, then STOCK SPLIT; the form offers 2 for 1.
  keys("Down Down Down Enter");
  ASSERT_TRUE(wait_for_text("LOG DATA TO DISK")) << last_;
  keys("Down Down Enter");
  ASSERT_TRUE(wait_for_all({"STOCK SPLIT", "SPLIT SHARES : 02", "FOR SHARES : 01"})) << last_;
  keys("Enter");
  // The current trading day's 31.66 is now 15.83, so far in the working copy.
  ASSERT_TRUE(wait_for_text("15.83")) << last_;
  EXPECT_EQ(dumped_days(dump()), before) << "nothing is written before the stock is left";
  // OTHER, then EXIT (the list offers STOCK SPLIT again: three further down).
  keys("Down Down Down Enter");
  ASSERT_TRUE(wait_for_text("CANCEL CHANGES")) << last_;
  keys("Down Down Down Enter");
  ASSERT_TRUE(wait_for_text("TECHNICAL ANALYSIS FUNCTIONS")) << last_;
  keys("Escape");
  ASSERT_TRUE(wait_for_text("EXIT=", 30)) << last_;
  EXPECT_NE(last_.find("EXIT=0"), std::string::npos) << last_;

  const auto after = dumped_days(dump());
  ASSERT_EQ(after.size(), 260u);
  for (const auto& [slot, day] : before) {
    EXPECT_EQ(after.at(slot).first, day.first / 2) << "slot " << slot;
    EXPECT_EQ(after.at(slot).second, day.second) << "slot " << slot << ": volumes stay";
  }
  const auto closes_after = exported_closes(exported());
  ASSERT_EQ(closes_after.size(), closes_before.size());
  for (const auto& [day, close] : closes_before) EXPECT_EQ(closes_after.at(day), close / 2) << "day " << day;
}

}  // namespace
}  // namespace zeb
