// The analyzer program run from a batch file: "analyzer *START_LIST" with no
// terminal. A start-up that fails must say on standard error which file it
// could not open, since no screen shows the message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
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
      {"ZEB2/PARMS.ZEB", "*\\ZEB2\\START.ZEB", "analyzer: **** OPEN FAILED FOR FILE ====> \\ZEB2\\PARMS.ZEB\n"},
      {"ZEB2/TABLE.ZEB", "*\\ZEB2\\START.ZEB", "analyzer: **** OPEN FAILED FOR FILE ====> \\ZEB2\\TABLE.ZEB\n"},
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
