#include "analyzer/screens/function_editor.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

// ---- Layout ----

const ui::WindowSpec kMainWindow{.top = 1, .left = 1, .bottom = 23, .right = 77,
                                 .title = "  MODIFY ANALYSIS FUNCTION  "};
const ui::WindowSpec kListWindow{.top = 2, .left = 20, .bottom = 19, .right = 59};
const ui::WindowSpec kNameWindow{.top = 7, .left = 6, .bottom = 11, .right = 74};
const ui::WindowSpec kValueWindow{.top = 6, .left = 25, .bottom = 15, .right = 55};
constexpr int kListLines = 260;
constexpr int kColumnListWidth = 33, kColumnListRows = 15;
constexpr int kPickListWidth = 28, kPickListRows = 10;
constexpr int kSliderWidth = 21;
constexpr int kDayLimit = 260;
constexpr uint8_t kJunctionLeft = 199, kJunctionRight = 182;

struct ButtonPlace {
  EditorStep step;
  const char* label;
  int row, col;
  const char* help_key;
  bool group_start;
};

constexpr ButtonPlace kButtons[] = {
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

std::string help_key(char letter, int number) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%c%2.2d", letter, number);
  return buf;
}

std::string format_int(const char* format, int v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// ---- The windows of one editor run ----

// A value window: title number, range, page step, starting value, value
// line for a slider value and the limits line's kind.
struct ValueWindow {
  int title;
  int minimum, maximum, page;
  int start;
  std::function<std::string(int v, bool moved)> line;
  bool constant = false;
};

class Editor {
 public:
  Editor(ui::Kit& kit, Session& s) : kit_(kit), s_(s) {}

  void run() {
    s_.tables.current = std::clamp(s_.list_selection, 1, s_.tables.max_tables) - 1;
    while (true) {
      enter_screen(kit_, s_, kScreenFunctionEditor);
      const EditorStep step = main_window();
      sequence_ = false;
      if (s_.screen.screen_number == kScreenStartup || step == EditorStep::kExit ||
          step == EditorStep::kNone)
        return;
      enter_screen(kit_, s_, kScreenFunctionEditor);
      perform(step);
    }
  }

 private:
  int table() const { return s_.tables.current; }
  int column_index() const { return s_.editor_column - 1; }
  Column& column() { return s_.tables.column(table(), column_index()); }
  int code() { return column().code(); }
  int16_t& word(int i) { return column().words[i]; }

  EditorStep main_window() {
    std::unique_ptr<ui::Window> w = open_window(kit_, kMainWindow, "OUT OF MEMORY (COLUMN)");
    const uint8_t title = s_.screen.attributes.title;
    w->draw_box(1, 20, 3, 54, 3, title);
    w->print(2, 21, "    ANALYSIS FUNCTION COLUMNS    ", title);
    const int columns = s_.tables.max_columns;
    std::vector<std::string> lines(kListLines, std::string(kColumnListWidth, ' '));
    for (int c = 1; c <= columns && c <= kListLines; ++c)
      lines[c - 1] = numbered_line(c, s_.tables.name(table(), c - 1).text(), kColumnListWidth);
    auto keep_column = [this, columns] {
      s_.editor_column = std::clamp(s_.editor_column, 1, columns);
    };
    w->add_list({.row = 3, .col = 20, .width = kColumnListWidth, .rows = kColumnListRows,
                 .items = std::move(lines), .bound = &s_.editor_column, .help_key = "H15",
                 .group_start = true, .framed = true, .frame_style = 3,
                 .top_left = kJunctionLeft, .top_right = kJunctionRight,
                 .on_pick = [keep_column](ui::ListBox& l) {
                   l.commit();
                   keep_column();
                 }});
    EditorStep step = EditorStep::kNone;
    for (const ButtonPlace& b : kButtons) {
      w->add_button({.row = b.row, .col = b.col, .label = b.label,
                     .command = static_cast<int>(b.step), .help_key = b.help_key,
                     .group_start = b.group_start, .on_press = [this, &step](ui::Button& button) {
                       s_.screen.screen_number = kScreenFunctionEditor;
                       step = static_cast<EditorStep>(button.command());
                       button.window().post(ui::WindowMessage::kAccept);
                       button.window().post(ui::WindowMessage::kEnd);
                     }});
    }
    w->focus_first();
    run_window(kit_, *w, s_, kKindEditorMain);
    w.reset();
    keep_column();
    return step;
  }

  void perform(EditorStep step) {
    if (step == EditorStep::kColumnType) {
      column_type();
      sequence_ = true;
      for (int next = static_cast<int>(EditorStep::kColumnName);
           next <= static_cast<int>(EditorStep::kOther); ++next)
        single(static_cast<EditorStep>(next));
      return;
    }
    single(step);
  }

  void single(EditorStep step) {
    const bool comparison = code() >= 180;
    switch (step) {
      case EditorStep::kTableName: table_name(); break;
      case EditorStep::kColumnName: column_name(); break;
      case EditorStep::kAverageType: if (!comparison) average_type(); break;
      case EditorStep::kAverageTime: if (!comparison) average_time(); break;
      case EditorStep::kGraphType: if (!comparison) graph_type(); break;
      case EditorStep::kGraphColour: if (!comparison) graph_colour(); break;
      case EditorStep::kGraphScale: if (!comparison) graph_scale(); break;
      case EditorStep::kOther: other(); break;
      default: break;
    }
  }

  // -- The three kinds of window --

  // Marks the tables modified and lets Enter close the window.
  void opening() {
    s_.tables.modified = true;
    s_.screen.enter_accepts = 1;
    s_.screen.screen_number = kScreenFunctionEditor;
  }
  void closed() {
    s_.screen.enter_accepts = 0;
    s_.screen.screen_kind = kKindNone;
  }

  // Runs selection list `number` with `items` from item `start`; returns
  // the item chosen, within 1 and the item count.
  int pick(int number, const EditorList& list, int start) {
    opening();
    const int count = static_cast<int>(list.items.size());
    ui::WindowSpec spec = kListWindow;
    spec.title = list.title;
    std::unique_ptr<ui::Window> w = open_window(kit_, spec);
    const uint8_t title = s_.screen.attributes.title;
    w->draw_box(1, 4, 3, 33, 3, title);
    w->print(2, 5, list.header, title);
    std::vector<std::string> lines(kListLines, std::string(kPickListWidth, ' '));
    for (int i = 1; i <= count; ++i) lines[i - 1] = numbered_line(i, list.items[i - 1], kPickListWidth);
    int chosen = std::clamp(start, 1, count);
    w->add_list({.row = 3, .col = 4, .width = kPickListWidth, .rows = kPickListRows,
                 .items = std::move(lines), .bound = &chosen, .help_key = help_key('I', number),
                 .group_start = true, .framed = true, .frame_style = 3,
                 .top_left = kJunctionLeft, .top_right = kJunctionRight,
                 .on_pick = [&chosen, count](ui::ListBox& l) {
                   l.commit();
                   chosen = std::clamp(chosen, 1, count);
                 }});
    run_window(kit_, *w, s_, kKindSelectionList);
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
             s_.screen.attributes.label);
    std::string text = padded(name, kNameLength);
    w->add_entry({.row = 1, .col = 32, .text = text, .picture = std::string(kNameLength, 'x'),
                  .help_key = help_key('J', entry), .bound = &text});
    run_window(kit_, *w, s_, kKindNameEntry);
    w->commit();
    w.reset();
    closed();
    return padded(text, kNameLength);
  }

  // Runs a value window; returns the slider value.
  int value_window(const ValueWindow& vw) {
    opening();
    ui::WindowSpec spec = kValueWindow;
    spec.title = value_window_title(vw.title);
    std::unique_ptr<ui::Window> w = open_window(kit_, spec);
    const uint8_t label = s_.screen.attributes.label;
    const int width = w->inner_cols();
    auto show = [&, width, label](ui::Window& win, int v, bool moved) {
      win.print(1, 5, padded(limits_line(vw.minimum, vw.maximum, vw.constant), width - 5), label);
      win.print(6, 4, padded(vw.line(v, moved), width - 4), label);
    };
    int v = std::clamp(vw.start, vw.minimum, vw.maximum);
    show(*w, v, false);
    w->add_slider({.row = 2, .col = 4, .width = kSliderWidth, .min = vw.minimum, .max = vw.maximum,
                   .page = vw.page, .bound = &v, .help_key = help_key('K', vw.title),
                   .group_start = true,
                   .on_move = [&show](ui::Slider& sl) { show(sl.window(), sl.value(), true); }});
    run_window(kit_, *w, s_, kKindTable);
    w->commit();
    w.reset();
    closed();
    return v;
  }

  // -- Steps --

  void table_name() {
    TableRecord& t = s_.tables.table(table());
    t.set_name(name_entry(0, t.name()));
  }

  void column_type() {
    const int start = std::clamp<int>(function_info(code()).name_number, 1, kFunctionNames - 1);
    const int item = pick(0, editor_list(0), start);
    const int new_code = code_for_name_number(item);
    if (code() == 0 || code() == 1) word(kWord6) = word(kWord7) = kDayLimit;
    word(kWordCode) = static_cast<int16_t>(new_code);
  }

  void column_name() {
    ColumnName& n = s_.tables.name(table(), column_index());
    n.set(name_entry(1, n.text()));
  }

  void average_type() {
    const int w1 = word(kWordAverage);
    const int start = w1 < 0 ? 1 : std::min(w1 / 300 + 1, 3);
    const int item = pick(2, editor_list(2), start);
    word(kWordAverage) = static_cast<int16_t>((item - 1) * 300 + w1 % 300);
  }

  void average_time() {
    const int w1 = word(kWordAverage);
    const int v = value_window({1, 0, kDayLimit, 10, std::clamp(w1 % 300, 0, kDayLimit),
                                [](int x, bool) { return format_int("MOVING AVERAGE = %d  ", x); }});
    word(kWordAverage) = static_cast<int16_t>(word(kWordAverage) / 300 * 300 + v);
  }

  void graph_type() {
    const int gw = word(kWordGraph);
    const int colour = gw / 100, half = gw % 100 / 16;
    const int item = pick(1, editor_list(1), std::clamp(gw % 100 % 16 + 1, 1, 16));
    word(kWordGraph) = static_cast<int16_t>(colour * 100 + half * 16 + (item - 1));
    if (item == 1) return;
    const int h = pick(1, editor_half_list(), std::clamp(half + 1, 1, 3));
    word(kWordGraph) = static_cast<int16_t>(colour * 100 + (h - 1) * 16 + (item - 1));
  }

  void graph_colour() {
    const int gw = word(kWordGraph);
    const int v = value_window({0, 0, 15, 4, std::clamp(gw / 100, 0, 15),
                                [](int x, bool) { return format_int("      COLOR = %d     ", x); }});
    word(kWordGraph) = static_cast<int16_t>(v * 100 + word(kWordGraph) % 100);
  }

  void graph_scale() {
    char& scale = s_.tables.table(table()).bytes[28];
    const int start = scale < '0' ? 1 : std::min(scale - '0' + 1, 3);
    const int item = pick(3, editor_list(3), start);
    scale = static_cast<char>('0' + item - 1);
  }

  void other() {
    const FunctionInfo& f = function_info(code());
    const int columns = s_.tables.max_columns, stocks = s_.cache.stock_count();
    for (ParamWindow pw : f.chain) {
      const ParamWindowInfo& info = param_window_info(pw);
      if (!window_opens(info, column())) continue;
      int v = 0;
      if (info.is_list) {
        v = pick(info.number, editor_list(info.number), window_start(info, column(), columns, stocks));
      } else {
        v = value_window({info.number, info.minimum, window_maximum(info, columns, stocks),
                          info.page_step, window_start(info, column(), columns, stocks),
                          [&info](int x, bool moved) { return window_value_line(info, x, moved); },
                          info.rule == StoreRule::kConstant});
      }
      window_store(info, column(), v);
    }
  }

  ui::Kit& kit_;
  Session& s_;
  bool sequence_ = false;
};

