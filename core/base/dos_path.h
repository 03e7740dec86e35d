// DOS paths inside a drive root. Every path an installation names
// ("\ZEB2\PARMS.ZEB", "C:DATA\IBM.DAT") is a DOS path: backslashes, an optional drive
// letter, names of any case. They resolve inside one host directory, the
// drive root, matching each component case-insensitively against what exists;
// components that do not exist yet get upper-case names.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/status.h"

namespace zeb {

// The environment variable that names the drive root when no option does.
inline constexpr const char* kDriveRootVariable = "ZEB_ROOT";

// What resolving has listed of the host's directories, each entry by its
// upper-case name, kept with the directory's identity and modification
// time: a directory that has not changed since is not listed again, so that
// opening each of a thousand stock files in one data directory reads that
// directory once, not a thousand times. The atomic writer tells it about
// the system's own replacements (the directory's state just before the
// write, and the file written), so that they do not count as changes. A
// write it is not told about is seen as a change, and the directory listed
// again.
class DirectoryListings {
 public:
  DirectoryListings();
  ~DirectoryListings();
  DirectoryListings(const DirectoryListings&) = delete;
  DirectoryListings& operator=(const DirectoryListings&) = delete;

  struct TimeBeforeWrite {
    bool listed_and_current = false;
  };
  TimeBeforeWrite before_write(const std::filesystem::path& dir) const;
  void note_replaced(const std::filesystem::path& target, const TimeBeforeWrite& before);

  struct Listing;  // one directory's entries (dos_path.cc)

 private:
  friend class DosFileSystem;
  struct Impl;
  // The listing of an existing directory, listed again when it changed;
  // none when `dir` is not a directory.
  const Listing* listing_of(const std::filesystem::path& dir);
  std::unique_ptr<Impl> impl_;
};

class DosFileSystem {
 public:
  // `root` is the host directory that stands for the root of every drive;
  // the drive's current directory is the root itself. Each drive has its
  // own directory listings; its copies share them.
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

  // Convenience for callers that report a failed open on their own: the
  // resolved path, or the empty path when resolution fails (resolve() says
  // why).
  std::filesystem::path host_path(std::string_view dos_path) const;

  // The listings resolving keeps; writers pass them to the atomic writer.
  DirectoryListings& listings() const { return *listings_; }

 private:
  std::filesystem::path root_;
  std::shared_ptr<DirectoryListings> listings_;
};

// Whether a path given on a command line is in the host's own form: it holds
// a forward slash, or it names something that exists as typed.
bool is_host_form(std::string_view arg);

// The part of a blank-padded path field before its first blank (and before a
// terminating zero): "\ZEB2\LOG.ZEB      " -> "\ZEB2\LOG.ZEB".
std::string_view path_field(std::string_view padded);

}  // namespace zeb
