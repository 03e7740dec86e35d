#include "core/base/directory_watch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class DirectoryWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing::fresh_temp_dir("watch");
    dir = root / "ZEB2" / "DATA";
    fs::create_directories(dir);
    std::ofstream(dir / "IBM.DAT") << "old";
    std::ofstream(dir / "GE.DAT") << "old";
    ASSERT_TRUE(watch.active());
    ASSERT_TRUE(watch.watch(dir));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // Whether the changes name the file, and how it changed last.
  static bool names(const DirectoryWatch::Changes& c, const fs::path& d, const std::string& file,
                    DirectoryWatch::Change::Kind* kind = nullptr) {
    bool found = false;
    for (const auto& change : c.changes)
      if (change.directory == d && change.name == file) {
        found = true;
        if (kind) *kind = change.kind;
      }
    return found;
  }
  static bool whole(const DirectoryWatch::Changes& c, const fs::path& d) {
    return std::any_of(c.changes.begin(), c.changes.end(),
                       [&](const auto& change) { return change.directory == d && change.name.empty(); });
  }

  fs::path root, dir;
  DirectoryWatch watch;
};

TEST_F(DirectoryWatchTest, EveryKindOfChangeToAFileIsReportedByName) {
  using Kind = DirectoryWatch::Change::Kind;
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    Kind last;
  };
  const Case cases[] = {
      {"written in place", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "more"; }, Kind::kWritten},
      {"truncated", [](const fs::path& f) { fs::resize_file(f, 1); }, Kind::kWritten},
      {"replaced by rename", [](const fs::path& f) { ASSERT_TRUE(write_file_atomic(f, "new")); }, Kind::kAdded},
      {"permissions changed", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); }, Kind::kWritten},
      {"removed", [](const fs::path& f) { fs::remove(f); }, Kind::kRemoved},
      {"created", [](const fs::path& f) { std::ofstream(f) << "again"; }, Kind::kWritten},
      {"renamed away", [](const fs::path& f) { fs::rename(f, f.parent_path() / "AWAY.DAT"); }, Kind::kRemoved},
  };
  EXPECT_TRUE(watch.collect().changes.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(dir / "IBM.DAT");
    const DirectoryWatch::Changes got = watch.collect();
    Kind last = Kind::kWhole;
    EXPECT_TRUE(names(got, dir, "IBM.DAT", &last));
    EXPECT_EQ(last, c.last);
    EXPECT_FALSE(names(got, dir, "GE.DAT"));
    EXPECT_FALSE(got.everything);
    EXPECT_TRUE(watch.collect().changes.empty()) << "reported once";
  }
}

TEST_F(DirectoryWatchTest, AReplacedDirectoryIsReportedWholeAndCanBeWatchedAgain) {
  struct Case {
    const char* what;
    std::function<void()> replace;
  };
  const Case cases[] = {
      {"renamed away, another made in its place",
       [&] {
         fs::rename(dir, root / "OLD");
         fs::create_directories(dir);
       }},
      // The watched directory itself gets no notice of this one.
      {"its parent renamed away, another tree made in its place",
       [&] {
         fs::rename(root / "ZEB2", root / "OLD");
         fs::create_directories(dir);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.replace();
    DirectoryWatch::Changes got = watch.collect();
    EXPECT_TRUE(whole(got, dir));
    ASSERT_TRUE(watch.watch(dir));
    std::ofstream(dir / "NEW.DAT") << "x";
    got = watch.collect();
    EXPECT_TRUE(names(got, dir, "NEW.DAT"));
    // What happens in the old directory is no longer this path's business.
    std::ofstream(root / "OLD" / "IBM.DAT", std::ios::app) << "x";
    std::ofstream(root / "OLD" / "DATA" / "IBM.DAT", std::ios::app) << "x";
    EXPECT_TRUE(watch.collect().changes.empty());
    fs::remove_all(root / "OLD");
  }
}

TEST_F(DirectoryWatchTest, ARemovedDirectoryIsReportedWhole) {
  fs::remove_all(dir);
  EXPECT_TRUE(whole(watch.collect(), dir));
  EXPECT_FALSE(watch.watch(dir)) << "it does not exist";
}

TEST_F(DirectoryWatchTest, OnlyLocalDirectoriesThatExistAreWatched) {
  EXPECT_FALSE(watch.watch(root / "MISSING"));
  EXPECT_FALSE(watch.watch(dir / "IBM.DAT")) << "not a directory";
  EXPECT_FALSE(watch.watch("/proc/self")) << "a file system the kernel makes up";
  // Changes elsewhere are not reported.
  std::ofstream(root / "OTHER.DAT") << "x";
  EXPECT_TRUE(watch.collect().changes.empty());
}

}  // namespace
}  // namespace zeb
