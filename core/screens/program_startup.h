// The start-up both programs run: the start-up window, the start list, the
// help files and the log, the parameter and colour files, the calendar, the
// colour attributes and the F5 hot key, then (between two openings of the
// window) the screens a program shows before its stocks are loaded, the
// stock cache, the program's first stocks and the graphics trial. Each
// program fills a StartupSteps with only what it does differently; a step
// that fails returns a StartupFailure, which the window shows for 6 seconds
// before the run ends.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "core/files/run_state.h"
#include "core/files/startup_failure.h"
#include "core/screens/frame_screen.h"
#include "core/screens/program_state.h"

namespace zeb {

namespace ui {
class Kit;
}

inline constexpr int kFailurePauseMs = 6000;
// The wait after the graphics try for a display whose mode switch must
// settle (gfx::Presenter::switches_mode); other displays do not wait.
inline constexpr int kGraphicsSettleMs = 300;

// What a program adds to the shared start-up. An empty step is skipped.
struct StartupSteps {
  std::string_view log_banner;  // the log's first line
  bool open_log = true;         // false: a run without a terminal logs nothing
  bool show_log_status = true;  // "OPENING LOG FILE" in the window
  bool memory_lines = true;     // the "Memory Unused" lines after opening and allocating
  bool log_year_only = false;   // "Year/Day" without the year start days
  // Fixes the stock cache size after the start list has been read.
  std::function<void(RunSettings&)> size_cache;
  // Loads colour map `map` into the palette.
  std::function<void(int map)> load_palette;
  // The colour settings screen, made F5's hot key (it tells why it opens
  // nothing without palette programming).
  std::function<void()> colour_screen;
  // After the calendar: the program's own files (the analyzer's table file).
  std::function<StartupFailure()> read_program_files;
  // With the start-up window closed: the screens shown before the stocks
  // are loaded (system date screen, selection windows).
  std::function<StartupFailure()> before_loading;
  // Allocates the stock cache (record slots, expanded-memory blocks).
  std::function<StartupFailure()> allocate_cache;
  // Reads the index average and loads the first cache window.
  std::function<StartupFailure()> load_stocks;
  // Whether the graphics trial enters the graphics mode (and lets it settle).
  bool enter_graphics_mode = true;
};

// Shows one loading event in the start-up window, as start-up does.
void show_startup_progress(FrameScreen& screen, const CoreState& core, const ProgressEvent& event);

// Tells on `err` why start-up failed: the message as the window showed it,
// then the host path that was tried and why it could not be used.
void report_startup_failure(std::FILE* err, std::string_view program, const StartupFailure& failure);

// Ends the run after a stop signal (Ctrl-C, a closed terminal, SIGTERM):
// the terminal is restored, the log gets "\nZEB : Ended by SIGINT" (or
// SIGHUP, SIGTERM) and is closed, and the program exits 128 + signal.
// Files are left as they are: every write replaces its file whole.
[[noreturn]] void end_run_by_signal(ui::Kit& kit, CoreState& core, int signal);
// Installs that ending on `kit` for the run of `core`.
void end_runs_by_signal(ui::Kit& kit, CoreState& core);

// Runs start-up on `state`, showing it on `screen`; returns the failure that
// ended it (none when the program goes on). The finishing steps (the window
// destroyed, start-up marked finished, progress lines off) run either way.
StartupFailure run_program_startup(ProgramState& state, FrameScreen& screen, const StartupSteps& steps);

}  // namespace zeb
