/*
 * Edits one function table column by column. The main window shows the columns and ten buttons; a
 * press ends it with a step, the step runs its small windows, and the main window is then built
 * anew. Results go directly into the table through references, and this code keeps no copy of the
 * old values. The small windows share a pattern: opening(), run the window, destroy it, closed(),
 * then store the result. The selected column is kept 1-based in run_.editor_column and must be
 * within range before column() or word() is used.
 */
#include "analyzer/screens/function_editor.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "analyzer/engine/function_table.h"
#include "analyzer/screens/function_editor_windows.h"
#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

// ---- Layout ----

const ui::WindowSpec kMainWindow{
    .top = 1, .left = 1, .bottom = 23, .right = 77, .title = "  MODIFY ANALYSIS FUNCTION  "};
const ui::WindowSpec kListWindow{.top = 2, .left = 20, .bottom = 19, .right = 59};
const ui::WindowSpec kNameWindow{.top = 7, .left = 6, .bottom = 11, .right = 74};
const ui::WindowSpec kValueWindow{.top = 6, .left = 25, .bottom = 15, .right = 55};
// Lists are padded with blank lines to this length, so a pick can land beyond the real items and
// has to be clamped.
constexpr int kListLines = 260;
constexpr int kColumnListWidth = 33, kColumnListRows = 15;
constexpr int kPickListWidth = 28, kPickListRows = 10;
constexpr int kSliderWidth = 21;
constexpr int kDayLimit = 260;

constexpr ButtonPlace<EditorStep> kButtons[] = {
    {EditorStep::kGraphType, "  GRAPH TYPE   ", 2, 57, "H16", true},
    {EditorStep::kGraphColour, "  GRAPH COLOR  ", 6, 57, "H17", false},
    {EditorStep::kGraphScale, "  GRAPH SCALE  ", 10, 57, "H18", false},
    {EditorStep::kOther, "     OTHER     ", 14, 57, "H19", false},
    {EditorStep::kExit, "     EXIT      ", 18, 57, "H20", false},
    {EditorStep::kTableName, "  TABLE NAME   ", 2, 2, "H21", true},
    {EditorStep::kColumnType, "  COLUMN TYPE  ", 6, 2, "H22", false},
    {EditorStep::kColumnName, "  COLUMN NAME  ", 10, 2, "H23", false},
    {EditorStep::kAverageType, "MOVING AVG TYPE", 14, 2, "H24", false},
    {EditorStep::kAverageTime, "MOVING AVG TIME", 18, 2, "H25", false},
};

// ---- The windows of one editor run ----

class Editor {
 public:
  Editor(ui::Kit& kit, const EditorRun& run) : kit_(kit), run_(run) {}

  void run() {
    // list_selection counts from 1 and tables.current from 0: selection 5 opens table 4, and a
    // selection of 0 or less opens table 0.
    run_.tables.current = std::clamp(run_.list_selection, 1, run_.tables.max_tables) - 1;
    while (true) {
      enter_screen(kit_, run_.screen, run_.core, ScreenNumber::kFunctionEditor);
      const EditorStep step = main_window();
      if (step == EditorStep::kExit || step == EditorStep::kNone) return;
      enter_screen(kit_, run_.screen, run_.core, ScreenNumber::kFunctionEditor);
      perform(step);
    }
  }

 private:
  int table() const { return run_.tables.current; }
  int column_index() const { return run_.editor_column - 1; }
  Column& column() { return run_.tables.column(table(), column_index()); }
  int code() { return column().code(); }
  int16_t& word(int i) { return column().words[i]; }

