/*
 * Runs the hub window and turns what the user did there into a MainCommand for the caller.
 * run_main_pass() builds the headers, table list and buttons, and its handlers change the caller's
 * state through the references in MainRun. The step buttons act inside the pass and reprint the
 * headers; the other buttons and a table pick end it. After the window is gone, the selection is
 * brought into range and the current table derived from it, whichever way the pass ended.
 */
#include "analyzer/screens/main_screen.h"

#include <algorithm>
#include <cstdio>

#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

// Layout (window positions inside the frame).
const ui::WindowSpec kWindow{.top = 1, .left = 0, .bottom = 23, .right = 78};
// With a width of 17 the boxes cover columns 1 to 17 and 58 to 74, which leaves 15 columns inside
// each border.
constexpr int kHeaderLeft[2] = {1, 58};
constexpr int kHeaderWidth = 17;
constexpr int kListWidth = 33, kListRows = 15;
// Made of 5 characters of number, 27 of name and 9 blanks; longer than the 33 columns the list
// shows.
constexpr int kTableLineWidth = 41;

// In the order of creation: the right-hand column, then the left-hand one.
constexpr ButtonPlace<MainCommand> kButtons[] = {
    {MainCommand::kModifyFunction, "MODIFY FUNCTION", 6, 59, "H01", true},
    {MainCommand::kHistoricalData, "HISTORICAL DATA", 10, 59, "H02", false},
    {MainCommand::kEarnings, "   EARNINGS    ", 14, 59, "H03", false},
    {MainCommand::kExit, "     EXIT      ", 18, 59, "H04", false},
    {MainCommand::kNextSymbol, "  NEXT SYMBOL  ", 6, 2, "H05", true},
    {MainCommand::kPreviousSymbol, "PREVIOUS SYMBOL", 10, 2, "H06", false},
    {MainCommand::kDisplayTable, " DISPLAY TABLE ", 14, 2, "H07", false},
    {MainCommand::kOther, "     OTHER     ", 18, 2, "H08", false},
};

// Fetches the current stock's symbol (wrapping the number) and prints both
// header boxes' lines.
void print_headers(ui::Window& w, const MainRun& s) {
  // A step of 0 only wraps, so the number printed and the symbol fetched belong to the same valid
  // stock.
  step_current_stock(s.current_stock, s.stocks, 0);
  char number[32];
  std::snprintf(number, sizeof number, " SYMBOL : %4.4d ", s.current_stock);
  // Cut or filled to 7 characters to end just inside the border: printed from left + 9, it reaches
  // left + 15, and the border stands at left + 16.
  const std::string symbol = padded(s.stocks.symbol(s.current_stock), 7);
  const uint8_t attr = s.screen.attributes.header;
  for (int left : kHeaderLeft) {
    w.print(1, left + 1, number, attr);
    w.print(2, left + 1, " NAME :        ", attr);
    w.print(2, left + 9, symbol, attr);
  }
}

}  // namespace

// kOwn leaves the switch and takes the title after it.
std::string main_window_title(StockFileFormat format) {
  switch (format) {
    case StockFileFormat::kT: return "   ZEB/2000 STOCK ANALYSIS   ";
    case StockFileFormat::kP:
    case StockFileFormat::kM: return "    ZEB/MS STOCK ANALYSIS    ";
    case StockFileFormat::kOwn: break;
  }
  return "  TORVELANIC STOCK ANALYSIS  ";
}

// Starts with 260 blank lines and fills the first max_tables of them, so the list has the same
// length however many tables there are. Slots beyond 260 are not listed.
std::vector<std::string> table_list_lines(const AnalysisTables& tables) {
  std::vector<std::string> lines(kTableListLines, std::string(kTableLineWidth, ' '));
  const int n = std::min<int>(tables.max_tables, kTableListLines);
  for (int t = 0; t < n; ++t)
    lines[t] = numbered_line(t + 1, tables.table(t).name(), kTableLineWidth - 9) + std::string(9, ' ');
  return lines;
}

void step_current_stock(int& current_stock, const StockRecords& stocks, int step) {
  current_stock = wrapped_stock(current_stock + step, stocks.count());
}

// Needs at least one table slot, since the clamps below require max_tables to be 1 or more.
MainCommand run_main_pass(ui::Kit& kit, const MainRun& s) {
  enter_screen(kit, s.screen, s.core, ScreenNumber::kMain);
  ui::WindowSpec spec = kWindow;
  spec.title = main_window_title(s.core.run.format);
  std::unique_ptr<ui::Window> w = open_window(kit, spec, "OUT OF MEMORY (TABLE)");
  const TextAttributes& attr = s.screen.attributes;
  for (int left : kHeaderLeft) w->draw_box(0, left, 3, left + kHeaderWidth - 1, 1, attr.header);
  print_headers(*w, s);
  w->draw_box(1, 21, 3, 55, 3, attr.title);
  w->print(2, 22, "  TECHNICAL ANALYSIS FUNCTIONS   ", attr.title);

  ui::ListBox& list = w->add_list({.row = 3,
                                   .col = 21,
                                   .width = kListWidth,
                                   .rows = kListRows,
                                   .items = table_list_lines(s.tables),
                                   .bound = &s.list_selection,
                                   .help_key = "H00",
                                   .group_start = true,
                                   .framed = true,
                                   .frame_style = 3,
                                   .top_left = kJunctionLeft,
                                   .top_right = kJunctionRight,
                                   .command = MainCommand::kTablePicked,
                                   .ends = true,
                                   .on_pick = [&](ui::ListBox&) {
                                     // Rows count from 1 and tables from 0. With 20 slots, row 5
                                     // gives table 4, and a pick on blank row 200 gives table 19.
                                     s.screen.screen_number = ScreenNumber::kMain;
                                     s.tables.current =
                                         std::clamp(s.list_selection, 1, s.tables.max_tables) - 1;
                                   }});
  for (const auto& b : kButtons) {
    // These two buttons must not end the pass, or each step would tear down the window and build
    // it again.
    const bool steps = b.command == MainCommand::kNextSymbol || b.command == MainCommand::kPreviousSymbol;
    w->add_button({.row = b.row,
                   .col = b.col,
                   .label = b.label,
                   .command = b.command,
                   .help_key = b.help_key,
                   .group_start = b.group_start,
                   .ends = !steps,
                   .on_press = [&](ui::Button& button) {
                     // The list is committed before the command is looked at, so the selection is
                     // up to date for whichever button was pressed.
                     list.commit();
                     s.screen.screen_number = ScreenNumber::kMain;
                     // Taken from the button itself, so one handler serves all eight.
                     const auto c = button.command().as<MainCommand>();
                     if (c == MainCommand::kNextSymbol || c == MainCommand::kPreviousSymbol) {
                       const int step = c == MainCommand::kNextSymbol ? kStepNext : kStepPrevious;
                       step_current_stock(s.current_stock, s.stocks, step);
                       print_headers(button.window(), s);
                     }
                   }});
  }
  const ui::Ending ending = run_window(kit, *w, s.screen, s.core, ScreenKind::kButtons);
  // Closes the window before the caller opens another screen. The list reference is dead from here
  // on; the code below uses only the caller's state and the ending, which is held by value.
  w.reset();

  // A blank line below the last table slot stands for the last slot.
  s.list_selection = std::clamp(s.list_selection, 1, s.tables.max_tables);
  s.tables.current = s.list_selection - 1;
  s.editor_column = 1;
  // Tested last, so that Esc too leaves a valid selection and current table behind.
  if (ending.closed()) return MainCommand::kNone;
  return ending.command().as<MainCommand>();
}

}  // namespace zeb
