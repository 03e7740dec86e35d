// The shutdown both programs run: the parameter file written when it
// changed, the colour file offered for saving, the program's own files,
// the stock cache released (its queued stock files committed, every
// expanded-memory block freed) and the log ended. Each program fills a
// ShutdownSteps with only what it does differently.
#pragma once

#include <functional>

#include "core/screens/program_state.h"
#include "core/screens/save_dialog.h"

namespace zeb {

struct ShutdownSteps {
  // False: the parameter file is left as the run found it.
  bool write_parameters = true;
  // After the parameter and colour files, before the cache is released:
  // the program's own files and screens (the analyzer's table file, help
  // files and screen).
  std::function<void()> before_release;
  // The log's closing lines ("Memory Unused" and "ZEB : End"); false: the
  // log is closed as it stands.
  bool log_end_lines = true;
};

// Runs shutdown on `state`; `dialog` asks before the colour file is written
// (empty: written without asking).
void run_program_shutdown(ProgramState& state, const SaveDialogScreen& dialog, const ShutdownSteps& steps);

}  // namespace zeb
