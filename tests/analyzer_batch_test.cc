// The analyzer program run from a batch file: "analyzer *START_LIST" with no
// terminal. A start-up that fails must say on standard error which file it
// could not open, since no screen shows the message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class AnalyzerBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::fresh_temp_dir("analyzer-batch");
    fs::copy(fs::path(ZEB_SOURCE_DIR) / "sample", root, fs::copy_options::recursive);
    std::string tool = (fs::path(ZEB_BINARY_DIR) / "tools" / "make_sample").string();
    ASSERT_EQ(std::system((tool + " '" + root.string() + "' >/dev/null").c_str()), 0);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // Runs the analyzer without a terminal; the exit status.
  int run_analyzer(const std::string& start_list) {
    std::string program = (fs::path(ZEB_BINARY_DIR) / "analyzer" / "analyzer").string();
    std::string command = "TERM=dumb " + program + " --graphics none --root '" + root.string() + "' '" +
                          start_list + "' </dev/null >/dev/null 2>'" + (root / "stderr").string() + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string standard_error() {
    std::string s;
    read_file(root / "stderr", s);
    return s;
  }
  fs::path root;
};

TEST_F(AnalyzerBatchTest, FinishedRunSucceedsWithoutAFailureMessage) {
  EXPECT_EQ(run_analyzer("*\\ZEB2\\START.ZEB"), 0);
  EXPECT_EQ(standard_error().find("FAILED"), std::string::npos) << standard_error();
}

TEST_F(AnalyzerBatchTest, MissingFileIsNamedOnStandardError) {
  struct Case {
    const char* removed;  // inside the installation, empty for none
    const char* start_list;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"ZEB2/PARMS.ZEB", "*\\ZEB2\\START.ZEB",
       "analyzer: **** OPEN FAILED FOR FILE ====> \\ZEB2\\PARMS.ZEB\n"},
      {"ZEB2/TABLE.ZEB", "*\\ZEB2\\START.ZEB",
       "analyzer: **** OPEN FAILED FOR FILE ====> \\ZEB2\\TABLE.ZEB\n"},
      {"", "*\\ZEB2\\NONE.ZEB", "analyzer: **** OPEN FAILED FOR FILE ====> \\ZEB2\\NONE.ZEB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string kept;
    if (*c.removed) {
      ASSERT_TRUE(read_file(root / c.removed, kept));
      fs::remove(root / c.removed);
    }
    EXPECT_EQ(run_analyzer(c.start_list), 1);
    EXPECT_NE(standard_error().find(c.expected), std::string::npos) << standard_error();
    if (*c.removed) {
      ASSERT_TRUE(write_file_atomic(root / c.removed, kept));
    }
  }
}

// The files of the installation, by path, with their bytes (the log and
// the runs' own output left out).
std::map<std::string, std::string> installation_files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || name == "LOG.ZEB" || name == "stderr" || name == "stdout") continue;
    std::string bytes;
    read_file(entry.path(), bytes);
    files[fs::relative(entry.path(), root).string()] = bytes;
  }
  return files;
}

// A start list naming a data directory that does not exist is not an
// installation whose stocks have no data: every program stops at start-up,
// names the directory on standard error, exits 1 and writes nothing (no
// index average, no stock file, the date where it was).
TEST_F(AnalyzerBatchTest, AMissingDataDirectoryStopsEveryProgramWritingNothing) {
  std::string start;
  ASSERT_TRUE(read_file(root / "ZEB2" / "START.ZEB", start));
  const size_t at = start.find("#02=\\ZEB2\\DATA\\");
  ASSERT_NE(at, std::string::npos);
  start.replace(at, 15, "#02=\\NODATA\\");
  ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "START.ZEB", start));
  const std::map<std::string, std::string> before = installation_files(root);
  ASSERT_EQ(before.count("INDEX.DAT"), 0u);
  const fs::path bin(ZEB_BINARY_DIR);
  const std::string r = " --root '" + root.string() + "'";
  const std::string png = (root / "graph.png").string();
  struct Case {
    std::string command;
    const char* named;
  } cases[] = {
      {(bin / "analyzer" / "analyzer").string() + " --graphics none" + r + " '*\\ZEB2\\START.ZEB'",
       "analyzer: **** OPEN FAILED FOR FILE ====> \\NODATA\\\n"},
      {(bin / "analyzer" / "analyzer").string() + r + " --export 1 --stock IBM",
       "analyzer: **** OPEN FAILED FOR FILE ====> \\NODATA\\\n"},
      {(bin / "analyzer" / "analyzer").string() + r + " --graph 1 --stock IBM --png '" + png + "'",
       "analyzer: **** OPEN FAILED FOR FILE ====> \\NODATA\\\n"},
      {(bin / "updater" / "updater").string() + r + " '*\\ZEB2\\START.ZEB'",
       "updater: cannot open the data directory \"\\NODATA\\\"\n"},
      {(bin / "tools" / "dump_record").string() + r + " IBM", "dump_record: data directory \\NODATA\\ ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string run = "TERM=dumb " + c.command + " </dev/null >'" + (root / "stdout").string() +
                            "' 2>'" + (root / "stderr").string() + "'";
    const int status = std::system(run.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_NE(standard_error().find(c.named), std::string::npos) << standard_error();
    EXPECT_NE(standard_error().find("no such directory"), std::string::npos) << standard_error();
    EXPECT_TRUE(installation_files(root) == before);
    EXPECT_FALSE(fs::exists(png));
  }
}

// A stock whose file is missing is named on standard error by the runs
// without a screen (once), shows no data, and keeps the index average from
// being stored without it; dump_record does not print its empty record.
TEST_F(AnalyzerBatchTest, AMissingStockFileIsNamedAndKeepsTheIndexFromBeingStored) {
  fs::remove(root / "ZEB2" / "DATA" / "IBM.DAT");
  const fs::path bin(ZEB_BINARY_DIR);
  const std::string r = " --root '" + root.string() + "'";
  const std::string line = "open failed for stock file \\ZEB2\\DATA\\IBM.DAT: its stock has no data\n";
  struct Case {
    std::string command;
    int status;
    std::string error;
  } cases[] = {
      {(bin / "analyzer" / "analyzer").string() + r + " --export 1 --stock IBM", 0, "analyzer: " + line},
      {(bin / "tools" / "dump_record").string() + r + " IBM", 1, "dump_record: " + line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string run = "TERM=dumb " + c.command + " </dev/null >'" + (root / "stdout").string() +
                            "' 2>'" + (root / "stderr").string() + "'";
    const int status = std::system(run.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status);
    EXPECT_EQ(standard_error(), c.error);
    EXPECT_FALSE(fs::exists(root / "INDEX.DAT"));
  }
}

TEST_F(AnalyzerBatchTest, ANameMatchingTwoFilesIsNamedWithBoth) {
  // PARMS.ZEB and parms.zeb side by side: the DOS name matches both.
  std::string kept;
  ASSERT_TRUE(read_file(root / "ZEB2" / "PARMS.ZEB", kept));
  ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "parms.zeb", kept));
  EXPECT_EQ(run_analyzer("*\\ZEB2\\START.ZEB"), 1);
  const std::string err = standard_error();
  EXPECT_NE(err.find("OPEN FAILED FOR FILE ====> \\ZEB2\\PARMS.ZEB"), std::string::npos) << err;
  EXPECT_NE(err.find("ZEB2/PARMS.ZEB"), std::string::npos) << err;
  EXPECT_NE(err.find("ZEB2/parms.zeb"), std::string::npos) << err;
}

}  // namespace
}  // namespace zeb
