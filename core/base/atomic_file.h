// Atomic replacement of files: every file the system writes goes through
// here, so that a crash or a full disk leaves either the old file or the new
// one, never a half-written one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/status.h"

namespace zeb {

class DirectoryListings;

// Writes `bytes` to a temporary file beside `target`, flushes it to disk,
// renames it over `target` and syncs the directory, so that the new file is
// on the disk when this returns. On failure the temporary is removed and
// `target` is left as it was. A drive's `listings` (core/base/dos_path.h), when
// given, learn of the replacement and keep the directory's listing.
Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                         DirectoryListings* listings = nullptr);

// Removes a file (one already missing is fine) and syncs its directory.
Status remove_file_durable(const std::filesystem::path& target);
// Syncs a directory, so that renames and removals in it are on the disk.
void sync_directory(const std::filesystem::path& dir);

// Whether a file name is one of the temporaries write_file_atomic and
// AtomicWriteBatch write beside their targets (".NAME.tmpXXXXXX").
bool is_atomic_temporary_name(std::string_view name);
// Removes the temporaries a killed run left in `dir` (only regular files
// whose names is_atomic_temporary_name takes); returns how many.
int remove_atomic_temporaries(const std::filesystem::path& dir);

// Many files replaced as write_file_atomic replaces one, with their waits
// for the disk overlapped: add() only queues a file; commit() writes and
// syncs every queued file's own temporary on a few worker threads, renames
// each over its target in the order added, then syncs each directory
// written into once, so that the replacements are on the disk when commit
// returns. Each file on its own is
// replaced atomically; a crash during commit leaves each one old or new.
// What the caller sees does not depend on the threads: commit returns one
// status per file in the order they were added.
class AtomicWriteBatch {
 public:
  void add(std::filesystem::path target, std::string bytes);
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // Writes everything queued and empties the batch; `listings` as for
  // write_file_atomic.
  std::vector<Status> commit(DirectoryListings* listings = nullptr);

 private:
  struct Item {
    std::filesystem::path target;
    std::string bytes;
  };
  std::vector<Item> items_;
};

// Reads a whole file as bytes.
Status read_file(const std::filesystem::path& path, std::string& bytes);

// The first of DIR/STEM001.EXT ... DIR/STEM999.EXT that does not exist, so
// that a numbered file never replaces one an earlier run wrote; the last
// name when all are taken. `extension` includes its point (".PNG").
std::filesystem::path first_free_numbered(const std::filesystem::path& dir, std::string_view stem,
                                          std::string_view extension);

}  // namespace zeb
