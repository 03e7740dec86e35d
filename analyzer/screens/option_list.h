// The option list "  ZEB OPTIONS  " that the main screen's OTHER button
// opens: nine options that reach every other screen.
#pragma once

#include <string>
#include <vector>

#include "analyzer/session.h"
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
MainOption run_option_list(ui::Kit& kit, Session& session);

enum class OptionOutcome { kBackToMain, kEndProgram };

// Carries out an option.
OptionOutcome run_option(ui::Kit& kit, Session& session, MainOption option);

}  // namespace zeb
