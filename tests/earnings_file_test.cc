/*
 * Checks how read_earnings_file carries the blocks of an EPS text file into stock records. The
 * fixture builds a temporary installation and a stock cache over fake stock files; a test composes
 * a file from block(), writes it, runs the reading and then looks at the records through the
 * cache. The reading happens once per loaded cache, so what a test wants read has to be on disk
 * before its first call.
 */
#include "core/market/earnings_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/market/stock_cache.h"
#include "tests/support/fake_stock_files.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

using testing::FakeStockFiles;

// Year line 0 of the worked example: 12/91, then 1.23, 1.35, -0.10, 2.00.
const std::string kYear0 = "12/91   1.23   1.35  -0.10   2.00";
const std::string kYear1 = "        0.01   0.02   0.03   0.04";
const std::string kYear2 = "        1.00  -1.00   9.99  -9.99";
const std::string kYear3 = "        0.50   0.60   0.70   0.80";

// The name starts at column 42, whatever the length of the symbol.
std::string symbol_line(const std::string& symbol, const std::string& name) {
  std::string line = symbol;
  line.resize(42, ' ');
  return line + name;
}

std::string block(const std::string& symbol, const std::string& name = "INTL BUSINESS MACH") {
  return "----------\n" + symbol_line(symbol, name) + "\n----------\n" + kYear0 + "\n" + kYear1 + "\n" +
         kYear2 + "\n" + kYear3 + "\n";
}

class EarningsFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  void SetUp() override {
    root = testing::fresh_temp_dir("eps");
    std::filesystem::create_directories(root / "ZEB2");
    core.dos = DosFileSystem(root);
    core.log.open_in_memory();
    for (const char* s : {"IBM", "GE", "CAT", "C"}) files->add(s);
    cache.set_files(files);
    cache.use_conventional(5, 260);
    ASSERT_TRUE(cache.reload(core, 1));
    cache.mark_list_read();
  }
  void write(const std::string& text) { ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "EPS.ZEB", text)); }
  // Returns a copy, and makes stock n the cache's current one; a test about the current stock has
  // to look at it before calling this.
  StockRecord stock(int n) {
    EXPECT_TRUE(cache.get_stock(core, n));
    return cache.current();
  }
  std::vector<int> quarters(int n) {
    StockRecord r = stock(n);
    std::vector<int> q;
    for (int i = 0; i < 16; ++i) q.push_back(r.earnings(i));
    return q;
  }

  std::filesystem::path root;
  CoreState core;
  std::shared_ptr<FakeStockFiles> files = std::make_shared<FakeStockFiles>();
  StockCache cache;
};

// The prices of the four year lines in cents: -0.10 becomes -10, 9.99 becomes 999.
const std::vector<int> kExampleQuarters = {123, 135,  -10, 200,  1,  2,  3,  4,
                                           100, -100, 999, -999, 50, 60, 70, 80};

TEST_F(EarningsFileTest, ExampleBlockSetsStartCodeAndQuarters) {
  write(block("IBM"));
  ASSERT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(quarters(1), kExampleQuarters);
  // Month * 100 + year: 12/91 gives 1291.
  EXPECT_EQ(stock(1).earnings(kEarningsStartCode), 1291);
  // Names come back padded with blanks to 19 characters.
  EXPECT_EQ(stock(1).name(), "INTL BUSINESS MACH ");
  EXPECT_EQ(quarters(2), std::vector<int>(16, 0));
}

TEST_F(EarningsFileTest, ANameAlreadySetIsKept) {
  cache.get_stock(core, 2);
  cache.current().set_name("GENERAL ELECTRIC");
  write(block("GE", "SOMETHING ELSE") + block("CAT", "CATERPILLAR"));
  ASSERT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(stock(2).name(), "GENERAL ELECTRIC   ");
  EXPECT_EQ(stock(3).name(), "CATERPILLAR        ");
  EXPECT_EQ(quarters(3), kExampleQuarters);
}

TEST_F(EarningsFileTest, ReadOncePerWindowAndTheCurrentStockStays) {
  write(block("IBM"));
  cache.get_stock(core, 3);
  ASSERT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(cache.current_number(), 3);
  EXPECT_EQ(cache.current().symbol_trimmed(), "CAT");
  // Changes to the record after the reading are not overwritten by a second one.
  cache.get_stock(core, 1);
  // A second reading of the file would put 123 back here.
  cache.current().set_earnings(0, 7);
  ASSERT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(stock(1).earnings(0), 7);
}

