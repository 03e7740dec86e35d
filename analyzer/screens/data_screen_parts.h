// What the historical data and daily stock data screens share: their
// window with its header box, the four push buttons down the left, the
// list under a title box, the "Modify Data Values" form, the option list,
// a message window, and the write of one stock's changed record with its
// failure report.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/engine/price_history.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "core/market/stock_records.h"
#include "core/screens/program_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

// What the data screens read and change: the stock records (changed
// records are written through them), the user's current stock (stepped),
// the page start the daily stock data screen's groups start from (kept
// from screen to screen), the screen state and the core state.
struct DataScreenRun {
  StockRecords& stocks;
  int& current_stock;
  int& page_start;
  ScreenState& screen;
  CoreState& core;
};

// The data screens' window: rows 1 to 24, columns 5 to 74, with the header
// box at rows 1 to 4, columns 2 to 18. Fatal "OUT OF MEMORY" when it cannot
// be created.
std::unique_ptr<ui::Window> open_data_window(ui::Kit& kit, const ScreenState& screen,
                                             const std::string& title);

struct DataButton {
  const char* label;
  const char* help_key;
};
// The four buttons at column 3, rows 7, 11, 15 and 19 (commands 1 to 4),
// the first one starting the focus group; none of them ends the window by
// itself.
void add_data_buttons(ui::Window& window, const std::array<DataButton, 4>& buttons,
                      const std::function<void(ui::Button&)>& on_press);

// The title box (rows 1 to 3, columns 22 to 65) with `heading` at row 2,
// column 23 in the title attribute, and the list of `lines` at row 3,
// column 22, 42 wide and 16 rows, its frame continuing the box. Picking a
// line only commits it.
ui::ListBox& add_data_list(ui::Window& window, const ScreenState& screen, std::string_view heading,
                           std::vector<std::string> lines, int* selection, const std::string& help_key);

// The list of a data screen's window: its heading, lines, bound selection
// and help key.
struct DataList {
  std::string_view heading;
  std::vector<std::string> lines;
  int* selection = nullptr;
  std::string help_key;
};

// What both data screens are built on: the kit, what they read and change, the stock
// records and, while the window runs, the window and its list.
class DataScreen {
 public:
  DataScreen(const DataScreen&) = delete;
  DataScreen& operator=(const DataScreen&) = delete;

 protected:
  DataScreen(ui::Kit& kit, const DataScreenRun& s) : kit_(kit), s_(s), stocks_(s.stocks) {}
  virtual ~DataScreen() = default;

  // Whether the stock data changed under the screen: the records keep the
  // flag (a reload, which reads the files again, clears it); reading and
  // assigning data_changed() reach it there.
  class ChangedFlag {
   public:
    explicit ChangedFlag(StockRecords& stocks) : stocks_(stocks) {}
    operator bool() const { return stocks_.data_changed(); }
    ChangedFlag& operator=(bool changed) {
      stocks_.set_data_changed(changed);
      return *this;
    }

   private:
    StockRecords& stocks_;
  };
  ChangedFlag data_changed() { return ChangedFlag(stocks_); }
  // Ends the running window with one of the screen's own endings.
  template <typename End>
  void end(End how) {
    window_->end(ui::Ending::with_command(how));
  }
  // Adds the four buttons and the list to `window` and runs it as screen
  // `number` (a button press commits the list, then goes to press()). Esc
  // and the right mouse button count as `exit`; otherwise the ending a
  // press gave.
  template <typename End>
  End run_data_window(ui::Window& window, ScreenNumber number, const std::array<DataButton, 4>& buttons,
                      DataList list, End exit) {
    const ui::Ending ending = run_buttons_and_list(window, number, buttons, std::move(list));
    return ending.closed() ? exit : ending.command().as<End>();
  }
  virtual void press(const ui::Button& button) = 0;

  ui::Kit& kit_;
  DataScreenRun s_;
  StockRecords& stocks_;          // s_.stocks
  ui::Window* window_ = nullptr;  // while the window runs
  ui::ListBox* list_ = nullptr;

 private:
  ui::Ending run_buttons_and_list(ui::Window& window, ScreenNumber number,
                                  const std::array<DataButton, 4>& buttons, DataList list);
};

// Runs a window above a screen whose loop goes on afterwards, with the
// Enter-accepts flag `enter_accepts` (the screen state of the screen below
// comes back when it is done, as after every run_screen). True when it was closed by Esc, the right mouse
// button or (with `enter_accepts`) Enter, rather than by one of its own callbacks.
bool run_over_screen(ui::Kit& kit, ui::Window& window, ScreenState& screen, CoreState& core, ScreenKind kind,
                     bool enter_accepts);

// The "  Modify Data Values  " form (rows 16 to 23, columns 6 to 34) for
// one day of `symbol`; the values are read back however it was closed.
DayValue run_modify_values_form(ui::Kit& kit, ScreenState& screen, CoreState& core, std::string_view symbol,
                                const CalendarDate& date, DayValue value, const std::string& price_help,
                                const std::string& volume_help);

// The option list "  ZEB OPTIONS  " (rows `top` to 23, columns 6 to 36),
// its list at row 1, column 4, 19 wide, one row per item, bound to
// `option`. Returns the option picked, or 0 when it was closed.
int run_data_option_list(ui::Kit& kit, ScreenState& screen, CoreState& core, int top,
                         const std::vector<std::string>& items, int& option, const std::string& help_key);

// A message window with `lines` and a CONTINUE button.
void show_message(ui::Kit& kit, ScreenState& screen, CoreState& core, const std::string& title,
                  const std::vector<std::string>& lines);

// Changes stock `number`'s record by `change`, stores it and writes its
// stock file: the one way the analyzer's screens (the data screens and
// MODIFY SYMBOL) write a changed record. A write that fails puts the record back as it was (the file
// is left as it was too), logs the file name and returns false;
// `failed_file` then names the file. A stock that cannot be fetched is
// left alone.
bool change_and_write(CoreState& core, StockRecords& stocks, int number,
                      const std::function<void(StockRecord&)>& change, std::string& failed_file);

// Tells the user about stock files that could not be written.
void report_write_failures(ui::Kit& kit, ScreenState& screen, CoreState& core,
                           const std::vector<std::string>& files);

// The DOS name of stock `number`'s own stock file.
std::string stock_file_name(const CoreState& core, int number, const StockRecord& record);

}  // namespace zeb
