#include "core/screens/program_shutdown.h"

#include "core/base/stop_signal.h"
#include "core/files/parameter_file.h"
#include "core/files/run_log.h"

namespace zeb {

void run_program_shutdown(ProgramState& state, const SaveDialogScreen& dialog, const ShutdownSteps& steps) {
  CoreState& core = state.core;
  // Failed writes are logged by the writers and otherwise go unreported:
  // the run is over and nothing could be done about them here. A parameter
  // file that could not be written stays marked changed.
  if (core.params.changed && steps.write_parameters && write_parameter_file(core))
    core.params.changed = false;
  if (core.colours.changed) save_colour_file(core, dialog);
  if (steps.before_release) steps.before_release();
  state.cache.release();  // the number of blocks freed tells nothing here
  if (core.log.on()) {
    // A stop signal that came while shutdown ran (a terminal closed during
    // its writes) ended the run all the same: the log says how.
    if (const int signal = stop_signal()) end_run_log_by_signal(core, signal);
    else if (steps.log_end_lines) close_run_log(core);
    else core.log.close();
  }
}

}  // namespace zeb
