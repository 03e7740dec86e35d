/*
 * Pages through the stock list in groups and lets the user correct one day's values per stock.
 * Each pass of run() loads a group into entries_, runs the window and then acts on the way it
 * ended. The button handlers work on entries_ and the list lines while the window is open; edits
 * reach the stock records and files when they are written back after it closes. That write has to
 * come before the next pass, because loading a group resets the entries.
 */
#include "analyzer/screens/daily_data_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analyzer/engine/price_history.h"
#include "analyzer/screens/data_screen_parts.h"
#include "analyzer/screens/screen_parts.h"
#include "core/base/text_format.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

// These values must follow the order of kButtons, since add_data_buttons numbers the commands 1 to
// 4 by position.
enum class DailyCommand { kNextGroup = 1, kPreviousGroup = 2, kModifyValue = 3, kOther = 4 };
// The values are the 1-based positions in kOptionItems; 0, returned for a closed list, matches
// none of them.
enum DailyOption { kLogData = 1, kCancelChanges = 2, kExit = 3 };

constexpr std::array<DataButton, 4> kButtons = {{{"  NEXT GROUP  ", "D01"},
                                                 {"PREVIOUS GROUP", "D02"},
                                                 {" MODIFY VALUE ", "D03"},
                                                 {"    OTHER     ", "D04"}}};
const std::vector<std::string> kOptionItems = {" LOG DATA TO DISK ", " CANCEL CHANGES   ",
                                               " EXIT             "};
constexpr int kOptionListTop = 15;
constexpr const char* kHeading = "SYMBOL     VOLUME     CLOSE COMPANY NAME  ";

// How one event loop of the screen ended, besides Esc.
enum class DailyEnd { kCancel = 1, kMoved, kExit };

// One stock of the group as the window shows it.
struct GroupEntry {
  bool present = false;  // a stock of the stock list that could be loaded
  std::string symbol;
  DayValue value;
  bool changed = false;
};

class DailyScreen : DataScreen {
 public:
  DailyScreen(ui::Kit& kit, const DataScreenRun& s) : DataScreen(kit, s) {}
  void run();

 private:
  int current_day() const { return s_.core.calendar.current_day; }
  std::vector<std::string> load_group();
  DailyEnd show_group_window();
  void press(const ui::Button& button) override;
  void modify_value();
  void other();
  void write_back_group();

  int group_ = 0;  // the group start the entries were loaded for
  int last_ = 0;   // the group's last stock number
  std::array<GroupEntry, kGroupSize> entries_;
  int selection_ = 1;
  int option_ = 1;
};

void DailyScreen::run() {
  // Loading a group makes its stocks current one after another; the
  // current stock is the same again afterwards.
  const int current = s_.current_stock;
  while (true) {
    enter_screen(kit_, s_.screen, s_.core, ScreenNumber::kDailyData);
    selection_ = 1;
    option_ = 1;
    // CANCEL CHANGES undoes this group's changes, the flag's included.
    const bool changed_before = data_changed();
    const DailyEnd e = show_group_window();
    if (e == DailyEnd::kCancel) {
      data_changed() = changed_before;
      break;
    }
    // Esc reaches this point as kExit, so it saves like EXIT does; CANCEL CHANGES has already left
    // the loop.
    if (data_changed()) write_back_group();
    if (e == DailyEnd::kExit) break;
  }
  s_.current_stock = current;
  stocks_.get(current);
}

std::vector<std::string> DailyScreen::load_group() {
  std::vector<std::string> lines(kGroupSize, std::string(kListLineLength, ' '));
  for (int k = 1; k <= kGroupSize; ++k) {
    GroupEntry& entry = entries_[static_cast<size_t>(k - 1)];
    entry = GroupEntry{};
    const int n = group_ + k;
    // A short last group leaves blank lines: with 300 stocks and group_ 260, last_ is 300, so k 1
    // to 40 are fetched and 41 to 260 stay empty. List line k therefore matches entries_[k - 1]
    // throughout.
    const StockRecord* record = n <= last_ ? stocks_.get(n) : nullptr;
    if (!record) continue;
    entry.present = true;
    entry.symbol = record->symbol();
    entry.value = day_value(*record, current_day());
    lines[static_cast<size_t>(k - 1)] = daily_data_line(*record, entry.value);
  }
  return lines;
}