std::vector<std::string> function_items() {
  std::vector<std::string> items;
  for (int n = 1; n < kFunctionNames; ++n) items.emplace_back(function_name_text(n));
  return items;
}

const std::vector<std::string> kValueTypes = {"   MINIMUM VALUE    ", "   MAXIMUM VALUE    ",
                                              "   AVERAGE VALUE    "};

}  // namespace

const EditorList& editor_list(int number) {
  static const EditorList lists[] = {
      {"  SELECT ANALYSIS FUNCTION  ", "       FUNCTION TYPES       ", function_items()},
      {"  SELECT GRAPH WINDOW SIZE  ", "     GRAPH WINDOW SIZES     ",
       {"NONE                ", "FULL SCREEN         ", "TOP 1/3 OF SCREEN   ",
        "MIDDLE 1/3 OF SCREEN", "BOTTOM 1/3 OF SCREEN", "TOP 2/3 OF SCREEN   ",
        "BOTTOM 2/3 OF SCREEN", "TOP 1/2 OF SCREEN   ", "BOTTOM 1/2 OF SCREEN",
        "MIDDLE 1/2 OF SCREEN", "TOP 1/4 OF SCREEN   ", "2ND 1/4 OF SCREEN   ",
        "3RD 1/4 OF SCREEN   ", "BOTTOM 1/4 OF SCREEN", "TOP 3/4 OF SCREEN   ",
        "BOTTOM 3/4 OF SCREEN"}},
      {" SELECT MOVING AVERAGE TYPE ", "    MOVING AVERAGE TYPES    ",
       {"SIMPLE MOVING AVG   ", "WEIGHTED MOVING AVG ", "EXPONENTIAL MOV AVG "}},
      {"     SELECT GRAPH SCALE     ", "   GRAPH SCALE SELECTIONS   ",
       {"  SCALE NO GRAPHS   ", "  SCALE SOME GRAPHS ", "  SCALE ALL GRAPHS  "}},
      {"    COLUMN MATH FUNCTION    ", "   COLUMN MATH SELECTIONS   ",
       {"COLUMN A + COLUMN B ", "COLUMN A - COLUMN B ", "COLUMN A * COLUMN B ",
        "COLUMN A / COLUMN B ", "COLUMN A + CONSTANT ", "COLUMN A - CONSTANT ",
        "COLUMN A * CONSTANT ", "COLUMN A / CONSTANT "}},
      {"     SELECT VALUE TYPE      ", "    VALUE TYPE SELECTIONS   ", kValueTypes},
      {"   COLUMN CHANGE FUNCTION   ", "    VALUE TYPE SELECTIONS   ",
       {"   POSITIVE ONLY    ", "   NEGATIVE ONLY    ", "POSITIVE OR NEGATIVE",
        "  VALUE POSITIVE ?  ", "  VALUE NEGATIVE ?  ", "  VALUE NOT ZERO ?  "}},
      {"    SELECT VALUE 1 TYPE     ", "   VALUE 1 TYPE SELECTIONS  ", kValueTypes},
      {"    SELECT VALUE 2 TYPE     ", "   VALUE 2 TYPE SELECTIONS  ", kValueTypes},
  };
  return lists[std::clamp(number, 0, 8)];
}

