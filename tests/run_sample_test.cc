// scripts/sample-root, which scripts/run-sample starts analyzer on: a fresh
// copy of sample/ with its generated files the first time, the same root
// with what earlier runs changed there after that, and --fresh to start
// over; each run says on standard error which root it uses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

struct ScriptRun {
  int status;
  std::string out, err;
};

TEST(RunSample, KeepsTheSampleRootOfEarlierRunsUntilFresh) {
  testing::ScratchDir scratch("run-sample");
  // A build directory with the two tools the script runs.
  const fs::path build = scratch.path() / "build" / "release";
  fs::create_directories(build / "tools");
  for (const char* tool : {"make_help", "make_sample"})
    fs::create_symlink(fs::path(ZEB_BINARY_DIR) / "tools" / tool, build / "tools" / tool);
  const fs::path root = scratch.path() / "build" / "sample-root";
  auto run = [&](const std::string& args) {
    const fs::path out = scratch.path() / "out", err = scratch.path() / "err";
    ScriptRun r;
    r.status = testing::command_status(
        "bash '" + (fs::path(ZEB_SOURCE_DIR) / "scripts/sample-root").string() + "' " + args + " '" +
        build.string() + "' >'" + out.string() + "' 2>'" + err.string() + "'");
    (void)read_file(out, r.out);
    (void)read_file(err, r.err);
    return r;
  };

  ScriptRun first = run("");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, root.string() + "\n");
  EXPECT_EQ(first.err.rfind("Made the sample installation in " + root.string() + " from sample/", 0), 0u)
      << first.err;
  for (const char* file : {"ZEB2/START.ZEB", "ZEB2/STOCKS.LST", "ZEB2/DATA/IBM.DAT", "ZEB2/ZEBHELP.MSG"})
    EXPECT_TRUE(fs::exists(root / file)) << file;
  EXPECT_FALSE(fs::exists(root / "help.txt"));

  // What a run changed there (the README's daily update, say) stays.
  const fs::path changed = root / "ZEB2" / "DATA" / "IBM.DAT";
  ASSERT_TRUE(write_file_atomic(changed, "changed by an update\n"));
  ScriptRun again = run("");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, root.string() + "\n");
  EXPECT_EQ(
      again.err.rfind("Using the sample installation in " + root.string() + ", as earlier runs left it", 0),
      0u)
      << again.err;
  std::string text;
  ASSERT_TRUE(read_file(changed, text));
  EXPECT_EQ(text, "changed by an update\n");

  // --fresh makes it again, whole.
  ScriptRun fresh = run("--fresh");
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  EXPECT_EQ(fresh.err.rfind("Made the sample installation in " + root.string() + " again from sample/", 0),
            0u)
      << fresh.err;
  ASSERT_TRUE(read_file(changed, text));
  EXPECT_EQ(text.rfind("A$", 0), 0u);
  for (const auto& entry : fs::directory_iterator(scratch.path() / "build"))
    EXPECT_EQ(entry.path().filename().string().find("sample-root.new"), std::string::npos) << entry.path();

  EXPECT_EQ(run("--other").status, 2);
}

}  // namespace
}  // namespace zeb