  EditorStep main_window() {
    std::unique_ptr<ui::Window> w = open_window(kit_, kMainWindow, "OUT OF MEMORY (COLUMN)");
    const uint8_t title = run_.screen.attributes.title;
    w->draw_box(1, 20, 3, 54, 3, title);
    w->print(2, 21, "    ANALYSIS FUNCTION COLUMNS    ", title);
    const int columns = run_.tables.max_columns;
    std::vector<std::string> lines(kListLines, std::string(kColumnListWidth, ' '));
    for (int c = 1; c <= columns && c <= kListLines; ++c)
      lines[c - 1] = numbered_line(c, run_.tables.name(table(), c - 1).text(), kColumnListWidth);
    auto keep_column = [this, columns] { run_.editor_column = std::clamp(run_.editor_column, 1, columns); };
    w->add_list({.row = 3,
                 .col = 20,
                 .width = kColumnListWidth,
                 .rows = kColumnListRows,
                 .items = std::move(lines),
                 .bound = &run_.editor_column,
                 .help_key = "H15",
                 .group_start = true,
                 .framed = true,
                 .frame_style = 3,
                 .top_left = kJunctionLeft,
                 .top_right = kJunctionRight,
                 .on_pick = [keep_column](ui::ListBox& l) {
                   l.commit();
                   keep_column();
                 }});
    for (const auto& b : kButtons) {
      // Every button commits the column list and ends the window with its step.
      w->add_button({.row = b.row,
                     .col = b.col,
                     .label = b.label,
                     .command = b.command,
                     .help_key = b.help_key,
                     .group_start = b.group_start,
                     .ends = true,
                     .on_press = [this](ui::Button& button) {
                       run_.screen.screen_number = ScreenNumber::kFunctionEditor;
                       button.window().post(ui::WindowMessage::kAccept);
                     }});
    }
    const ui::Ending ending = run_window(kit_, *w, run_.screen, run_.core, ScreenKind::kEditorMain);
    w.reset();
    // Needed again because the buttons commit the list without going through on_pick; the steps
    // that follow index the table with this value.
    keep_column();
    // Esc, the right mouse button: the editor ends.
    return ending.closed() ? EditorStep::kNone : ending.command().as<EditorStep>();
  }

  void perform(EditorStep step) {
    if (step == EditorStep::kColumnType) {
      column_type();
      // After a new type the remaining steps run in turn, from column name to OTHER. The loop
      // counts through the values of EditorStep, so reordering that enum changes which windows
      // appear and in what order.
      for (int next = static_cast<int>(EditorStep::kColumnName); next <= static_cast<int>(EditorStep::kOther);
           ++next)
        single(static_cast<EditorStep>(next));
      return;
    }
    single(step);
  }

  void single(EditorStep step) {
    // Looked up at the start of each step, so after COLUMN TYPE the new code decides. For
    // comparison-table columns the moving average and graph steps do nothing, while the names and
    // OTHER still run.
    const bool comparison = function_info(code()).comparison_table;
    switch (step) {
      case EditorStep::kTableName: table_name(); break;
      case EditorStep::kColumnName: column_name(); break;
      case EditorStep::kAverageType:
        if (!comparison) average_type();
        break;
      case EditorStep::kAverageTime:
        if (!comparison) average_time();
        break;
      case EditorStep::kGraphType:
        if (!comparison) graph_type();
        break;
      case EditorStep::kGraphColour:
        if (!comparison) graph_colour();
        break;
      case EditorStep::kGraphScale:
        if (!comparison) graph_scale();
        break;
      case EditorStep::kOther: other(); break;
      default: break;
    }
  }

  // -- The three kinds of window --

  // Marks the tables modified and lets Enter close the window.
  void opening() {
    // Set as soon as a window opens, so the tables count as modified even if the user changes
    // nothing.
    run_.tables.modified = true;
    run_.screen.enter_accepts = 1;
    run_.screen.screen_number = ScreenNumber::kFunctionEditor;
  }
  void closed() {
    // Must follow each opening(), as the flag set there is meant for the small window alone.
    run_.screen.enter_accepts = 0;
    run_.screen.screen_kind = ScreenKind::kNone;
  }

