// The function editor "  MODIFY ANALYSIS FUNCTION  ": builds the current
// table's columns. A main window with the column list and ten buttons; each
// button opens a selection list, a name entry or a value window for one
// field of the chosen column, and OTHER walks through the windows of the
// column function's parameters. COLUMN TYPE starts a sequence through every
// window of the column. Every window stores its result when it closes;
// opening one marks the tables modified.
#pragma once

#include "analyzer/engine/analysis_tables.h"
#include "core/files/run_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

// Buttons of the main window (their command numbers are the steps).
enum class EditorStep : int {
  kNone = 0,
  kTableName = 1,
  kColumnType = 2,
  kColumnName = 3,
  kAverageType = 4,
  kAverageTime = 5,
  kGraphType = 6,
  kGraphColour = 7,
  kGraphScale = 8,
  kOther = 9,
  kExit = 10,
};

// What the editor reads and changes; the session builds it (editor_run in
// analyzer/screen_runs.h).
struct EditorRun {
  AnalysisTables& tables;  // the table edited is the current one
  int& list_selection;     // the main screen's table list selection (1-based)
  int& editor_column;      // the column edited (1-based), kept between runs
  int stock_count = 0;     // the largest stock number a parameter may name
  ScreenState& screen;
  CoreState& core;  // the colour maps the palette loads, the memory mark
};

// Runs the editor on the current table until its main window is closed or
// EXIT is pressed.
void run_function_editor(ui::Kit& kit, const EditorRun& run);

}  // namespace zeb