const EditorList& editor_half_list() {
  static const EditorList half{editor_list(1).title, editor_list(1).header,
                               {"FULL SCREEN         ", "LEFT HALF OF SCREEN ",
                                "RIGHT HALF OF SCREEN"}};
  return half;
}

const char* value_window_title(int n) {
  switch (n) {
    case 0: return " SELECT GRAPH COLOR ";
    case 2: return "   SELECT STOCK #   ";
    case 3: case 9: case 10: return "SELECT FIRST OPERAND";
    case 4: return " SELECT 2ND OPERAND ";
    case 6: case 13: return " SELECT TIME OFFSET ";
    case 11: return "    MODIFY VALUE    ";
    default: return " SELECT TIME PERIOD ";
  }
}

int window_maximum(const ParamWindowInfo& info, int max_columns, int stock_count) {
  switch (info.limit) {
    case RangeLimit::kFixed: return info.maximum;
    case RangeLimit::kMaxColumnsLess1: return max_columns - 1;
    case RangeLimit::kMaxColumns: return max_columns;
    case RangeLimit::kStocksPlus1: return stock_count + 1;
  }
  return info.maximum;
}

int window_start(const ParamWindowInfo& info, const Column& column, int max_columns,
                 int stock_count) {
  const int w = column.word(info.word);
  const int second = info.second_word >= 0 ? column.word(info.second_word) : 0;
  const int maximum = window_maximum(info, max_columns, stock_count);
  int v = w;
  switch (info.window) {
    case ParamWindow::kFirstOperand:
    case ParamWindow::kSecondOperand:
    case ParamWindow::kChangeSource:
      return w < 0 || w > max_columns - 1 ? 0 : w;
    case ParamWindow::kSourceColumn: return std::clamp(w, 1, max_columns);
    default: break;
  }
  switch (info.rule) {
    case StoreRule::kPeriod: v = second < w ? 1 : second - w + 1; break;
    case StoreRule::kOffset: v = kDayLimit - second; break;
    case StoreRule::kConstant: v = std::clamp(w, 0, 300) * 100 + std::clamp(second, 0, 99); break;
    case StoreRule::kListItem: return w < 0 ? 1 : std::min(w + 1, maximum);
    case StoreRule::kWord: break;
  }
  if (v < 0) return 0;
  return std::min(v, maximum);
}

