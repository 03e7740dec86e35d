// The start-up both programs run: the start-up window, the start list, the
// help files and the log, the parameter and colour files, the calendar, the
// colour attributes and the F5 hot key, then (between two openings of the
// window) the screens a program shows before its stocks are loaded, the
// stock cache, the program's first stocks and the graphics trial. Each
// program fills a StartupSteps with only what it does differently; a step
// that fails returns a StartupFailure, which the window shows for 6 seconds
// before the run ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/files/run_state.h"
#include "core/market/stock_cache_startup.h"
#include "core/screens/frame_screen.h"
#include "core/screens/program_state.h"

namespace zeb {

// How a start-up step failed: what the start-up window shows, and the line
// standard error gives once the screen is gone.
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
  std::string reason;  // for standard error; empty: the shown message
  SystemFile file = SystemFile::kStartList;  // kOpen: the entry that failed

  static StartupFailure none() { return {}; }
  static StartupFailure open(const CoreState& core, SystemFile entry) {
    return {Kind::kOpen, core.files.padded(entry), {}, entry};
  }
  static StartupFailure memory(std::string message = "**** MEMORY ALLOCATION FAILED",
                               std::string reason = {}) {
    return {Kind::kMemory, std::move(message), std::move(reason), SystemFile::kStartList};
  }
  static StartupFailure message(std::string message, std::string reason = {}) {
    return {Kind::kMessage, std::move(message), std::move(reason), SystemFile::kStartList};
  }
  static StartupFailure cancelled() { return {Kind::kCancelled, {}, {}, SystemFile::kStartList}; }
  bool failed() const { return kind != Kind::kNone; }
  bool cancelled_by_user() const { return kind == Kind::kCancelled; }
  // The line for standard error: the reason, else the message as shown.
  std::string describe() const;
};

// The failure a cache start-up outcome stands for (none when it went well).
StartupFailure failure_of(const CoreState& core, const CacheStartup& outcome);

inline constexpr int kFailurePauseMs = 6000;
inline constexpr int kGraphicsSettleMs = 300;

// What a program adds to the shared start-up. An empty step is skipped.
struct StartupSteps {
  std::string_view log_banner;       // the log's first line
  bool open_log = true;              // false: a run without a terminal logs nothing
  bool show_log_status = true;       // "OPENING LOG FILE" in the window
  bool memory_lines = true;          // the "Memory Unused" lines after opening and allocating
  bool log_year_only = false;        // "Year/Day" without the year start days
  // Fixes the stock cache size after the start list has been read.
  std::function<void(RunSettings&)> size_cache;
  // Loads colour map `map` into the palette.
  std::function<void(int map)> load_palette;
  // The colour settings screen, made F5's hot key under palette programming.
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

// Runs start-up on `state`, showing it on `screen`; returns the failure that
// ended it (none when the program goes on). The finishing steps (the window
// destroyed, start-up marked finished, progress lines off) run either way.
StartupFailure run_program_startup(ProgramState& state, FrameScreen& screen, const StartupSteps& steps);

}  // namespace zeb
