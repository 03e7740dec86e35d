/*
 * Shows one stock's prices and volumes, takes edits to them and stores the result when the user
 * moves on. run() copies the current record into record_ and copy_, then show_stock_window() runs
 * a window over them until press() or other() ends it with a HistoricalEnd. Edits change copy_ and
 * set data_changed(), while record_ stays as loaded. A kRebuild result opens a new window on the
 * same copy and kCancel returns without writing. The other results write copy_ back, if the flag
 * is set, before the screen steps to another stock or returns.
 */
#include "analyzer/screens/historical_data_screen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analyzer/engine/price_history.h"
#include "analyzer/screens/data_screen_parts.h"
#include "analyzer/screens/main_screen.h"
#include "analyzer/screens/screen_parts.h"
#include "core/base/text_format.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

// The values follow the order of kButtons, counted from 1; press() casts a button's command back
// to this type.
enum class HistoricalCommand { kNextSymbol = 1, kPreviousSymbol = 2, kModifyValues = 3, kOther = 4 };
// Each value is a row of kOptionItems counted from 1, since other() switches on the number the
// list returns: row 3 is STOCK SPLIT. Reordering one means reordering the other.
enum HistoricalOption { kLogData = 1, kWeeklyFormat, kStockSplit, kDistribution, kCancelChanges, kExit };

// How one event loop of the screen ended, besides Esc.
enum class HistoricalEnd {
  kNext = 1,
  kPrevious = 2,
  kRebuild,  // the same stock again (another view, or after a split or distribution)
  kCancel,
  kExit,
};

constexpr std::array<DataButton, 4> kButtons = {{{"  NEXT SYMBOL  ", "Y01"},
                                                 {"PREVIOUS SYMBOL", "Y02"},
                                                 {" MODIFY VALUES ", "Y03"},
                                                 {"     OTHER     ", "Y04"}}};
const std::vector<std::string> kOptionItems = {" LOG DATA TO DISK ", " WEEKLY FORMAT    ",
                                               " STOCK SPLIT      ", " DISTRIBUTION     ",
                                               " CANCEL CHANGES   ", " EXIT             "};
constexpr int kOptionListTop = 12;
constexpr const char* kWeeklyHeading = " WEEK  DATE       LOW      HIGH    VOLUME ";
constexpr const char* kDailyHeading = "  DAY    DATE         PRICE     VOLUME    ";

class HistoricalScreen : DataScreen {
 public:
  HistoricalScreen(ui::Kit& kit, const DataScreenRun& s) : DataScreen(kit, s) {}
  void run();

 private:
  const CalendarState& calendar() const { return s_.core.calendar; }
  HistoricalEnd show_stock_window();
  void press(const ui::Button& button) override;
  void modify_values();
  void other();
  void split();
  // What works on one day says, in the weekly view, why nothing happened.
  void say_weekly_has_no_day(const std::string& title);
  void distribution();
  void write_back_stock();

  bool weekly_ = false;
  // A list row counted from 1, while copy_ is indexed from 0. As a member it carries the row over
  // a rebuild and a step to another stock.
  int selection_ = kTradingDays;
  int option_ = 1;
  int stock_ = 0;
  StockRecord record_;  // the stock as it was loaded
  WorkingCopy copy_{};
};

// One turn of the outer loop serves one stock, one turn of the inner loop one window on it. The
// view and the selected row are set before both loops and so carry over between stocks, while
// option_ starts at 1 again for each.
void HistoricalScreen::run() {
  weekly_ = false;
  selection_ = kTradingDays;
  while (true) {
    enter_screen(kit_, s_.screen, s_.core, ScreenNumber::kHistorical);
    option_ = 1;
    step_current_stock(s_.current_stock, stocks_, 0);
    stock_ = s_.current_stock;
    const StockRecord* record = stocks_.get(stock_);
    if (!record) return;
    // Both copies are taken once per stock, outside the inner loop; loading them again on a
    // rebuild would drop the edits made so far.
    record_ = *record;
    copy_ = working_copy_of(record_, calendar().current_day);
    // CANCEL CHANGES undoes this stock's changes, the flag's included.
    // Only this stock's edits write it: a mark left by the date screen's
    // week shift (which wrote every stock itself) does not.
    const bool changed_before = data_changed();
    data_changed() = false;
    HistoricalEnd e;
    do {
      e = show_stock_window();
    } while (e == HistoricalEnd::kRebuild);
    // Only this stock's copy is dropped; stocks changed earlier in the visit were handed to
    // write_back_stock() when they were left.
    if (e == HistoricalEnd::kCancel) {
      data_changed() = changed_before;
      return;
    }
    // Comes before the kExit test, so that EXIT stores the edits just as a step to another stock
    // does.
    if (data_changed()) write_back_stock();
    if (e == HistoricalEnd::kExit) return;
    // The step counts from the stock this pass showed, whatever current_stock holds by now.
    s_.current_stock = stock_;
    step_current_stock(s_.current_stock, stocks_, e == HistoricalEnd::kNext ? kStepNext : kStepPrevious);
  }
}

