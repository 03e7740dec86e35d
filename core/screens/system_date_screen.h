// The system date screen: shows the current trading day (the last day that
// holds data) as a calendar date and moves it one trading day forward or
// back, rolling across year ends. After a roll that moved the trading
// year's start one week later it shifts every stock's data by one week.
#pragma once

#include <string>

#include "core/files/run_state.h"
#include "core/base/status.h"
#include "core/market/calendar.h"
#include "core/market/stock_records.h"

namespace zeb::ui {
class Kit;
}

namespace zeb {

struct ScreenState;

struct SystemDateContext {
  CoreState& core;
  ScreenState& screen;
  ui::Kit* kit = nullptr;             // none: nothing is shown
  StockRecords* stocks = nullptr;  // none: the week shift waits
  int* last_graph_day = nullptr;      // the last day shown on graphs, when kept
};

// What an entry to the screen did.
enum class SystemDateOutcome {
  kAdvanced,     // non-interactive: the date moved one trading day on
  kShown,        // the window ran
  kWeekShifted,  // every stock's data moved one week towards slot 0
};

// The screen as both programs enter it.
SystemDateOutcome run_system_date_screen(SystemDateContext& context);

// The text of the date box: " LAST UPDATE : MM/DD = DAY NNN : MM/DD/YY ".
std::string system_date_text(const CalendarState& calendar);

// Moves the current trading day by `delta` (+1 or -1) with the year roll,
// marks the parameter file changed and returns the new current day.
int step_system_date(CalendarState& calendar, Parameters& params, int delta);

// The week shift over every stock: moves the data of every stock that was
// not read in the moved layout since the roll (StockRecords::
// read_in_moved_layout), so that each stock's data moves exactly once;
// stores and (format R) writes every one, marks the data changed and clears
// the week-shift mark.
Status shift_all_stocks_week(CoreState& core, StockRecords& stocks);

}  // namespace zeb
