// `analyzer --graph` on a fresh copy of the sample installation: the PNG of
// one graph screen, the exit statuses, and nothing else written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Each test works on a sample tree of its own under root_, which SetUp builds and TearDown
// deletes, so a test may change files freely. last_output_ holds the text of the latest run alone.
class GraphExport : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = zeb::testing::fresh_temp_dir("zeb-graph-export");
    fs::remove_all(root_);
    fs::copy(ZEB_SOURCE_DIR "/sample", root_, fs::copy_options::recursive);
    const std::string make = std::string(ZEB_BINARY_DIR "/tools/make_sample ") + root_.string() + " >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The first run brings the index average up to date; later runs leave it.
    run("--graph 1 --png " + (root_ / "first.png").string());
    fs::remove(root_ / "first.png");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The command goes through the shell. Its output is caught in a file inside root_, which is
  // removed before returning so that files() does not see it. A program ended by a signal gives
  // -1, which no expected exit status equals.
  int run(const std::string& args) {
    const std::string cmd = std::string(ZEB_BINARY_DIR "/analyzer/analyzer --root ") + root_.string() +
                            " " + args + " >" + (root_ / "out.txt").string() + " 2>&1 </dev/null";
    const int st = std::system(cmd.c_str());
    std::string out;
    read_file(root_ / "out.txt", out);
    fs::remove(root_ / "out.txt");
    last_output_ = out;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // Maps each regular file's path relative to root_ to its bytes, so comparing two maps finds
  // added, deleted and changed files. Empty directories do not show.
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

}  // namespace
}  // namespace zeb
