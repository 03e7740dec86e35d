// `analyzer --graph` on a fresh copy of the sample installation: the PNG of
// one graph screen, the exit statuses, and nothing else written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analyzer/graph_export.h"
#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class GraphExport : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zeb::testing::fresh_temp_dir("zeb-graph-export");
    fs::remove_all(root_);
    fs::copy(ZEB_SOURCE_DIR "/sample", root_, fs::copy_options::recursive);
    const std::string make =
        std::string(ZEB_BINARY_DIR "/tools/make_sample ") + root_.string() + " >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The first run brings the index average up to date; later runs leave it.
    run("--graph 1 --png " + (root_ / "first.png").string());
    fs::remove(root_ / "first.png");
  }
  void TearDown() override { fs::remove_all(root_); }

  int run(const std::string& args) {
    const std::string cmd = std::string(ZEB_BINARY_DIR "/analyzer/analyzer --root ") + root_.string() + " " +
                            args + " >" + (root_ / "out.txt").string() + " 2>&1 </dev/null";
    const int st = std::system(cmd.c_str());
    std::string out;
    read_file(root_ / "out.txt", out);
    fs::remove(root_ / "out.txt");
    last_output_ = out;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::map<std::string, std::string> files() {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root_))
      if (e.is_regular_file()) read_file(e.path(), all[fs::relative(e.path(), root_).string()]);
    return all;
  }

  fs::path root_;
  std::string last_output_;
};

TEST_F(GraphExport, WritesTheScreenAndNothingElse) {
  const auto before = files();
  const fs::path png = root_ / "ibm.png";
  ASSERT_EQ(run("--graph 1 --stock ibm --png " + png.string() + " --time-scale 8 --display-type 11"), 0)
      << last_output_;
  std::string bytes;
  ASSERT_TRUE(read_file(png, bytes).is_ok());
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // Width and height from the header: Hercules 720 x 348.
  auto be32 = [&](size_t at) {
    // The casts to uint8_t keep bytes of 0x80 and up from turning negative where char is signed.
    // Width 720 is stored as 00 00 02 D0: 2 x 256 + 208.
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]);
  };
  EXPECT_EQ(be32(16), 720u);
  EXPECT_EQ(be32(20), 348u);
  auto after = files();
  after.erase("ibm.png");
  EXPECT_EQ(after, before);
}

TEST_F(GraphExport, BadArgumentsAndComparisonTablesExitWithTwo) {
  const std::string png = " --png " + (root_ / "x.png").string();
  EXPECT_EQ(run("--graph 0" + png), 2);
  EXPECT_EQ(run("--graph 1 --stock NOSUCH" + png), 2);
  EXPECT_EQ(run("--graph 1 --time-scale 16" + png), 2);
  EXPECT_EQ(run("--graph 1 --display-type 7" + png), 2);
  EXPECT_EQ(run("--graph 1"), 2);  // no --png
  // This run must stay directly before the search of last_output_, which the next run replaces.
  EXPECT_EQ(run("--graph 9" + png), 2) << "table 9 is a comparison table";
  EXPECT_NE(last_output_.find("comparison"), std::string::npos) << last_output_;
  EXPECT_FALSE(fs::exists(root_ / "x.png"));
  // The shell halves the backslashes, so the program receives \NO\START.ZEB. The status is 1 here,
  // apart from the 2 of the bad arguments above.
  EXPECT_EQ(run("--graph 1" + png + " \\\\NO\\\\START.ZEB"), 1);
}

