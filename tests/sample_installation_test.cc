// The sample installation as scripts/run-sample builds it: make_sample over a
// copy of sample/, then the analyzer's own start-up steps for the stock cache
// and the index average, and dump_record over the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "analyzer/index_average.h"
#include "core/files/parameter_file.h"
#include "core/files/start_list.h"
#include "core/market/calendar.h"
#include "core/market/earnings_file.h"
#include "core/market/stock_cache_files.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// The installation on disk is built once for the suite, while each test gets its own core and
// cache by going through the start-up steps again. What one test's start-up writes to the copy is
// still there for the next test in the same process.
class SampleInstallationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One copy per test process: ctest runs the tests of this file side by side.
    root_ = new fs::path(testing::fresh_temp_dir("sample-installation"));
    // The copy below does not overwrite, so a file left over here would make it fail.
    fs::remove_all(*root_);
    fs::copy(fs::path(ZEB_SOURCE_DIR) / "sample", *root_, fs::copy_options::recursive);
    std::string tool = (fs::path(ZEB_BINARY_DIR) / "tools" / "make_sample").string();
    // The result is kept for SetUp to assert, so that a failed build of the sample stops each test
    // before its body runs.
    made_ = std::system((tool + " " + root_->string() + " >/dev/null").c_str()) == 0;
  }
  static void TearDownTestSuite() {
    // With an error code a failed clean-up is ignored instead of throwing.
    std::error_code ignored;
    fs::remove_all(*root_, ignored);
    delete root_;
  }

  void SetUp() override {
    ASSERT_TRUE(made_);
    // The order matters: the file system root comes before the files read through it, and the
    // cache is allocated and given its stock files before the index average is worked out from it.
    // A failed assertion here keeps the test body from running.
    core.dos = DosFileSystem(*root_);
    ASSERT_TRUE(read_start_list(core));
    limit_cache_size(core.run);
    ASSERT_TRUE(read_parameter_file(core));
    set_up_calendar(core.calendar);
    ASSERT_FALSE(allocate_stock_cache(core, cache, MemoryLimits(), ExpandedMemory()).failed());
    cache.set_files(make_installation_stock_files());
    ASSERT_FALSE(bring_index_average_up_to_date(core, cache).failed());
  }

  static fs::path* root_;
  static bool made_;
  CoreState core;
  StockCache cache;
};
fs::path* SampleInstallationTest::root_ = nullptr;
bool SampleInstallationTest::made_ = false;

TEST_F(SampleInstallationTest, StocksHoldTheClosesOfTheirSlots) {
  EXPECT_EQ(core.calendar.year, 0);
  EXPECT_EQ(core.calendar.current_day, 180);
  EXPECT_EQ(cache.stock_count(), 30);
  // Slots up to the current day hold this year and those after it still hold last year. Slot 180
  // is 36 weeks after Monday, 01/03/00, which is 09/11/00. Slot 181 counts from Monday, 01/04/99,
  // and falls on 09/14/99.
  const std::vector<std::tuple<std::string, int, int, CalendarDate>> cases = {
      {"IBM", 180, 12389, {9, 11, 0}},   // the current trading day
      {"IBM", 181, 13251, {9, 14, 99}},  // the first slot still holding 1999
      {"IBM", 0, 11530, {1, 3, 0}},     {"CAT", 180, 3681, {9, 11, 0}},
      {"C", 180, 5612, {9, 11, 0}},     {"DIS", 259, 2905, {12, 31, 99}},
  };
  for (const auto& [symbol, slot, cents, date] : cases) {
    SCOPED_TRACE(symbol + " " + std::to_string(slot));
    EXPECT_EQ(slot_date(core.calendar, slot), date);
    // Stocks are known by number, counted from 1, so the symbol is looked up first. The -1 stays
    // if no stock has it.
    int found = -1;
    for (int n = 1; n <= cache.stock_count() && found < 0; ++n)
      if (cache.get_symbol(core, n) && cache.symbol_buffer() == symbol) found = n;
    ASSERT_GT(found, 0);
    ASSERT_TRUE(cache.get_stock(core, found));
    EXPECT_EQ(cache.current().price_cents(slot), cents);
    EXPECT_GT(cache.current().volume(slot), 0);
  }
}

TEST_F(SampleInstallationTest, IndexAverageStandsAtOneHundredOnTheCurrentDay) {
  // 10000 cents is 100.00, and the last update day equals the current day, so the average is up to
  // date.
  EXPECT_EQ(cache.index_record().price_cents(180), 10000);
  EXPECT_EQ(cache.index_record().earnings(kLastUpdateDay), 180);
  EXPECT_TRUE(fs::exists(*root_ / "INDEX.DAT"));
}

TEST_F(SampleInstallationTest, EarningsFileAgreesWithTheStockFiles) {
  ASSERT_TRUE(cache.get_stock(core, 1));
  // A copy, because the current record is changed next. Reading the earnings file has to put back
  // both cleared values, and comparing whole records shows that nothing else changed.
  StockRecord before = cache.current();
  cache.current().set_earnings(5, 0);
  cache.current().set_earnings(kEarningsStartCode, 0);
  cache.store(core, 1);
  ASSERT_TRUE(read_earnings_file(core, cache));
  // Fetched again, so the comparison does not depend on which stock the reading left current.
  ASSERT_TRUE(cache.get_stock(core, 1));
  EXPECT_EQ(cache.current(), before);
}

TEST_F(SampleInstallationTest, DumpRecordShowsAStock) {
  std::string tool = (fs::path(ZEB_BINARY_DIR) / "tools" / "dump_record").string();
  std::string out = testing::command_output(tool + " --root " + root_->string() + " IBM");
  EXPECT_NE(out.find("symbol   IBM    \n"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("name     INTL BUSINESS MACH \n"), std::string::npos);
  // The same close that the cache gives as 12389 cents, here in dollars.
  EXPECT_NE(out.find("\n180 09/11/00 123.89 "), std::string::npos);
  EXPECT_NE(out.find("\n181 09/14/99 132.51 "), std::string::npos);

  std::string direct = testing::command_output(tool + " --root " + root_->string() + " --file " +
                                               (*root_ / "ZEB2" / "DATA" / "IBM.DAT").string());
  // Given the file directly, the tool prints the same text without the first line.
  EXPECT_EQ(direct, out.substr(out.find('\n') + 1));

  // A symbol typed in lower case names the same stock.
  EXPECT_EQ(testing::command_output(tool + " --root " + root_->string() + " ibm"), out);
}

TEST_F(SampleInstallationTest, DumpRecordHelpGoesToStandardOutputAndSucceeds) {
  std::string tool = (fs::path(ZEB_BINARY_DIR) / "tools" / "dump_record").string();
  EXPECT_NE(testing::command_output(tool + " --help").find("usage: dump_record"), std::string::npos);
  EXPECT_EQ(std::system((tool + " --help >/dev/null").c_str()), 0);
  // The return value of system() is a wait status and not the plain exit code, so the test asks
  // just whether it is zero.
  EXPECT_NE(std::system((tool + " --bogus 2>/dev/null").c_str()), 0);
}

}  // namespace
}  // namespace zeb
