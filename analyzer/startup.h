// The analyzer's start-up: the command line, then the ordered steps that read
// every system file, size the run from the start list, load the stock cache
// and start the graphics, each shown in the start-up window. A failure shows
// its message for 6 seconds and marks the run as failed; the finishing steps
// run either way.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analyzer/screens/frame_screen.h"
#include "analyzer/session.h"

namespace zeb {

// How a start-up step failed.
struct StartupFailure {
  enum class Kind {
    kNone,
    kOpen,     // a file that could not be opened: `text` is its table entry
    kMemory,   // an allocation: `text` is the message ("**** MEMORY ALLOCATION FAILED")
    kMessage,  // any other message, shown alone (expanded-memory blocks)
  };
  Kind kind = Kind::kNone;
  std::string text;

  static StartupFailure none() { return {}; }
  static StartupFailure open(std::string entry) { return {Kind::kOpen, std::move(entry)}; }
  static StartupFailure memory(std::string message = "**** MEMORY ALLOCATION FAILED") {
    return {Kind::kMemory, std::move(message)};
  }
  static StartupFailure message(std::string message) { return {Kind::kMessage, std::move(message)}; }
  bool failed() const { return kind != Kind::kNone; }
};

// The steps other parts of the program carry out during start-up. An empty
// hook is skipped.
struct StartupHooks {
  // Reads the table file (its failure names the table file).
  std::function<StartupFailure(Session&)> read_tables;
  // The system date screen, when the start list asks for it.
  std::function<void(Session&)> date_screen;
  // Allocates the record slots and, with expanded memory, its blocks; may
  // print at row 2, column 2 of the start-up window through `screen`.
  std::function<StartupFailure(Session&, FrameScreen&)> load_stock_cache;
  // Reads the index average's stock file, brings it up to date when needed
  // and loads the stock list and the cache window (progress through
  // `screen` in the label style).
  std::function<StartupFailure(Session&, FrameScreen&)> load_index_average;
  // Loads colour map `map` into the palette.
  std::function<void(Session&, int map)> load_palette;
  // The colour settings screen (F5 under palette programming).
  std::function<void(Session&)> colour_screen;
};

inline constexpr int kFailurePauseMs = 6000;
inline constexpr int kGraphicsSettleMs = 300;

// Runs start-up. Afterwards `session.startup_status` tells whether the main
// screen runs.
void run_startup(Session& session, FrameScreen& screen, const StartupHooks& hooks);

}  // namespace zeb