TEST_F(EarningsFileTest, SymbolsMatchWholeAndUnknownBlocksAreSkipped) {
  // "CAT" must not take C's block; an unknown stock's block is passed over
  // without swallowing the next one.
  write(block("XYZ") + block("C"));
  ASSERT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(quarters(4), kExampleQuarters);
  EXPECT_EQ(quarters(3), std::vector<int>(16, 0));
}

TEST_F(EarningsFileTest, BlocksCutShortOrMalformedChangeNothing) {
  std::string text = "----------\n" + symbol_line("IBM", "NAME") + "\n----------\n" + kYear0 + "\n" + kYear1 +
                     "\n----------\n";  // cut short after two year lines
  text += "----------\n" + kYear0 + "\n" + kYear1 + "\n" + kYear2 + "\n" + kYear3 + "\n";  // no symbol line
  // Without its line end the fourth year line does not count, so GE's block is incomplete too.
  text += block("GE").substr(0, block("GE").size() - 1);  // last line without a line end
  write(text);
  ASSERT_TRUE(read_earnings_file(core, cache));
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(quarters(n), std::vector<int>(16, 0));
    // The name stays blank as well: a block takes effect whole or not at all.
    EXPECT_EQ(stock(n).name(), std::string(19, ' '));
  }
}

TEST_F(EarningsFileTest, FieldsWithoutDigitsKeepTheirValues) {
  cache.get_stock(core, 1);
  cache.current().set_earnings(1, 55);
  cache.current().set_earnings(kEarningsStartCode, 1192);
  std::string text = block("IBM");
  // Same length as the line it replaces, so the columns hold. Month 13 leaves the start code at
  // 1192, and the lone point leaves quarter 1 at 55. "2.0 " lacks its last digit and yields 0, not
  // 200 or 20.
  text.replace(text.find(kYear0), kYear0.size(), "13/91   1.23    .    -0.10   2.0 ");
  write(text);
  ASSERT_TRUE(read_earnings_file(core, cache));
  std::vector<int> expected = kExampleQuarters;
  expected[1] = 55;
  expected[3] = 0;
  EXPECT_EQ(quarters(1), expected);
  EXPECT_EQ(stock(1).earnings(kEarningsStartCode), 1192);
}

// The symbol line is 42 + 4 = 46 characters, and 274 blanks bring it to exactly 320. The four
// dashes after them are then read as the next line, which is why no separator of its own follows.
TEST_F(EarningsFileTest, LongLinesAreCutAndTheRestReadAsALine) {
  // A symbol line of more than 320 characters: its rest "-..." is the separator.
  std::string text = "----------\n" + symbol_line("IBM", "NAME") + std::string(320 - 46, ' ') + "----\n" +
                     kYear0 + "\n" + kYear1 + "\n" + kYear2 + "\n" + kYear3 + "\n";
  write(text);
  ASSERT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(quarters(1), kExampleQuarters);
}

TEST_F(EarningsFileTest, MissingFileIsLoggedAndCountsAsRead) {
  EXPECT_TRUE(read_earnings_file(core, cache).is_not_found());
  EXPECT_NE(core.log.memory().find("\nOpen Failed For EPS File : \\ZEB2\\EPS.ZEB"), std::string::npos);
  write(block("IBM"));
  // Succeeds without opening the file that now exists: the failed attempt used up the one reading,
  // so IBM's quarters stay 0.
  EXPECT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(quarters(1), std::vector<int>(16, 0));
}

TEST_F(EarningsFileTest, ExpandedMemoryGetsTheSameValues) {
  // Replaces the conventional set-up of the fixture, so the blocks are allocated and the stocks
  // loaded again before the reading.
  cache.use_expanded(5, 260, ExpandedMemory());
  cache.allocate_blocks();
  ASSERT_TRUE(cache.reload(core, 1));
  write(block("GE"));
  ASSERT_TRUE(read_earnings_file(core, cache));
  EXPECT_EQ(quarters(2), kExampleQuarters);
  EXPECT_EQ(stock(2).name(), "INTL BUSINESS MACH ");
}

}  // namespace
}  // namespace zeb
