/*
 * Builds the windows and lists the data screens share, runs them, and writes a changed record with
 * a way back if that fails. The main window goes through run_buttons_and_list, which keeps window_
 * and list_ set while it runs so that press handlers can reach them. The form, the option list and
 * the message open above it through run_over_screen, which restores the Enter flag of the screen
 * below. change_and_write rolls a stock back on failure and hands out a file name, and
 * report_write_failures turns the collected names into one message.
 */
#include "analyzer/screens/data_screen_parts.h"

#include <algorithm>

#include "analyzer/screens/screen_parts.h"
#include "core/base/text_format.h"
#include "core/market/stock_cache_files.h"
#include "core/screens/key_hook.h"

namespace zeb {
namespace {

constexpr int kButtonColumn = 3;
constexpr int kButtonRows[4] = {7, 11, 15, 19};
// The title box and the list under it: double sides, single top and
// bottom lines, joined where the list's frame meets the box (as on the
// main screen).
constexpr int kTitleBoxStyle = 3;
constexpr int kListFrameStyle = 3;
constexpr int kHeaderBoxStyle = 1;

}  // namespace

std::unique_ptr<ui::Window> open_data_window(ui::Kit& kit, const ScreenState& screen,
                                             const std::string& title) {
  auto w = open_window(kit, {.top = 1, .left = 5, .bottom = 24, .right = 74, .title = title});
  w->draw_box(1, 2, 4, 18, kHeaderBoxStyle, screen.attributes.header);
  return w;
}

void add_data_buttons(ui::Window& window, const std::array<DataButton, 4>& buttons,
                      const std::function<void(ui::Button&)>& on_press) {
  // The command is the position plus one, so a screen's command enum has to list its buttons in
  // the same order.
  for (int i = 0; i < 4; ++i) {
    window.add_button({.row = kButtonRows[i],
                       .col = kButtonColumn,
                       .label = buttons[static_cast<size_t>(i)].label,
                       .command = ui::Command(i + 1),
                       .help_key = buttons[static_cast<size_t>(i)].help_key,
                       .group_start = i == 0,
                       .on_press = on_press});
  }
}

ui::ListBox& add_data_list(ui::Window& window, const ScreenState& screen, std::string_view heading,
                           std::vector<std::string> lines, int* selection, const std::string& help_key) {
  // The box spans columns 22 to 65, 44 in all: the list's 42 columns of text and one frame column
  // on either side. Its bottom line is row 3, where the list's frame begins, so the two appear as
  // one.
  window.draw_box(1, 22, 3, 65, kTitleBoxStyle, screen.attributes.title);
  window.print(2, 23, heading, screen.attributes.title);
  return window.add_list({.row = 3,
                          .col = 22,
                          .width = 42,
                          .rows = 16,
                          .items = std::move(lines),
                          .bound = selection,
                          .help_key = help_key,
                          .group_start = true,
                          .framed = true,
                          .frame_style = kListFrameStyle,
                          .top_left = kJunctionLeft,
                          .top_right = kJunctionRight,
                          .on_pick = [](ui::ListBox& list) { list.commit(); }});
}

ui::Ending DataScreen::run_buttons_and_list(ui::Window& window, ScreenNumber number,
                                            const std::array<DataButton, 4>& buttons, DataList list) {
  // list_ is assigned further down, which is in time because presses arrive while the window runs.
  // Committing first brings the bound selection up to date, so press() acts on the line the user
  // highlighted.
  add_data_buttons(window, buttons, [this](ui::Button& b) {
    list_->commit();
    press(b);
  });
  list_ =
      &add_data_list(window, s_.screen, list.heading, std::move(list.lines), list.selection, list.help_key);
  window_ = &window;
  s_.screen.screen_number = number;
  const ui::Ending ending = run_window(kit_, window, s_.screen, s_.core, ScreenKind::kButtons);
  // Cleared because the window belongs to the caller and may be gone soon after; end() and list_
  // are usable just during the run.
  window_ = nullptr;
  list_ = nullptr;
  return ending;
}

bool run_over_screen(ui::Kit& kit, ui::Window& window, ScreenState& screen, CoreState& core, ScreenKind kind,
                     bool enter_accepts) {
  // The screen below goes on as itself: run_screen gives the screen state back.
  const int below = screen.enter_accepts;
  screen.enter_accepts = enter_accepts ? 1 : 0;
  const ui::Ending ending = run_window(kit, window, screen, core, kind);
  screen.enter_accepts = below;
  return ending.closed();
}

DayValue run_modify_values_form(ui::Kit& kit, ScreenState& screen, CoreState& core, std::string_view symbol,
                                const CalendarDate& date, DayValue value, const std::string& price_help,
                                const std::string& volume_help) {
  auto w =
      open_window(kit, {.top = 16, .left = 6, .bottom = 23, .right = 34, .title = "  Modify Data Values  "});
  const uint8_t label = screen.attributes.label;
  w->print(1, 1, "SYMBOL NAME  :        ", label);
  w->print(1, 17, symbol, label);
  w->print(2, 1, "DATE         :  ", label);
  w->print(2, 17, format_text("%2.2d/%2.2d/%2.2d", date.month, date.day, date.year), label);
  w->print(3, 1, "ENTER PRICE  :  ", label);
  w->print(4, 1, "ENTER VOLUME :  ", label);
  ui::EntryField& price = w->add_entry({.row = 3,
                                        .col = 16,
                                        .text = price_field_text(value.price),
                                        .picture = "999999.99",
                                        .help_key = price_help,
                                        .largest = kMaxWrittenPrice});
  // The fields take no more than a stock file keeps, so that what they show is stored.
  ui::EntryField& volume = w->add_entry({.row = 4,
                                         .col = 16,
                                         .text = volume_field_text(value.volume),
                                         .picture = "999999999",
                                         .help_key = volume_help,
                                         .largest = kMaxWrittenVolume});
  // The result is ignored: Esc and Enter alike lead to the fields being read, which must happen
  // while the window w still exists.
  run_over_screen(kit, *w, screen, core, ScreenKind::kForm, true);
  return {price_field_value(price.text()), field_digits(volume.text())};
}

int run_data_option_list(ui::Kit& kit, ScreenState& screen, CoreState& core, int top,
                         const std::vector<std::string>& items, int& option, const std::string& help_key) {
  auto w = open_window(kit, {.top = top, .left = 6, .bottom = 23, .right = 36, .title = "  ZEB OPTIONS  "});
  w->add_list({.row = 1,
               .col = 4,
               .width = 19,
               .rows = static_cast<int>(items.size()),
               .items = items,
               .bound = &option,
               .help_key = help_key,
               .ends = true});
  // With the flag on, Enter would count as closing the window and the function would return 0
  // instead of the option.
  const bool closed = run_over_screen(kit, *w, screen, core, ScreenKind::kForm, false);
  if (closed) return 0;
  // items must hold at least one entry, since std::clamp needs an upper bound no lower than 1.
  return std::clamp(option, 1, static_cast<int>(items.size()));
}

void show_message(ui::Kit& kit, ScreenState& screen, CoreState& core, const std::string& title,
                  const std::vector<std::string>& lines) {
  // Three lines give 7 inner rows: text on rows 1 to 3, the button on row 6 and the bottom border
  // at screen row 16. The window grows downwards with the text, so long lists must be shortened by
  // the caller.
  const int rows = static_cast<int>(lines.size()) + 4;
  const int top = 8;
  auto w = open_window(kit, {.top = top, .left = 10, .bottom = top + rows + 1, .right = 69, .title = title});
  for (size_t i = 0; i < lines.size(); ++i)
    w->print(1 + static_cast<int>(i), 2, lines[i], screen.attributes.label);
  w->add_button(
      {.row = rows - 1, .col = 22, .label = "   CONTINUE   ", .command = ui::Command(1), .ends = true});
  run_over_screen(kit, *w, screen, core, ScreenKind::kForm, false);
}

// The file a failed write names: its DOS name, or the symbol that was refused one.
std::string stock_file_name(const CoreState& core, int number, const StockRecord& record) {
  const std::string name = written_stock_file_name(core, number, record);
  return name.empty() ? record.symbol_trimmed() : name;
}

bool change_and_write(CoreState& core, StockRecords& stocks, int number,
                      const std::function<void(StockRecord&)>& change, std::string& failed_file) {
  StockRecord* record = stocks.get(number);
  // A stock that cannot be fetched counts as success, so it does not turn up in the failure
  // report.
  if (!record) return true;
  // A full copy, because change() alters the record in place and the old contents are needed to
  // undo it.
  const StockRecord before = *record;
  change(*record);
  // A record the cache cannot keep (expanded memory failing) is not written
  // either: the stock keeps what it had, as after a failed write.
  if (stocks.store(number) && stocks.write_file(number)) return true;
  // Named from the copy, the state the stock goes back to, rather than from the changed record.
  failed_file = stock_file_name(core, number, before);
  // The record is fetched anew instead of reusing the earlier pointer, then overwritten with the
  // copy.
  if ((record = stocks.get(number))) {
    *record = before;
    // Nothing more to do when this fails too: the failure is reported below.
    stocks.store(number);
  }
  if (core.log.on()) core.log.write(write_failed_log_text(failed_file));
  return false;
}

void report_write_failures(ui::Kit& kit, ScreenState& screen, CoreState& core,
                           const std::vector<std::string>& files) {
  // Callers may pass an empty list; no window opens then.
  if (files.empty()) return;
  std::vector<std::string> lines = {"THESE STOCK FILES COULD NOT BE WRITTEN:"};
  // At most four names are listed: six failures give four names and AND 2 MORE. That makes seven
  // lines at most, and the message window then ends at row 20.
  const size_t shown = std::min<size_t>(files.size(), 4);
  for (size_t i = 0; i < shown; ++i) lines.push_back("  " + files[i]);
  if (files.size() > shown)
    lines.push_back(format_text("  AND %d MORE", static_cast<int>(files.size() - shown)));
  lines.push_back("THEIR STOCKS KEEP THE DATA THEY HAD.");
  show_message(kit, screen, core, "  STOCK FILE NOT WRITTEN  ", lines);
}

}  // namespace zeb