  // Runs a selection list from item `start`; returns the item chosen,
  // within 1 and the item count.
  int pick(const SelectionList& list, int start) {
    opening();
    // The list needs 1 to 260 items: std::clamp must not get an upper bound of 0, and lines has
    // room for kListLines entries.
    const int count = static_cast<int>(list.items.size());
    ui::WindowSpec spec = kListWindow;
    spec.title = list.title;
    std::unique_ptr<ui::Window> w = open_window(kit_, spec);
    const uint8_t title = run_.screen.attributes.title;
    w->draw_box(1, 4, 3, 33, 3, title);
    w->print(2, 5, list.header, title);
    std::vector<std::string> lines(kListLines, std::string(kPickListWidth, ' '));
    for (int i = 1; i <= count; ++i) lines[i - 1] = numbered_line(i, list.items[i - 1], kPickListWidth);
    int chosen = std::clamp(start, 1, count);
    w->add_list({.row = 3,
                 .col = 4,
                 .width = kPickListWidth,
                 .rows = kPickListRows,
                 .items = std::move(lines),
                 .bound = &chosen,
                 .help_key = list.help_key,
                 .group_start = true,
                 .framed = true,
                 .frame_style = 3,
                 .top_left = kJunctionLeft,
                 .top_right = kJunctionRight,
                 .on_pick = [&chosen, count](ui::ListBox& l) {
                   l.commit();
                   chosen = std::clamp(chosen, 1, count);
                 }});
    // The ending is ignored: when nothing is picked, chosen is still the clamped start, and the
    // caller stores that.
    run_window(kit_, *w, run_.screen, run_.core, ScreenKind::kSelectionList);
    w.reset();
    closed();
    return std::clamp(chosen, 1, count);
  }

  // Runs name entry `entry` (0 table name, 1 column name) on `name`.
  std::string name_entry(int entry, const std::string& name) {
    opening();
    ui::WindowSpec spec = kNameWindow;
    spec.title = entry == 0 ? " MODIFY TABLE NAME  " : " MODIFY COLUMN NAME ";
    std::unique_ptr<ui::Window> w = open_window(kit_, spec);
    w->print(1, 4, entry == 0 ? "ENTER TABLE FUNCTION NAME : " : "  ENTER TABLE COLUMN NAME : ",
             run_.screen.attributes.label);
    std::string text = padded(name, kNameLength);
    w->add_entry({.row = 1,
                  .col = 32,
                  .text = text,
                  .picture = std::string(kNameLength, 'x'),
                  .help_key = entry == 0 ? "J00" : "J01",
                  .bound = &text});
    run_window(kit_, *w, run_.screen, run_.core, ScreenKind::kNameEntry);
    // Copies the field into text whichever way the window ended, so it has to come before the
    // window is destroyed.
    w->commit();
    w.reset();
    closed();
    return padded(text, kNameLength);
  }

  // Runs a value window on the current column and stores its result.
  void value_window(ParamWindow which) {
    const ParamWindowInfo& info = param_window_info(which);
    const ParamLimits limits{run_.tables.max_columns, run_.stock_count};
    opening();
    ui::WindowSpec spec = kValueWindow;
    spec.title = info.title;
    std::unique_ptr<ui::Window> w = open_window(kit_, spec);
    const uint8_t label = run_.screen.attributes.label;
    const int width = w->inner_cols();
    // Both lines are padded to the window's inner width so that a shorter text wipes out the
    // longer one before it.
    auto show = [&, width, label](ui::Window& win, int v, bool moved) {
      win.print(1, 5, padded(param_limits_line(info, limits), width - 5), label);
      win.print(6, 4, padded(param_value_line(info, v, moved), width - 4), label);
    };
    const int maximum = param_maximum(info, limits);
    // A stored value outside the present limits is moved inside them, and leaving the window
    // stores the moved value.
    int v = std::clamp(param_start_value(info, column(), limits), info.minimum, maximum);
    show(*w, v, false);
    w->add_slider({.row = 2,
                   .col = 4,
                   .width = kSliderWidth,
                   .min = info.minimum,
                   .max = maximum,
                   .page = info.page_step,
                   .bound = &v,
                   .help_key = info.help_key,
                   .group_start = true,
                   .on_move = [&show](ui::Slider& sl) { show(sl.window(), sl.value(), true); }});
    run_window(kit_, *w, run_.screen, run_.core, ScreenKind::kTable);
    w->commit();
    w.reset();
    closed();
    param_store(info, column(), v);
  }