void apply_period_rule(int16_t& start, int16_t& end, int v) {
  const int s = v > end ? 1 : end - v + 1;
  start = static_cast<int16_t>(std::clamp(s, 0, kDayLimit));
  end = static_cast<int16_t>(std::clamp<int>(end, 0, kDayLimit));
}

void apply_offset_rule(int16_t& start, int16_t& end, int v) {
  const int length = end - start;
  const int e = kDayLimit - v;
  start = static_cast<int16_t>(std::clamp(e - length, 0, kDayLimit));
  end = static_cast<int16_t>(std::clamp(e, 0, kDayLimit));
}

void window_store(const ParamWindowInfo& info, Column& column, int v) {
  int16_t& w = column.words[info.word];
  switch (info.rule) {
    case StoreRule::kWord: w = static_cast<int16_t>(v); break;
    case StoreRule::kListItem: w = static_cast<int16_t>(v - 1); break;
    case StoreRule::kPeriod: apply_period_rule(w, column.words[info.second_word], v); break;
    case StoreRule::kOffset: apply_offset_rule(w, column.words[info.second_word], v); break;
    case StoreRule::kConstant:
      w = static_cast<int16_t>(v / 100);
      column.words[info.second_word] = static_cast<int16_t>(v % 100);
      break;
  }
}