// Every stock in one run: a file per stock named by its symbol, each the
// screen a run for that stock alone writes; nothing else written.
TEST_F(GraphExport, EveryStockGoesToAFileNamedByItsSymbol) {
  const fs::path alone = root_ / "alone";
  const fs::path dir = root_ / "graphs";
  fs::create_directories(alone);
  const std::vector<std::string> symbols = {"AA", "IBM", "MSFT"};
  for (const std::string& symbol : symbols)
    ASSERT_EQ(run("--graph 1 --stock " + symbol + " --png " + (alone / (symbol + ".PNG")).string()), 0)
        << last_output_;
  fs::create_directories(dir);
  const auto before = files();
  ASSERT_EQ(run("--graph 1 --stock all --png " + dir.string()), 0) << last_output_;
  EXPECT_EQ(last_output_, "");
  auto after = files();
  size_t graphs = 0;
  for (auto it = after.begin(); it != after.end();) {
    if (it->first.rfind("graphs/", 0) == 0) {
      ++graphs;
      EXPECT_EQ(it->first.substr(it->first.size() - 4), ".PNG") << it->first;
      it = after.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_EQ(graphs, 30u);  // the sample's 30 stocks, not the index average
  EXPECT_EQ(after, before);
  for (const std::string& symbol : symbols) {
    std::string together, by_itself;
    ASSERT_TRUE(read_file(dir / (symbol + ".PNG"), together).is_ok()) << symbol;
    ASSERT_TRUE(read_file(alone / (symbol + ".PNG"), by_itself).is_ok()) << symbol;
    EXPECT_TRUE(together == by_itself) << symbol;
  }
}

TEST_F(GraphExport, AListOfStocksWritesEachOnceAndSaysWhatFailed) {
  const fs::path dir = root_ / "graphs";
  fs::create_directories(dir / "IBM.PNG");  // a directory where IBM's file would go
  EXPECT_EQ(run("--graph 1 --stock ibm,0,17,AA --png " + dir.string()), 1);
  EXPECT_NE(last_output_.find("cannot write " + (dir / "IBM.PNG").string()), std::string::npos)
      << last_output_;
  EXPECT_TRUE(fs::is_regular_file(dir / "INDEX.PNG"));
  EXPECT_TRUE(fs::is_regular_file(dir / "AA.PNG"));
  EXPECT_TRUE(fs::is_directory(dir / "IBM.PNG"));
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir)) entries += e.path().filename() != "IBM.PNG";
  EXPECT_EQ(entries, 2u);  // no temporaries left

  // --png must name a directory; a comparison table is a table.
  EXPECT_EQ(run("--graph 1 --stock all --png " + (root_ / "none").string()), 2);
  EXPECT_NE(last_output_.find("no such directory"), std::string::npos) << last_output_;
  EXPECT_EQ(run("--graph 1 --stock 1,2 --png " + (root_ / "ZEB2" / "START.ZEB").string()), 2);
  EXPECT_NE(last_output_.find("not a directory"), std::string::npos) << last_output_;
  EXPECT_EQ(run("--graph 9 --stock all --png " + dir.string()), 2);
  EXPECT_EQ(run("--graph 1 --stock 1,NOSUCH --png " + dir.string()), 2);
}

// A symbol never decides which other file is written: where it is no file
// name of its own (or another stock's of the run too), the stock's number
// names the file.
TEST(GraphFileNames, SymbolsThatAreNoFileNamesOfTheirOwnGiveTheNumber) {
  using Why = GraphFileName::Why;
  struct Case {
    int stock;
    const char* symbol;
    const char* name;
    Why why;
  } cases[] = {
      {1, "IBM", "IBM.PNG", Why::kSymbol},
      {2, "BRK.B", "BRK.B.PNG", Why::kSymbol},
      {3, "A_1-X", "A_1-X.PNG", Why::kSymbol},
      {4, "../X", "STOCK0004.PNG", Why::kUnsafeSymbol},
      {5, "A/B", "STOCK0005.PNG", Why::kUnsafeSymbol},
      {6, "", "STOCK0006.PNG", Why::kUnsafeSymbol},
      {7, ".", "STOCK0007.PNG", Why::kUnsafeSymbol},
      {8, "..", "STOCK0008.PNG", Why::kUnsafeSymbol},
      {9, "-RF", "STOCK0009.PNG", Why::kUnsafeSymbol},
      {10, "A B", "STOCK0010.PNG", Why::kUnsafeSymbol},
      {11, "\x1b[2J", "STOCK0011.PNG", Why::kUnsafeSymbol},
      {12, "X\\Y", "STOCK0012.PNG", Why::kUnsafeSymbol},
      {13, "ABCDEFGH", "STOCK0013.PNG", Why::kUnsafeSymbol},
      {14, "abc", "STOCK0014.PNG", Why::kSharedSymbol},
      {15, "ABC", "STOCK0015.PNG", Why::kSharedSymbol},
      {1040, "\xc3\xa9", "STOCK1040.PNG", Why::kUnsafeSymbol},
      {0, "INDEX", "INDEX.PNG", Why::kSymbol},
      {16, "DUP", "DUP.PNG", Why::kSymbol},
      {16, "DUP", "DUP.PNG", Why::kSymbol},  // the same stock twice is not two stocks
  };
  std::vector<int> stocks;
  std::vector<std::string> symbols;
  for (const Case& c : cases) {
    stocks.push_back(c.stock);
    symbols.push_back(c.symbol);
  }
  const std::vector<GraphFileName> names = graph_file_names(stocks, symbols);
  ASSERT_EQ(names.size(), std::size(cases));
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i].name, cases[i].name) << cases[i].stock;
    EXPECT_EQ(names[i].why, cases[i].why) << cases[i].stock;
  }
}

}  // namespace
}  // namespace zeb
