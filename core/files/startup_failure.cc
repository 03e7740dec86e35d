/*
 * Chooses one line for standard error: the reason if given, otherwise the shown text without
 * trailing blanks, otherwise a fixed phrase.
 */
#include "core/files/startup_failure.h"

namespace zeb {

std::string StartupFailure::describe() const {
  if (!reason.empty()) return reason;
  std::string line = kind == Kind::kOpen ? "**** OPEN FAILED FOR FILE ====> " + text : text;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (line.empty()) line = kind == Kind::kCancelled ? "start-up cancelled" : "start-up failed";
  return line;
}

}  // namespace zeb
