// Reading and writing a system file of the run as DOS text, by its entry in
// the system file table.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/dos_text.h"
#include "core/base/status.h"
#include "core/files/run_state.h"

namespace zeb {

// Reads system file `f`'s text; the reason when it cannot be.
inline Status read_system_text(const CoreState& state, SystemFile f, std::string& text) {
  std::filesystem::path path;
  Status s = state.resolve(f, path);
  if (s) s = read_dos_text(path, text);
  return s;
}

// Writes `text` as system file `f` (atomically). A failure is logged as
// "\n<what> write failed: <why>" and returned.
inline Status write_system_text(CoreState& state, SystemFile f, std::string_view text, const char* what) {
  std::filesystem::path path;
  Status s = state.resolve(f, path);
  if (s) s = write_dos_text(path, text);
  if (!s) state.log.printf("\n%s write failed: %s", what, s.to_string().c_str());
  return s;
}

}  // namespace zeb
