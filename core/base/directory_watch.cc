/*
 * Watches directories through inotify and reports what changed in them since the last look.
 * Watching a directory also watches those above it up to a top, and is refused where the file
 * system may change without this kernel knowing. One map leads from a path to its watch and
 * identity, another from a watch descriptor back to the paths that share it. Collecting drains the
 * waiting events without blocking, then forgets directories that are gone, moved or replaced, so
 * those must be watched again.
 */
#include "core/base/directory_watch.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zeb {

namespace {

constexpr uint32_t kWatchedEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                    IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kAddedEvents = IN_CREATE | IN_MOVED_TO;
constexpr uint32_t kRemovedEvents = IN_DELETE | IN_MOVED_FROM;
// The kernel sends IN_IGNORED and IN_UNMOUNT unasked, so they are missing from the watched set.
constexpr uint32_t kWholeEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

// File systems on which every change goes through this machine's kernel.
bool local_file_system(const std::filesystem::path& dir) {
  struct statfs fs {};
  if (::statfs(dir.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case REISERFS_SUPER_MAGIC:
    case 0x2FC12FC1UL:  // zfs
    case 0xCA451A4EUL:  // bcachefs
    case 0x3153464AUL:  // jfs
      return true;
    // An unlisted file system, such as a network mount, is refused: another machine could change
    // it without an event here.
    default: return false;
  }
}

bool directory_identity(const std::string& dir, dev_t& dev, ino_t& ino) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  dev = st.st_dev;
  ino = st.st_ino;
  return true;
}

}  // namespace

DirectoryWatch::DirectoryWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirectoryWatch::~DirectoryWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool DirectoryWatch::watch_one(const std::string& dir) {
  if (by_path_.count(dir)) return true;
  Watched w;
  if (!directory_identity(dir, w.dev, w.ino) || !local_file_system(dir)) return false;
  w.wd = ::inotify_add_watch(fd_, dir.c_str(), kWatchedEvents);
  if (w.wd < 0) return false;
  // The directory may have been replaced between the look and the watch.
  dev_t dev = 0;
  ino_t ino = 0;
  if (!directory_identity(dir, dev, ino) || dev != w.dev || ino != w.ino) {
    // inotify gives one directory the same descriptor under each of its paths, so the watch is
    // removed only if no recorded path uses it.
    if (!paths_of_wd_.count(w.wd)) ::inotify_rm_watch(fd_, w.wd);
    return false;
  }
  by_path_[dir] = w;
  paths_of_wd_[w.wd].push_back(dir);
  return true;
}

std::filesystem::path DirectoryWatch::normal(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::path n = std::filesystem::absolute(dir, ec);
  n = (ec ? dir : n).lexically_normal();
  // A trailing slash leaves an empty last part: "/data/x/" becomes "/data/x", so both spellings
  // share one key. The root stays as it is.
  if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
  return n;
}

bool DirectoryWatch::watch(const std::filesystem::path& dir, const std::filesystem::path& top) {
  if (fd_ < 0) return false;
  const std::filesystem::path d = normal(dir);
  const std::filesystem::path t = normal(top);
  // The directories from `dir` up to `top`, or `dir` alone when it is not below it.
  std::vector<std::string> chain;
  for (std::filesystem::path p = d;; p = p.parent_path()) {
    chain.push_back(p.string());
    if (p == t) break;
    // The root is its own parent; reaching it without meeting the top means `dir` is not below it.
    if (p == p.parent_path() || p.empty()) {
      chain.assign(1, d.string());
      break;
    }
  }
  // Outermost first, so that a rename of a lower directory is already reported by the one above
  // it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!watch_one(*it)) return false;
  tops_.insert(chain.back());
  return true;
}

void DirectoryWatch::forget(const std::string& dir) {
  // Leaves both sets together, because collect looks up each top in by_path_ with at().
  tops_.erase(dir);
  const auto it = by_path_.find(dir);
  if (it == by_path_.end()) return;
  const int wd = it->second.wd;
  by_path_.erase(it);
  auto paths = paths_of_wd_.find(wd);
  if (paths == paths_of_wd_.end()) return;
  std::erase(paths->second, dir);
  if (paths->second.empty()) {
    paths_of_wd_.erase(paths);
    ::inotify_rm_watch(fd_, wd);
  }
}

// The separator test keeps siblings apart: "/a/b" takes "/a/b/c" but not "/a/bc".
void DirectoryWatch::add_under(const std::string& dir, std::vector<std::string>& out) const {
  for (const auto& [path, w] : by_path_)
    if (path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                        (path[dir.size()] == '/' || dir.back() == '/')))
      out.push_back(path);
}

DirectoryWatch::Changes DirectoryWatch::collect() {
  Changes out;
  if (fd_ < 0) return out;
  // Forgetting waits until the events are read, since it would alter the path lists being walked.
  std::vector<std::string> whole;
  alignas(struct inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EAGAIN: nothing more is waiting
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= got;) {
      struct inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof(struct inotify_event);
      at += static_cast<ssize_t>(sizeof(struct inotify_event) + event.len);
      // An overflow event carries descriptor -1, so it must be tested before the lookup would skip
      // it.
      if (event.mask & IN_Q_OVERFLOW) {
        out.everything = true;
        continue;
      }
      const auto paths = paths_of_wd_.find(event.wd);
      // Events may still be queued for a watch already forgotten, among them the IN_IGNORED its
      // removal causes.
      if (paths == paths_of_wd_.end()) continue;
      for (const std::string& dir : paths->second) {
        if (event.mask & kWholeEvents) {
          add_under(dir, whole);
          continue;
        }
        Change c;
        c.directory = dir;
        // The length counts padding zeros; an event about the directory itself has no name.
        c.name = event.len > 0 ? std::string(name, ::strnlen(name, event.len)) : std::string();
        c.kind = (event.mask & kAddedEvents)     ? Change::Kind::kAdded
                 : (event.mask & kRemovedEvents) ? Change::Kind::kRemoved
                                                 : Change::Kind::kWritten;
        // A watched directory below a name that came or went is not the
        // one it was.
        if (c.kind != Change::Kind::kWritten && !c.name.empty())
          add_under((c.directory / c.name).string(), whole);
        out.changes.push_back(std::move(c));
      }
    }
  }
  // A top that another directory has replaced (or a directory above it
  // renamed away) sends no notice of its own: its path is looked at again.
  for (const std::string& dir : tops_) {
    const Watched& w = by_path_.at(dir);
    dev_t dev = 0;
    ino_t ino = 0;
    if (!directory_identity(dir, dev, ino) || dev != w.dev || ino != w.ino) add_under(dir, whole);
  }
  // Lost events could concern any directory, so all are forgotten.
  if (out.everything) {
    whole.clear();
    for (const auto& [dir, w] : by_path_) whole.push_back(dir);
  }
  // A moved directory can be listed by its own event and its parent's; it is reported once.
  std::sort(whole.begin(), whole.end());
  whole.erase(std::unique(whole.begin(), whole.end()), whole.end());
  for (const std::string& dir : whole) {
    forget(dir);
    Change c;
    c.directory = dir;
    c.kind = Change::Kind::kWhole;
    out.changes.push_back(std::move(c));
  }
  return out;
}

}  // namespace zeb
