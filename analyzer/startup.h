// The analyzer's start-up: the shared start-up of both programs
// (core/screens/program_startup.h) with the analyzer's own steps: the
// table file, the system date screen when the start list asks for it, the
// stock cache and the index average. A failure shows its message for 6
// seconds and marks the run as failed; the finishing steps run either way.
#pragma once

#include <functional>

#include "analyzer/session.h"
#include "core/screens/frame_screen.h"
#include "core/screens/program_startup.h"

namespace zeb {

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

// Runs start-up. Afterwards `session.startup_status` tells whether the main
// screen runs, and `session.startup_failure` what ended a failed start-up.
void run_startup(Session& session, FrameScreen& screen, const StartupHooks& hooks);

}  // namespace zeb
