// DOS paths inside a drive root. Every path an installation names
// ("\ZEB2\PARMS.ZEB", "C:DATA\IBM.DAT") is a DOS path: backslashes, an optional drive
// letter, names of any case. They resolve inside one host directory, the
// drive root, matching each component case-insensitively against what exists;
// components that do not exist yet get upper-case names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/status.h"

namespace zeb {

// The environment variable that names the drive root when no option does.
inline constexpr const char* kDriveRootVariable = "ZEB_ROOT";

class DosFileSystem {
 public:
  // `root` is the host directory that stands for the root of every drive;
  // the drive's current directory is the root itself.
  explicit DosFileSystem(std::filesystem::path root = std::filesystem::current_path());

  // The root from the option value, else from ZEB_ROOT, else the current directory.
  static DosFileSystem from_option(std::string_view option_value);

  const std::filesystem::path& root() const { return root_; }
  // Whether the drive root is a directory that exists; the status says why not.
  Status check_root() const;

  // Resolves a DOS path to a host path. A component that matches two entries
  // differing only in case is an error that names both.
  Status resolve(std::string_view dos_path, std::filesystem::path& out) const;

  // Like resolve(), but a path typed in the host's own form (see
  // is_host_form()) is taken as it stands.
  Status resolve_argument(std::string_view arg, std::filesystem::path& out) const;

  // Convenience: the resolved path, or the empty path when resolution fails
  // (the reason is kept for last_error()).
  std::filesystem::path host_path(std::string_view dos_path) const;

  // Why the last host_path() failed ("ambiguous name ..."), empty when it
  // did not; programs show it beside their own open-failed message.
  const std::string& last_error() const { return last_error_; }

 private:
  std::filesystem::path root_;
  mutable std::string last_error_;
};

// Resolving lists each directory once and again only after it changed.
// The atomic writer tells it about its own replacements so that they do not
// count as changes: the directory's state just before the write, and the
// file written (a name that is there afterwards).
struct DirectoryTime {
  bool listed_and_current = false;
};
DirectoryTime directory_time_before_write(const std::filesystem::path& dir);
void note_file_replaced(const std::filesystem::path& target, const DirectoryTime& before);

// Whether a path given on a command line is in the host's own form: it holds
// a forward slash, or it names something that exists as typed.
bool is_host_form(std::string_view arg);

// The part of a blank-padded path field before its first blank (and before a
// terminating zero): "\ZEB2\LOG.ZEB      " -> "\ZEB2\LOG.ZEB".
std::string_view path_field(std::string_view padded);

}  // namespace zeb
