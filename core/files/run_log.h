// The lines a program writes to the log file at the start and the end of a
// run. The log itself streams (core/log.h); this is what goes into it.
#pragma once

#include <string_view>

#include "core/files/run_state.h"

namespace zeb {

inline constexpr std::string_view kAnalyzerLogBanner = "\nStart ZEB/2 Version 1.3";

// Opens (replacing) the log file of table entry 3 and writes the banner, the
// start-list line and, when asked, the first "Memory Unused" line. A blank
// entry or a failed open leaves logging off, silently.
void open_run_log(CoreState& state, std::string_view banner, bool memory_line);

// Measures the free memory and writes a "Memory Unused" line.
void log_memory_unused(CoreState& state);

// The last lines of a run; then the log is closed.
void close_run_log(CoreState& state);

// The last line of a run that a stop signal ended ("\nZEB : Ended by
// SIGHUP"); then the log is closed.
void end_run_log_by_signal(CoreState& state, int signal);

}  // namespace zeb