DailyEnd DailyScreen::show_group_window() {
  group_ = std::max(s_.page_start, 0);
  last_ = std::min(group_ + kGroupSize, stocks_.count());
  auto w = open_data_window(kit_, s_.screen, "  DAILY STOCK DATA  ");
  const TextAttributes& a = s_.screen.attributes;
  w->print(2, 3, format_text(" SYMBOL : %4.4d ", group_ + 1), a.header);
  w->print(3, 3, format_text("     TO : %4.4d ", last_), a.header);
  // group_ and last_ must be set before this call, as load_group() reads both.
  return run_data_window(*w, ScreenNumber::kDailyData, kButtons, {kHeading, load_group(), &selection_, "D00"},
                         DailyEnd::kExit);
}

void DailyScreen::press(const ui::Button& button) {
  switch (button.command().as<DailyCommand>()) {
    case DailyCommand::kNextGroup:
      // group_ counts the stocks before the group: with 520 stocks and group_ 260 the next start
      // would be 520, past the last stock, so the button does nothing.
      if (group_ + kGroupSize >= stocks_.count()) break;
      s_.page_start = group_ + kGroupSize;
      end(DailyEnd::kMoved);
      break;
    case DailyCommand::kPreviousGroup:
      if (group_ < 1) break;
      // A start that is not a multiple of the group size still ends at the top: from 100 the
      // result is 0, not -160.
      s_.page_start = std::max(group_ - kGroupSize, 0);
      end(DailyEnd::kMoved);
      break;
    case DailyCommand::kModifyValue: modify_value(); break;
    case DailyCommand::kOther: other(); break;
  }
}

void DailyScreen::modify_value() {
  const int k = std::clamp(selection_, 1, kGroupSize);
  GroupEntry& entry = entries_[static_cast<size_t>(k - 1)];
  // Blank lines can be selected too, so a line past the last stock or without a loaded record is
  // ignored.
  if (group_ + k > last_ || !entry.present) return;
  const CalendarDate date = slot_date(s_.core.calendar, current_day());
  entry.value =
      run_modify_values_form(kit_, s_.screen, s_.core, entry.symbol, date, entry.value, "D05", "D06");
  // Set even when the form was left with Esc, because the form returns its values whichever way it
  // closed.
  entry.changed = true;
  list_->set_item(
      k, modified_daily_data_line(list_->items()[static_cast<size_t>(k - 1)], entry.symbol, entry.value));
  data_changed() = true;
}

void DailyScreen::other() {
  switch (run_data_option_list(kit_, s_.screen, s_.core, kOptionListTop, kOptionItems, option_, "D07")) {
    case kLogData:
      // Logs the lines as the list shows them, including edits that are not yet in the files; the
      // window stays open.
      if (s_.core.log.on()) s_.core.log.write(daily_data_log_text(list_->items()));
      break;
    case kCancelChanges: end(DailyEnd::kCancel); break;
    case kExit: end(DailyEnd::kExit); break;
    default: break;  // closed: the screen goes on
  }
}

void DailyScreen::write_back_group() {
  std::vector<std::string> failed;
  for (int k = 1; k <= kGroupSize; ++k) {
    GroupEntry& entry = entries_[static_cast<size_t>(k - 1)];
    if (!entry.changed) continue;
    entry.changed = false;
    std::string file;
    const DayValue value = entry.value;
    const int day = current_day();
    // A failure is collected and the loop goes on, so one unwritable file does not hold back the
    // other stocks.
    if (!change_and_write(
            s_.core, stocks_, group_ + k, [&](StockRecord& r) { write_day(r, day, value); }, file))
      failed.push_back(file);
  }
  // Every change of the group is in the records and files now.
  data_changed() = false;
  report_write_failures(kit_, s_.screen, s_.core, failed);
}

}  // namespace

void run_daily_data_screen(ui::Kit& kit, const DataScreenRun& run) {
  DailyScreen screen(kit, run);
  screen.run();
}

}  // namespace zeb
