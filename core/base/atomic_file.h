// Atomic replacement of files: every file the system writes goes through
// here, so that a crash or a full disk leaves either the old file or the new
// one, never a half-written one.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/base/status.h"

namespace zeb {

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and
// renames it over `target`. On failure the temporary is removed and `target`
// is left as it was.
Status write_file_atomic(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file as bytes.
Status read_file(const std::filesystem::path& path, std::string& bytes);

}  // namespace zeb
