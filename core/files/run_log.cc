/*
 * Writes the opening and closing lines of a run's log, taking a fresh memory measurement before
 * each memory figure. open_run_log comes first; either ending function closes the log.
 */
#include "core/files/run_log.h"
#include "core/files/run_state.h"

#include <filesystem>

#include "core/base/stop_signal.h"

namespace zeb {

void open_run_log(CoreState& state, std::string_view banner, bool memory_line) {
  // Closing first means that a blank or unresolvable entry leaves logging off even if a log was
  // open before.
  state.log.close();
  const std::string& entry = state.files[SystemFile::kLog];
  if (entry.empty()) return;
  std::filesystem::path path;
  if (!state.dos.resolve(entry, path) || !state.log.open(path)) return;
  state.log.write(banner);
  state.log.printf("\nStart List     = %s", state.files[SystemFile::kStartList].c_str());
  if (memory_line) log_memory_unused(state);
}

void log_memory_unused(CoreState& state) {
  state.memory.measure();
  state.log.printf("\nMemory Unused  = %lu", state.memory.low);
}

void close_run_log(CoreState& state) {
  state.memory.measure();
  state.log.printf("\nMemory Unused  = %lu \nZEB : End", state.memory.low);
  state.log.close();
}

void end_run_log_by_signal(CoreState& state, int signal) {
  state.log.printf("\nZEB : Ended by %s", stop_signal_name(signal));
  state.log.close();
}

}  // namespace zeb
