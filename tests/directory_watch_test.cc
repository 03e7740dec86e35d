/*
 * Makes real changes in a temporary directory tree and checks what a directory watcher reports
 * about them. The fixture puts two files in ZEB2/DATA and watches that directory up to the tree's
 * root; a test then changes something, calls collect() and searches the result with names() or
 * whole(). Changes stay pending until a collect() takes them, so each step has to collect its own
 * before the next one starts.
 */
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
    // Both files exist before the watch begins, so their creation is not among the reported
    // changes.
    std::ofstream(dir / "IBM.DAT") << "old";
    std::ofstream(dir / "GE.DAT") << "old";
    ASSERT_TRUE(watch.active());
    ASSERT_TRUE(watch.watch(dir, root));
  }
  // The tests move or delete parts of the tree; the error code overloads keep a failed clean-up
  // from throwing.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::remove_all(moved_root(), ignored);
  }
  // A sibling of the root, made by adding to its name: a directory cannot be renamed to a place
  // inside itself.
  fs::path moved_root() const { return root.string() + "-moved"; }
  // Whether the changes name the file, and how it changed last.
  static bool names(const DirectoryWatch::Changes& c, const fs::path& d, const std::string& file,
                    DirectoryWatch::Change::Kind* kind = nullptr) {
    bool found = false;
    // No early exit: with several changes to one file, the last one sets the kind. Without a
    // match, `kind` keeps the caller's value.
    for (const auto& change : c.changes)
      if (change.directory == d && change.name == file) {
        found = true;
        if (kind) *kind = change.kind;
      }
    return found;
  }
  // A change with an empty name stands for the directory itself.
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
  // The cases run in order on one file and build on each other: the removal follows the case that
  // leaves it read-only, and "created" makes it again for the rename. Creating ends as kWritten
  // because the text is written after the file appears; a replacement ends as kAdded because the
  // finished file is moved in under the name.
  const Case cases[] = {
      {"written in place", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "more"; },
       Kind::kWritten},
      {"truncated", [](const fs::path& f) { fs::resize_file(f, 1); }, Kind::kWritten},
      {"replaced by rename", [](const fs::path& f) { ASSERT_TRUE(write_file_atomic(f, "new")); },
       Kind::kAdded},
      {"permissions changed", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); },
       Kind::kWritten},
      {"removed", [](const fs::path& f) { fs::remove(f); }, Kind::kRemoved},
      {"created", [](const fs::path& f) { std::ofstream(f) << "again"; }, Kind::kWritten},
      {"renamed away", [](const fs::path& f) { fs::rename(f, f.parent_path() / "AWAY.DAT"); },
       Kind::kRemoved},
  };
  EXPECT_TRUE(watch.collect().changes.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(dir / "IBM.DAT");
    const DirectoryWatch::Changes got = watch.collect();
    // No case expects kWhole, so a missing report fails the comparison below as well.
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
    fs::path top;  // watched up to here
    std::function<void()> replace;
    fs::path old_data;  // where the old directory went
  };
  const Case cases[] = {
      {"renamed away, another made in its place", root,
       [&] {
         fs::rename(dir, root / "OLD");
         fs::create_directories(dir);
       },
       root / "OLD"},
      {"its parent renamed away, another tree made in its place", root,
       [&] {
         fs::rename(root / "ZEB2", root / "OLD");
         fs::create_directories(dir);
       },
       root / "OLD" / "DATA"},
      // Nothing watched gets a notice of this one: the top is looked at again.
      {"the tree above the top renamed away, another made in its place", root / "ZEB2",
       [&] {
         fs::rename(root, moved_root());
         fs::create_directories(dir);
       },
       moved_root() / "ZEB2" / "DATA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A watcher for each case, as the fixture's is already bound to the root as its top.
    DirectoryWatch w;
    ASSERT_TRUE(w.watch(dir, c.top));
    c.replace();
    DirectoryWatch::Changes got = w.collect();
    EXPECT_TRUE(whole(got, dir));
    // The path now leads to a different directory, which has to be watched anew.
    ASSERT_TRUE(w.watch(dir, c.top));
    std::ofstream(dir / "NEW.DAT") << "x";
    got = w.collect();
    EXPECT_TRUE(names(got, dir, "NEW.DAT"));
    // What happens in the old directory is no longer this path's business.
    std::ofstream(c.old_data / "IBM.DAT", std::ios::app) << "x";
    EXPECT_FALSE(names(w.collect(), dir, "IBM.DAT"));
    std::error_code ignored;
    // The next case renames to these same places, and a rename onto a directory that is not empty
    // fails.
    fs::remove_all(root / "OLD", ignored);
    fs::remove_all(moved_root(), ignored);
    fs::remove(dir / "NEW.DAT");
  }
}

TEST_F(DirectoryWatchTest, ARemovedDirectoryIsReportedWhole) {
  fs::remove_all(dir);
  EXPECT_TRUE(whole(watch.collect(), dir));
  EXPECT_FALSE(watch.watch(dir, root)) << "it does not exist";
}

TEST_F(DirectoryWatchTest, OnlyLocalDirectoriesThatExistAreWatched) {
  EXPECT_FALSE(watch.watch(root / "MISSING", root));
  EXPECT_FALSE(watch.watch(dir / "IBM.DAT", root)) << "not a directory";
  // This path exists and is a directory, so only the kind of file system can be the ground for
  // refusal.
  EXPECT_FALSE(watch.watch("/proc/self", "/proc")) << "a file system the kernel makes up";
  // Changes elsewhere are not reported.
  fs::create_directories(moved_root());
  std::ofstream(moved_root() / "OTHER.DAT") << "x";
  // The fixture's own watch is still running here, and the refused calls have added nothing to it.
  EXPECT_TRUE(watch.collect().changes.empty());
}

}  // namespace
}  // namespace zeb
