// Which files of a few directories changed, as the kernel reports it
// (inotify): what was read from a watched directory's files can be kept and
// used again until the kernel says that the file changed, instead of being
// read and parsed once more every time a window of stocks comes back.
//
// A directory is watched only where the kernel sees every change made to
// it: on local file systems (a network or FUSE file system may be changed
// by another machine without a notice). Nothing may be kept for a
// directory that watch() refused.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zeb {

class DirectoryWatch {
 public:
  DirectoryWatch();
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Whether the kernel's change notices could be started at all.
  bool active() const { return fd_ >= 0; }

  // Watches directory `dir` from now on (already watched: nothing to do),
  // with every directory above it up to `top` (the drive root; `dir`
  // itself when it is not below `top`), so that a directory replaced,
  // renamed or removed anywhere on the way is reported. False when it
  // cannot be watched: no notices, too many watches, not a directory, or a
  // file system that is not known to be local.
  bool watch(const std::filesystem::path& dir, const std::filesystem::path& top);

  // A directory's path as changes name it: absolute, lexically normal, no
  // trailing separator.
  static std::filesystem::path normal(const std::filesystem::path& dir);

  // What changed since the last collect(), in the order it happened. A
  // directory is reported whole when it was removed, renamed or replaced
  // (itself, a directory above it, or `top` found to be another directory
  // now) or when its notices were lost; it is no longer watched then.
  struct Change {
    enum class Kind {
      kWritten,  // the file's contents or attributes changed
      kAdded,    // the name came into the directory (created, renamed into it)
      kRemoved,  // the name left it (removed, renamed away)
      kWhole,    // the directory as a whole; `name` is empty
    };
    std::filesystem::path directory;
    std::string name;
    Kind kind = Kind::kWritten;
  };
  struct Changes {
    bool everything = false;  // notices were lost: nothing kept is known to be current
    std::vector<Change> changes;
  };
  Changes collect();

 private:
  struct Watched {
    int wd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
  };
  bool watch_one(const std::string& dir);
  void forget(const std::string& dir);
  // `dir` and every watched directory below it.
  void add_under(const std::string& dir, std::vector<std::string>& out) const;

  int fd_ = -1;
  std::unordered_map<std::string, Watched> by_path_;
  std::unordered_map<int, std::vector<std::string>> paths_of_wd_;
  std::unordered_set<std::string> tops_;  // their identity looked at again by every collect()
};

}  // namespace zeb