bool window_opens(const ParamWindowInfo& info, const Column& column) {
  if (info.math_operations < 0) return true;
  const int operation = column.word(kWord5);
  const bool columns = operation >= 0 && operation <= 3;
  return info.math_operations == 0 ? columns : !columns;
}

std::string window_value_line(const ParamWindowInfo& info, int v, bool moved) {
  char buf[64];
  switch (info.window) {
    case ParamWindow::kAbsoluteValue:
      return v == 0 ? " ABSOLUTE VALUE = NO " : " ABSOLUTE VALUE = YES";
    case ParamWindow::kStock:
      if (v == 0) return " STOCK NUMBER=CURRENT";
      if (v == 1) return " STOCK NUMBER = INDEX";
      std::snprintf(buf, sizeof buf, moved ? " STOCK NUMBER = %d   " : " STOCK NUMBER = %d    ", v - 1);
      return buf;
    case ParamWindow::kChangeSource: return format_int(info.value_line, v + 1);
    case ParamWindow::kConstant:
      std::snprintf(buf, sizeof buf, info.value_line, v / 100, v % 100);
      return buf;
    default: return format_int(info.value_line, v);
  }
}

std::string limits_line(int minimum, int maximum, bool constant) {
  char buf[64];
  if (constant) {
    std::snprintf(buf, sizeof buf, "MIN=%d     MAX=300.00  ", minimum);
  } else {
    std::snprintf(buf, sizeof buf, "MIN=%d        MAX=%d  ", minimum, maximum);
  }
  return buf;
}

void run_function_editor(ui::Kit& kit, Session& session) { Editor(kit, session).run(); }

}  // namespace zeb