// Takes all it shows from the members, so a call after a split or distribution lists the new
// prices without further work.
HistoricalEnd HistoricalScreen::show_stock_window() {
  auto w = open_data_window(kit_, s_.screen, "  HISTORICAL DATA  ");
  const TextAttributes& a = s_.screen.attributes;
  w->print(2, 3, format_text(" SYMBOL : %4.4d ", stock_), a.header);
  w->print(3, 3, " NAME :        ", a.header);
  w->print(3, 11, record_.symbol_trimmed(), a.header);
  std::vector<std::string> lines =
      weekly_ ? weekly_lines(calendar(), record_) : daily_history_lines(calendar(), copy_);
  return run_data_window(*w, ScreenNumber::kHistorical, kButtons,
                         {weekly_ ? kWeeklyHeading : kDailyHeading, std::move(lines), &selection_, "Y00"},
                         HistoricalEnd::kExit);
}

void HistoricalScreen::press(const ui::Button& button) {
  switch (button.command().as<HistoricalCommand>()) {
    case HistoricalCommand::kNextSymbol: end(HistoricalEnd::kNext); break;
    case HistoricalCommand::kPreviousSymbol: end(HistoricalEnd::kPrevious); break;
    case HistoricalCommand::kModifyValues: modify_values(); break;
    case HistoricalCommand::kOther: other(); break;
  }
}

void HistoricalScreen::modify_values() {
  if (weekly_) {
    say_weekly_has_no_day("  Modify Data Values  ");
    return;
  }
  // Turns the row into an index and keeps it inside copy_: row 1 gives 0, row kTradingDays gives
  // kTradingDays - 1, and a row of 0 would also give 0.
  const int entry = std::clamp(selection_, 1, kTradingDays) - 1;
  const CalendarDate date = slot_date(calendar(), entry_slot(calendar().current_day, entry));
  const DayValue value = run_modify_values_form(kit_, s_.screen, s_.core, record_.symbol_trimmed(), date,
                                                copy_[static_cast<size_t>(entry)], "Y05", "Y06");
  copy_[static_cast<size_t>(entry)] = value;
  // Only one day changed, so its line is replaced and the window stays open. List rows count from
  // 1, hence entry + 1.
  list_->set_item(entry + 1, daily_history_line(calendar(), entry, value));
  // Set whatever the form returned, so a visit that alters nothing still leads to a write.
  data_changed() = true;
}

void HistoricalScreen::other() {
  switch (run_data_option_list(kit_, s_.screen, s_.core, kOptionListTop, kOptionItems, option_, "Y09")) {
    case kLogData:
      if (s_.core.log.on())
        s_.core.log.write(historical_log_text(record_.symbol(), stock_, weekly_, list_->items()));
      break;
    case kWeeklyFormat:
      if (data_changed()) {
        // The weekly view is built from the stock record, which the
        // changes reach only when the stock is left.
        show_message(kit_, s_.screen, s_.core, "  WEEKLY FORMAT  ",
                     {"THIS STOCK HAS CHANGES NOT YET WRITTEN.", "LEAVE THE STOCK OR CANCEL THEM FIRST."});
        break;
      }
      weekly_ = !weekly_;
      // The row now counts weeks, so a day's row number has no meaning here. On the way back to
      // days the row is left as it is.
      if (weekly_) selection_ = 1;
      end(HistoricalEnd::kRebuild);
      break;
    case kStockSplit:
      if (weekly_) {
        say_weekly_has_no_day("  STOCK SPLIT  ");
        break;
      }
      // A split can change many rows, so the window is rebuilt rather than patched line by line.
      // The rebuild also follows a refused split and then shows the same prices.
      split();
      end(HistoricalEnd::kRebuild);
      break;
    case kDistribution:
      if (weekly_) {
        say_weekly_has_no_day("  DISTRIBUTION  ");
        break;
      }
      distribution();
      end(HistoricalEnd::kRebuild);
      break;
    case kCancelChanges: end(HistoricalEnd::kCancel); break;
    case kExit: end(HistoricalEnd::kExit); break;
    default: break;  // closed: the screen goes on
  }
}

