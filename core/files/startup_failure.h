// How a start-up step failed: what the start-up window shows, and the line
// standard error gives once the screen is gone. Every step of start-up (the
// system files, the stock cache, a program's own files) returns one.
#pragma once

#include <string>

#include "core/base/status.h"
#include "core/files/run_state.h"

namespace zeb {

struct StartupFailure {
  enum class Kind {
    kNone,
    kOpen,       // a file that could not be opened: `text` is its table entry
    kMemory,     // an allocation: `text` is the message ("**** MEMORY ALLOCATION FAILED")
    kMessage,    // any other message, shown alone (expanded-memory blocks)
    kCancelled,  // the user closed a window that had to be answered: nothing is shown
  };
  Kind kind = Kind::kNone;
  std::string text;
  std::string reason;                        // for standard error; empty: the shown message
  SystemFile file = SystemFile::kStartList;  // kOpen: the entry that failed
  Status cause;                              // kOpen: why the open failed, naming the host path tried

  static StartupFailure none() { return {}; }
  static StartupFailure open(const CoreState& core, SystemFile entry, Status cause = {}) {
    return {Kind::kOpen, core.files.padded(entry), {}, entry, std::move(cause)};
  }
  static StartupFailure memory(std::string message = "**** MEMORY ALLOCATION FAILED",
                               std::string reason = {}) {
    return {Kind::kMemory, std::move(message), std::move(reason), SystemFile::kStartList, {}};
  }
  static StartupFailure message(std::string message, std::string reason = {}) {
    return {Kind::kMessage, std::move(message), std::move(reason), SystemFile::kStartList, {}};
  }
  static StartupFailure cancelled() { return {Kind::kCancelled, {}, {}, SystemFile::kStartList, {}}; }
  bool failed() const { return kind != Kind::kNone; }
  bool cancelled_by_user() const { return kind == Kind::kCancelled; }
  // The line for standard error: the reason, else the message as shown.
  std::string describe() const;
};

}  // namespace zeb
