#include "core/base/atomic_file.h"

#include "core/base/dos_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <thread>

namespace zeb {

namespace {

// Worker threads of a batch: enough to keep the disk's queue full, few
// enough not to crowd a small machine.
constexpr size_t kBatchThreads = 16;

#if ZEB_FAULT_HOOKS
// The crash tests' hooks: ZEB_FAULT_KILL_AFTER_RENAME=k kills the program
// (SIGKILL) right after the k-th file put in place; ZEB_FAULT_ENOSPC_AT_WRITE=k
// makes the k-th temporary and every later one fail as a full disk does.
long fault_setting(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::atol(v) : 0;
}
std::atomic<long> renames_done{0};
std::atomic<long> writes_started{0};
bool fault_full_disk() {
  static const long at = fault_setting("ZEB_FAULT_ENOSPC_AT_WRITE");
  return at > 0 && ++writes_started >= at;
}
void fault_after_rename() {
  static const long at = fault_setting("ZEB_FAULT_KILL_AFTER_RENAME");
  if (at > 0 && ++renames_done == at) std::raise(SIGKILL);
}
#else
bool fault_full_disk() { return false; }
void fault_after_rename() {}
#endif

std::string errno_text(const std::filesystem::path& p) { return p.string() + ": " + std::strerror(errno); }

std::filesystem::path directory_of(const std::filesystem::path& target) {
  std::filesystem::path dir = target.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

// The temporary beside the target, written and synced; `tmp` is its name.
// Touches no shared state, so batches run it on threads.
Status write_temporary(const std::filesystem::path& target, std::string_view bytes, std::string& tmp) {
  tmp = (directory_of(target) / ("." + target.filename().string() + ".tmpXXXXXX")).string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return Status::io_error(errno_text(target));
  ::fchmod(fd, 0644);
  if (fault_full_disk()) {
    ::close(fd);
    ::unlink(tmp.c_str());
    errno = ENOSPC;
    return Status::io_error(errno_text(target));
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Status s = Status::io_error(errno_text(target));
      ::close(fd);
      ::unlink(tmp.c_str());
      return s;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    Status s = Status::io_error(errno_text(target));
    ::unlink(tmp.c_str());
    return s;
  }
  return Status::ok();
}

// Puts the synced temporary in the target's place.
Status rename_into_place(const std::string& tmp, const std::filesystem::path& target) {
  if (::rename(tmp.c_str(), target.c_str()) == 0) {
    fault_after_rename();
    return Status::ok();
  }
  Status s = Status::io_error(errno_text(target));
  ::unlink(tmp.c_str());
  return s;
}

// Why `path` cannot be opened for reading, or empty when it can be tried.
std::string unreadable(const std::filesystem::path& path) {
  if (path.empty()) return "no file named (an empty path)";
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      struct stat dir;
      const std::filesystem::path parent = path.parent_path();
      const bool parent_there = parent.empty() || (::stat(parent.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode));
      return path.string() + (parent_there ? ": no such file" : ": no such directory");
    }
    if (errno == EACCES) return path.string() + ": permission denied";
    return errno_text(path);
  }
  if (!S_ISREG(st.st_mode)) return path.string() + ": not a regular file";
  return {};
}

}  // namespace

void sync_directory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Status remove_file_durable(const std::filesystem::path& target) {
  if (::unlink(target.c_str()) != 0 && errno != ENOENT) return Status::io_error(errno_text(target));
  sync_directory(directory_of(target));
  return Status::ok();
}

bool is_atomic_temporary_name(std::string_view name) {
  // "." + the target's name + ".tmp" + the six characters mkstemp fills in.
  static const std::regex pattern(R"(^\..+\.tmp[A-Za-z0-9]{6}$)");
  return std::regex_match(name.begin(), name.end(), pattern);
}

int remove_atomic_temporaries(const std::filesystem::path& dir) {
  std::error_code ec;
  int removed = 0;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!is_atomic_temporary_name(name)) continue;
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                         DirectoryListings* listings) {
  using Time = DirectoryListings::TimeBeforeWrite;
  const Time before = listings ? listings->before_write(directory_of(target)) : Time{};
  std::string tmp;
  Status s = write_temporary(target, bytes, tmp);
  if (s) s = rename_into_place(tmp, target);
  // The rename is on the disk before the caller goes on as if it were.
  if (s) sync_directory(directory_of(target));
  if (listings) listings->note_replaced(target, s ? before : Time{});
  return s;
}

void AtomicWriteBatch::add(std::filesystem::path target, std::string bytes) {
  items_.push_back({std::move(target), std::move(bytes)});
}

std::vector<Status> AtomicWriteBatch::commit(DirectoryListings* listings) {
  using Time = DirectoryListings::TimeBeforeWrite;
  std::vector<Item> items = std::move(items_);
  items_.clear();
  std::vector<Status> results(items.size());
  if (items.empty()) return results;
  // What each directory looked like before the batch changed it: the
  // replacements then keep its listing current (see dos_path.h).
  std::map<std::filesystem::path, Time> before;
  for (const Item& item : items) {
    const std::filesystem::path dir = directory_of(item.target);
    if (!before.count(dir)) before.emplace(dir, listings ? listings->before_write(dir) : Time{});
  }
  // The temporaries are written and synced side by side (the waits for
  // the disk overlap), then renamed into place one after another in the
  // order added: renames in one directory only queue behind each other.
  std::vector<std::string> temporaries(items.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < items.size(); i = next++)
      results[i] = write_temporary(items[i].target, items[i].bytes, temporaries[i]);
  };
  const size_t threads = std::min(kBatchThreads, items.size());
  std::vector<std::thread> workers;
  for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
  work();
  for (std::thread& w : workers) w.join();
  for (size_t i = 0; i < items.size(); ++i)
    if (results[i]) results[i] = rename_into_place(temporaries[i], items[i].target);
  // The renames are on the disk before anything written after the batch.
  for (const auto& [dir, time] : before) sync_directory(dir);
  if (listings)
    for (size_t i = 0; i < items.size(); ++i)
      listings->note_replaced(items[i].target, results[i] ? before[directory_of(items[i].target)] : Time{});
  return results;
}

Status read_file(const std::filesystem::path& path, std::string& bytes) {
  // Non-blocking, so that a FIFO named as a file is refused, not waited on.
  int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    fd = -1;
    errno = 0;
  }
  if (fd < 0) {
    // Only a file that cannot be read asks why.
    const int error = errno;
    if (std::string why = unreadable(path); !why.empty()) return Status::not_found(why);
    if (error == EACCES) return Status::not_found(path.string() + ": permission denied");
    errno = error;
    return Status::not_found(errno_text(path));
  }
  // One read for a file of the size fstat gave: a regular file that gives
  // less than was asked for is at its end; one that grew meanwhile is read
  // on.
  std::string out(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1, '\0');
  size_t used = 0;
  while (true) {
    if (used == out.size()) out.resize(out.size() * 2 + 4096);
    const size_t asked = out.size() - used;
    ssize_t n = ::read(fd, out.data() + used, asked);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return Status::io_error(path.string());
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
    if (static_cast<size_t>(n) < asked) break;
  }
  ::close(fd);
  out.resize(used);
  bytes = std::move(out);
  return Status::ok();
}

std::filesystem::path first_free_numbered(const std::filesystem::path& dir, std::string_view stem,
                                          std::string_view extension) {
  std::error_code ec;
  std::filesystem::path path;
  for (int n = 1; n <= 999; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    path = dir / (std::string(stem) + number + std::string(extension));
    if (!std::filesystem::exists(path, ec)) break;
  }
  return path;
}

}  // namespace zeb
