// Runs `analyzer --export` on a fresh copy of the sample installation, for
// every table of its table file, as a user or a script would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analyzer/engine/sample_tables.h"
#include "analyzer/engine/value_text.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::vector<std::string> lines;
};

class ExportSample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("zeb_export_sample_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::copy(ZEB_SOURCE_DIR "/sample", root_, fs::copy_options::recursive);
    const std::string make =
        std::string(ZEB_BINARY_DIR "/tools/make_sample ") + root_.string() + " >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // Standard error goes with the output unless `errors` sends it elsewhere.
  static Outcome run(const std::string& args, const std::string& errors = "2>&1") {
    const std::string cmd = std::string(ZEB_BINARY_DIR "/analyzer/analyzer --root ") + root_.string() + " " +
                            args + " " + errors + " </dev/null";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) r.lines.push_back(l);
    return r;
  }

  static fs::path root_;
};

fs::path ExportSample::root_;

TEST_F(ExportSample, EveryTableOfTheSampleExports) {
  const AnalysisTables tables = sample_tables();
  for (int t = 0; t < tables.max_tables && tables.column(t, 0).code() != 0; ++t) {
    const Outcome r = run("--export " + std::to_string(t + 1) + " --stock IBM");
    ASSERT_EQ(r.status, 0) << "table " << t + 1 << ": " << r.out.substr(0, 300);
    ASSERT_FALSE(r.lines.empty());
    std::string header = tables.is_comparison(t) ? "#,SYMBOL" : "DAY,DATE";
    for (int c = 0; c < tables.shown_columns(t); ++c) {
      std::string name = tables.name(t, c).text();
      header += "," + name.substr(0, name.find_last_not_of(' ') + 1);
    }
    EXPECT_EQ(r.lines[0], header) << "table " << t + 1;
    // Per-day: 260 days and three statistics. Comparison: 30 stocks and the
    // index average on pages of 10, each page with its statistics.
    const size_t rows = tables.is_comparison(t) ? (10 + 3) * 3 + (1 + 3) : 260 + 3;
    EXPECT_EQ(r.lines.size(), 1 + rows) << "table " << t + 1;
    const std::string last = r.lines.back();
    EXPECT_EQ(last.substr(0, 4), "MAX,") << "table " << t + 1;
  }
}

TEST_F(ExportSample, DayRowsCarryTheDisplayedDayAndDate) {
  const Outcome r = run("--export 1 --stock 0");
  ASSERT_EQ(r.status, 0) << r.out;
  // The sample's current trading day is day 180 of 2000: the oldest row is
  // day 182 of 1999, the newest day 181 of 2000.
  EXPECT_EQ(r.lines[1].substr(0, 13), "182,09/14/99,");
  EXPECT_EQ(r.lines[260].substr(0, 13), "181,09/11/00,");
  EXPECT_EQ(r.lines[261].substr(0, 5), "AVG,,");
}

TEST_F(ExportSample, StocksByNumberAndSymbolGiveTheSameTable) {
  const Outcome by_symbol = run("--export 1 --stock ibm");
  const Outcome by_number = run("--export 1 --stock 17");
  const Outcome fallback = run("--export 1");
  ASSERT_EQ(by_symbol.status, 0);
  EXPECT_EQ(by_symbol.out, by_number.out);
  EXPECT_NE(fallback.out, by_number.out);  // stock 1 by default
}

TEST_F(ExportSample, BadArgumentsAndStartUpFailures) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"--export 61", 2, "no table 61"},
      {"--export 0", 2, "no table 0"},
      {"--export 1 --stock NOSUCH", 2, "no stock NOSUCH"},
      {"--export 1 --stock 31", 2, "no stock 31"},
      {"--export 1 \\\\ZEB2\\\\NONE.ZEB", 1, "OPEN FAILED FOR FILE"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
  }
}

