// End to end: the interactive updater on a copy of the sample installation,
// in a tmux terminal of 80 x 25 with a private server, driven by keys as a
// user drives it and read back with capture-pane. Every wait is bounded.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/files/parameter_file.h"
#include "core/files/start_list.h"
#include "core/market/calendar.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"
#include "tests/support/tmux_terminal.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

const std::string kUpdater = std::string(ZEB_BINARY_DIR) + "/updater/updater";

using testing::quoted;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A report line as the run window logs it: blank-padded to 76 characters.
std::string logged(std::string line) {
  line.resize(76, ' ');
  return "\r\n" + line + "\r\n";
}

// Every file of a directory tree by its relative path, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    read_file(entry.path(), bytes);
    files[fs::relative(entry.path(), dir).string()] = bytes;
  }
  return files;
}

class UpdaterTerminalTest : public testing::TerminalTest {
 protected:
  UpdaterTerminalTest() : TerminalTest("zeb-e2eupd") {}
  // Starts the updater on the installation copy.
  void start() {
    start_in_terminal("cd / && TERM=xterm " + quoted(kUpdater) + " --root " + quoted(root_.string()));
  }
};

TEST_F(UpdaterTerminalTest, DailyDowJonesUpdateRunNonStop) {
  start();
  ASSERT_TRUE(wait_for_all({"ZEB/2 SYSTEM DATE", "LAST UPDATE : 09/11 = DAY 181 : 09/11/00", "CONTINUE",
                            "INCREASE DAY", "DECREASE DAY"}))
      << last_;
  // Focus starts on CONTINUE; INCREASE DAY is the next button.
  keys("Tab Enter");
  ASSERT_TRUE(wait_for_all({"LAST UPDATE : 09/12 = DAY 182 : 09/12/00"})) << last_;
  keys("BTab Enter");

  ASSERT_TRUE(wait_for_all(
      {"SELECT TIME FRAME", " DAILY DATA ", " HOLIDAY ", " HISTORICAL DATA ", " GENERATE SCRIPT "}))
      << last_;
  EXPECT_FALSE(contains(last_, "ZEB/2 SYSTEM DATE")) << last_;
  keys("Enter");  // the preselected first item
  ASSERT_TRUE(
      wait_for_all({"SELECT FILE TYPE", " DOW JONES ", " COMPUSERVE ", " GENIE ", " PRODIGY ", " OTHER "}))
      << last_;
  keys("Enter");

  const std::vector<std::string> header = {
      ">>> ZEB Automated Stock File Update",
      ">>> Update Type = DAILY QUOTES ",
      ">>> Update Day  = 0.182",
      ">>> Data Source = DOW JONES NEWS RETRIEVAL ",
      ">>> Quote File  = \\PCPLUS\\PCPLUS.LOG ",
      ">>> Stock List  = \\ZEB2\\STOCKS.LST ",
  };
  std::vector<std::string> run_window = header;
  for (const char* t : {"ZEB AUTOMATED UPDATE", "??? Press CONTINUE or NON-STOP Button To Begin", "CONTINUE",
                        "NON-STOP", "EXIT"})
    run_window.push_back(t);
  ASSERT_TRUE(wait_for_all(run_window)) << last_;
  EXPECT_FALSE(contains(last_, "SELECT FILE TYPE")) << last_;

  keys("Tab Enter");  // NON-STOP
  ASSERT_TRUE(wait_for_all({">>> End Of File:  Updates = 30/30,  Errors = 0",
                            "??? Press CONTINUE, NON-STOP, or EXIT Button", "Stocks Updated   = 30",
                            "Total Errors     = 0"}))
      << last_;
  keys("Tab Enter");  // EXIT
  ASSERT_TRUE(wait_for_all({"EXIT="})) << last_;
  EXPECT_TRUE(contains(last_, "EXIT=0")) << last_;
  EXPECT_FALSE(contains(last_, "ZEB AUTOMATED UPDATE")) << "the screen was not cleared\n" << last_;

  // The stock files and the parameter file, as a later run reads them.
  CoreState core;
  core.dos = DosFileSystem(root_);
  ASSERT_TRUE(read_start_list(core));
  ASSERT_TRUE(read_parameter_file(core));
  set_up_calendar(core.calendar);
  EXPECT_EQ(core.calendar.current_day, 181) << "the increased day is kept";
  StockCache cache;
  cache.use_conventional(65, 260);
  cache.set_files(make_installation_stock_files());
  ASSERT_TRUE(cache.reload(core, 1));
  int ibm = 0;
  for (int i = 1; i <= cache.stock_count() && ibm == 0; ++i) {
    cache.get_stock(core, i);
    if (cache.current().symbol_trimmed() == "IBM") ibm = i;
  }
  ASSERT_GT(ibm, 0);
  cache.get_stock(core, ibm);
  EXPECT_EQ(cache.current().price_cents(181), 12438);  // 09/12/00 from the capture log
  EXPECT_EQ(cache.current().volume(181), 64329);
  EXPECT_EQ(cache.current().price_cents(180), 12389);  // 09/11/00 stays

  // The log holds the report lines the window logs, in order, and none of
  // its prompts or progress lines.
  const std::string log = log_text();
  std::vector<std::string> lines = header;
  lines.push_back(">>> CLOSE=124.38 VOLUME=64329 SYMBOL=IBM");
  lines.push_back(">>> End Of File:  Updates = 30/30,  Errors = 0");
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = log.find(logged(line), at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
    at = found + 1;
  }
  EXPECT_FALSE(contains(log, "???")) << log;
  EXPECT_FALSE(contains(log, "\r\n... ")) << log;
  EXPECT_NE(log.find("\r\nMemory Unused  = 300000 \r\nZEB : End", at), std::string::npos) << log;
}

// Esc in either selection window ends the run without the run window: no
// stock file, no parameter file changes.
TEST_F(UpdaterTerminalTest, EscInASelectionWindowEndsTheRunAndChangesNothing) {
  struct Case {
    const char* keys_before;  // in the time-frame window, before the Esc
    const char* window;
  } cases[] = {{"", "SELECT TIME FRAME"}, {"Enter", "SELECT FILE TYPE"}};
  const std::map<std::string, std::string> before = snapshot(root_ / "ZEB2");
  for (const Case& c : cases) {
    session_ = std::string("e2e-") + (*c.keys_before ? "source" : "frame");
    fs::remove(root_ / "ZEB2" / "LOG.ZEB");
    start();
    ASSERT_TRUE(wait_for_all({"LAST UPDATE"})) << last_;
    keys("Enter");  // CONTINUE, the day unchanged
    ASSERT_TRUE(wait_for_all({"SELECT TIME FRAME"})) << last_;
    if (*c.keys_before) keys(c.keys_before);
    ASSERT_TRUE(wait_for_all({c.window})) << last_;
    keys("Escape");
    ASSERT_TRUE(wait_for_all({"EXIT="})) << c.window << "\n" << last_;
    EXPECT_TRUE(contains(last_, "EXIT=0")) << c.window << "\n" << last_;

    const std::string log = log_text();
    EXPECT_FALSE(contains(log, ">>> ")) << c.window << ": the run window opened\n" << log;
    EXPECT_TRUE(contains(log, "\r\nZEB : End")) << c.window << "\n" << log;
    std::map<std::string, std::string> after = snapshot(root_ / "ZEB2");
    after.erase("LOG.ZEB");
    EXPECT_TRUE(after == before) << c.window << ": a file of the installation changed";
  }
}

}  // namespace
}  // namespace zeb
