// The function editor "  MODIFY ANALYSIS FUNCTION  ": builds the current
// table's columns. A main window with the column list and ten buttons; each
// button opens a selection list, a name entry or a value window for one
// field of the chosen column, and OTHER walks through the windows of the
// column function's parameters. COLUMN TYPE starts a sequence through every
// window of the column. Every window stores its result when it closes;
// opening one marks the tables modified.
#pragma once

#include <string>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/function_table.h"
#include "analyzer/session.h"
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

// A selection list: its title, the header above it and its items.
struct EditorList {
  const char* title;
  const char* header;
  std::vector<std::string> items;
};
// Lists 0..8; list 1 holds the band items, `editor_half_list()` the half
// items shown under the same title.
const EditorList& editor_list(int number);
const EditorList& editor_half_list();

// The title of value window title number 0..13.
const char* value_window_title(int title_number);

// The slider range of a parameter window.
int window_maximum(const ParamWindowInfo& info, int max_columns, int stock_count);
// The value a parameter window starts at, limited as the window opens.
int window_start(const ParamWindowInfo& info, const Column& column, int max_columns,
                 int stock_count);
// Stores slider value (or list item) `v` by the window's rule.
void window_store(const ParamWindowInfo& info, Column& column, int v);
// Whether the window opens for the column (the second operand only for
// the column operations, the constant only for the others).
bool window_opens(const ParamWindowInfo& info, const Column& column);
// The value line for `v`; `moved` after the slider moved (the stock lines
// differ).
std::string window_value_line(const ParamWindowInfo& info, int v, bool moved);
// "MIN=%d        MAX=%d  ", or "MIN=0     MAX=300.00  " for the constant.
std::string limits_line(int minimum, int maximum, bool constant);

// The day-window rules on a pair of words (start, end).
void apply_period_rule(int16_t& start, int16_t& end, int v);
void apply_offset_rule(int16_t& start, int16_t& end, int v);

// Runs the editor on the current table until its main window is closed or
// EXIT is pressed.
void run_function_editor(ui::Kit& kit, Session& session);

}  // namespace zeb
