#include "core/base/atomic_file.h"

#include "core/base/dos_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace zeb {

namespace {

std::string errno_text(const std::filesystem::path& p) {
  return p.string() + ": " + std::strerror(errno);
}

}  // namespace

Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const DirectoryTime before = directory_time_before_write(dir);
  std::string tmpl = (dir / ("." + target.filename().string() + ".tmpXXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return Status::io_error(errno_text(target));
  ::fchmod(fd, 0644);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Status s = Status::io_error(errno_text(target));
      ::close(fd);
      ::unlink(tmpl.c_str());
      return s;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    Status s = Status::io_error(errno_text(target));
    ::unlink(tmpl.c_str());
    return s;
  }
  if (::rename(tmpl.c_str(), target.c_str()) != 0) {
    Status s = Status::io_error(errno_text(target));
    ::unlink(tmpl.c_str());
    note_file_replaced(target, DirectoryTime{});
    return s;
  }
  note_file_replaced(target, before);
  return Status::ok();
}

namespace {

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

Status read_file(const std::filesystem::path& path, std::string& bytes) {
  if (std::string why = unreadable(path); !why.empty()) return Status::not_found(why);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == EACCES) return Status::not_found(path.string() + ": permission denied");
    return Status::not_found(errno_text(path));
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return Status::io_error(path.string());
  bytes = std::move(ss).str();
  return Status::ok();
}

}  // namespace zeb