// Directional movement and both directional indexes lie in 0.00..100.00 on
// every day of every sample stock; MSFT's +DI 14 of 01/04/00 and 01/05/00,
// worked out from its closes, is 90.46 and 90.70 (a product past 32 bits
// once showed it as -84.62 and -88.34).
TEST_F(ExportSample, DirectionalIndexesStayWithinHundredOnEveryStock) {
  for (int stock = 0; stock <= 30; ++stock) {
    const Outcome r = run("--export 7 --stock " + std::to_string(stock));
    ASSERT_EQ(r.status, 0) << r.out;
    for (size_t i = 1; i + 3 < r.lines.size(); ++i) {
      std::stringstream line(r.lines[i]);
      std::vector<std::string> fields;
      for (std::string f; std::getline(line, f, ',');) fields.push_back(f);
      for (size_t c = 3; c < fields.size(); ++c) {
        if (fields[c].empty()) continue;  // no data
        const double v = std::stod(fields[c]);
        EXPECT_TRUE(v >= 0 && v <= 100) << "stock " << stock << ": " << r.lines[i];
      }
    }
  }
  const Outcome msft = run("--export 7 --stock MSFT");
  ASSERT_GT(msft.lines.size(), 82u);
  EXPECT_EQ(msft.lines[81], "002,01/04/00,112.62,100.00,90.46,0.00");
  EXPECT_EQ(msft.lines[82], "003,01/05/00,113.81,100.00,90.70,0.00");
}

// Every per-day table of the sample for every stock in one run: each
// stock's rows are those of its own export, after its number and symbol.
TEST_F(ExportSample, EveryStockInOneRunGivesEachStockTheRowsOfItsOwnExport) {
  const AnalysisTables tables = sample_tables();
  for (int t = 0; t < tables.max_tables && tables.column(t, 0).code() != 0; ++t) {
    if (tables.is_comparison(t)) continue;
    const std::string table = std::to_string(t + 1);
    const Outcome all = run("--export " + table + " --stock all", "2>/dev/null");
    ASSERT_EQ(all.status, 0) << "table " << table;
    ASSERT_EQ(all.lines.size(), 1 + 30 * (260 + 3)) << "table " << table;
    size_t at = 1;
    for (int stock = 1; stock <= 30; ++stock) {
      const Outcome alone = run("--export " + table + " --stock " + std::to_string(stock), "2>/dev/null");
      ASSERT_EQ(alone.status, 0);
      ASSERT_EQ(alone.lines.size(), 264u);
      if (stock == 1) {
        EXPECT_EQ(all.lines[0], "STOCK,SYMBOL," + alone.lines[0]) << "table " << table;
      }
      const std::string symbol = all.lines[at].substr(0, all.lines[at].find(',', 3));
      for (size_t i = 1; i < alone.lines.size(); ++i, ++at) {
        ASSERT_EQ(all.lines[at].substr(0, std::to_string(stock).size() + 1), std::to_string(stock) + ",");
        EXPECT_EQ(all.lines[at], symbol + "," + alone.lines[i]) << "table " << table << ", stock " << stock;
      }
    }
  }
  // By symbol and number, in the order given; the index average when named.
  const Outcome list = run("--export 3 --stock ibm,0,1", "2>/dev/null");
  ASSERT_EQ(list.status, 0);
  ASSERT_EQ(list.lines.size(), 1u + 3 * 263);
  EXPECT_EQ(list.lines[1].substr(0, 7), "17,IBM,");
  EXPECT_EQ(list.lines[264].substr(0, 8), "0,INDEX,");
  EXPECT_EQ(list.lines[527].substr(0, 2), "1,");
  // A comparison table already covers every stock.
  const Outcome comparison = run("--export 9 --stock all");
  EXPECT_EQ(comparison.status, 2);
  EXPECT_NE(comparison.out.find("comparison table"), std::string::npos) << comparison.out;
}

// Output that cannot be written is a failed export, not a finished one.
TEST_F(ExportSample, AFullDiskFailsTheExport) {
  const Outcome r = run("--export 1 --stock all", "2>&1 >/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("could not be written"), std::string::npos) << r.out;
}

TEST_F(ExportSample, NothingIsWrittenButTheIndexAverage) {
  const Outcome r = run("--export 3 --stock 5");
  ASSERT_EQ(r.status, 0);
  EXPECT_FALSE(fs::exists(root_ / "ZEB2" / "LOG.ZEB"));
  for (const auto& e : fs::recursive_directory_iterator(root_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace zeb
