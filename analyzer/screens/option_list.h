// The option list "  ZEB OPTIONS  " that the main screen's OTHER button
// opens: nine options that reach every other screen.
#pragma once

#include <string>
#include <vector>

#include "core/screens/program_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

enum class MainOption : int {
  kNone = 0,  // closed by Esc or the right mouse button
  kSystemParameters = 1,
  kDailyData = 2,
  kHistoricalData = 3,
  kModifySymbol = 4,
  kModifyFunction = 5,
  kDisplayTable = 6,
  kDisplayGraph = 7,
  kLogTable = 8,
  kEndProgram = 9,
};

// The nine item texts.
const std::vector<std::string>& option_items();

// Runs the list; returns the option picked, or kNone.
MainOption run_option_list(ui::Kit& kit, ScreenState& screen, CoreState& core);

// What carrying out an option (run_option, analyzer/screen_runs.h) leads to.
enum class OptionOutcome { kBackToMain, kEndProgram };

}  // namespace zeb