  // Runs the selection list of a parameter window and stores its result.
  void list_window(const ParamWindowInfo& info) {
    const ParamLimits limits{run_.tables.max_columns, run_.stock_count};
    // The current value serves as the start item, and the number of the picked item is what
    // param_store receives.
    param_store(info, column(), pick(selection_list(info.number), param_start_value(info, column(), limits)));
  }

  // -- Steps --

  void table_name() {
    TableRecord& t = run_.tables.table(table());
    t.set_name(name_entry(0, t.name()));
  }

  void column_type() {
    const int start = std::clamp<int>(function_info(code()).name_number, 1, kFunctionNames - 1);
    const int item = pick(selection_list(0), start);
    const int new_code = code_for_name_number(item);
    // This test is for the old code and must stay ahead of the assignment below. A column that had
    // code 0 or 1 gets 260 in both words; other columns keep theirs.
    if (code() == 0 || code() == 1) word(kWord6) = word(kWord7) = kDayLimit;
    word(kWordCode) = static_cast<int16_t>(new_code);
  }

  void column_name() {
    ColumnName& n = run_.tables.name(table(), column_index());
    n.set(name_entry(1, n.text()));
  }

  void average_type() {
    const int w1 = word(kWordAverage);
    // The word holds the type as a multiple of 300 plus a remainder: 450 is item 2 with remainder
    // 150, and picking item 3 stores 600 + 150 = 750. A negative word starts at item 1.
    const int start = w1 < 0 ? 1 : std::min(w1 / 300 + 1, 3);
    const int item = pick(selection_list(2), start);
    word(kWordAverage) = static_cast<int16_t>((item - 1) * 300 + w1 % 300);
  }

  void average_time() { value_window(ParamWindow::kMovingAverageTime); }

  void graph_type() {
    GraphWord g = GraphWord::unpack(word(kWordGraph));
    // Items count from 1 and the band from 0: band 4 opens on item 5, and picking item 7 stores
    // band 6.
    const int item = pick(selection_list(1), std::clamp(g.band + 1, 1, 16));
    g.band = item - 1;
    // Stored before the second list opens, since item 1 returns early and leaves half as it was.
    word(kWordGraph) = g.pack();
    if (item == 1) return;
    g.half = pick(half_list(), std::clamp(g.half + 1, 1, 3)) - 1;
    word(kWordGraph) = g.pack();
  }

  void graph_colour() { value_window(ParamWindow::kColour); }

  void graph_scale() {
    TableRecord& record = run_.tables.table(table());
    const char scale = record.scale_option();
    // The option is a digit character: '1' opens on item 2, and picking item 3 stores '2'. A
    // character below '0', such as a blank, opens on item 1, and one above '2' on item 3. It
    // belongs to the table record, not to the selected column.
    const int start = scale < '0' ? 1 : std::min(scale - '0' + 1, 3);
    const int item = pick(selection_list(3), start);
    record.set_scale_option(static_cast<char>('0' + item - 1));
  }

  void other() {
    for (ParamWindow pw : function_info(code()).chain) {
      const ParamWindowInfo& info = param_window_info(pw);
      // Asked right before each window, because an earlier one in the chain may have changed the
      // column.
      if (!param_window_opens(info, column())) continue;
      if (info.kind == WindowKind::kList) {
        list_window(info);
      } else {
        value_window(pw);
      }
    }
  }

  ui::Kit& kit_;
  // The caller's run must outlive the editor. The const covers the struct; its tables and selected
  // column are still changed through it.
  const EditorRun& run_;
};

}  // namespace

void run_function_editor(ui::Kit& kit, const EditorRun& run) { Editor(kit, run).run(); }

}  // namespace zeb