void HistoricalScreen::say_weekly_has_no_day(const std::string& title) {
  show_message(kit_, s_.screen, s_.core, title,
               {"THE WEEKLY FORMAT SHOWS NO SINGLE DAY.", "SWITCH TO THE DAILY FORMAT FIRST."});
}

// Opens on 02 for 01, a two-for-one split, and applies it to copy_ at the selected day. The change
// flag is set only if apply_split() accepts the numbers.
void HistoricalScreen::split() {
  auto w = open_window(kit_, {.top = 6, .left = 29, .bottom = 11, .right = 49, .title = "  STOCK SPLIT  "});
  const uint8_t label = s_.screen.attributes.label;
  w->print(1, 1, "SPLIT SHARES :  ", label);
  w->print(2, 1, "  FOR SHARES :  ", label);
  ui::EntryField& split =
      w->add_entry({.row = 1, .col = 16, .text = "02", .picture = "99", .help_key = "Y07"});
  ui::EntryField& for_shares =
      w->add_entry({.row = 2, .col = 16, .text = "01", .picture = "99", .help_key = "Y07"});
  // Closed any way, the form's values apply.
  run_over_screen(kit_, *w, s_.screen, s_.core, ScreenKind::kForm, true);
  // Both texts must be read before w.reset(), because the references lead to entries that belong
  // to the window.
  const int split_shares = field_digits(split.text());
  const int for_count = field_digits(for_shares.text());
  w.reset();
  if (!apply_split(copy_, std::clamp(selection_, 1, kTradingDays) - 1, split_shares, for_count)) {
    show_message(kit_, s_.screen, s_.core, "  STOCK SPLIT  ",
                 {"A SPLIT NEEDS SPLIT SHARES OF 1 OR MORE.", "THE PRICES ARE UNCHANGED."});
    return;
  }
  data_changed() = true;
}

// Works like split(), but has no refusal: once the form closes, the amount is applied and the flag
// set.
void HistoricalScreen::distribution() {
  auto w = open_window(kit_, {.top = 6, .left = 29, .bottom = 10, .right = 53, .title = "  DISTRIBUTION  "});
  w->print(1, 1, "  AMOUNT :  ", s_.screen.attributes.label);
  ui::EntryField& amount = w->add_entry(
      {.row = 1, .col = 12, .text = price_field_text(500), .picture = "999999.99", .help_key = "Y08"});
  run_over_screen(kit_, *w, s_.screen, s_.core, ScreenKind::kForm, true);
  apply_distribution(copy_, std::clamp(selection_, 1, kTradingDays) - 1, amount_field_value(amount.text()));
  data_changed() = true;
}

// Hands change_and_write() a function that puts copy_ into the record, with the current day to
// match list entries to calendar slots.
void HistoricalScreen::write_back_stock() {
  std::string failed;
  const bool written = change_and_write(
      s_.core, stocks_, stock_, [this](StockRecord& r) { write_back(copy_, calendar().current_day, r); },
      failed);
  // Cleared before the result is examined, so a failed write is reported here but leaves no mark
  // on the next stock.
  data_changed() = false;
  if (!written) report_write_failures(kit_, s_.screen, s_.core, {failed});
}

}  // namespace

void run_historical_data_screen(ui::Kit& kit, const DataScreenRun& run) {
  HistoricalScreen screen(kit, run);
  screen.run();
}

}  // namespace zeb
