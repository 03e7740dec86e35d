// The system date screen: shows the current trading day (the last day that
// holds data) as a calendar date, and its INCREASE DAY and DECREASE DAY
// step it with the year roll (core/market/date_move). The entry after a
// roll that moved the trading year's start one week later has every
// stock's data shifted by one week instead.
#pragma once

#include <string>

#include "core/base/status.h"
#include "core/files/run_state.h"
#include "core/market/calendar.h"
#include "core/market/date_move.h"
#include "core/market/stock_records.h"

namespace zeb::ui {
class Kit;
}

namespace zeb {

struct ScreenState;

struct SystemDateContext {
  CoreState& core;
  ScreenState& screen;
  ui::Kit* kit = nullptr;          // none: nothing is shown
  StockRecords* stocks = nullptr;  // none: the week shift waits
  int* last_graph_day = nullptr;   // the last day shown on graphs, when kept
  WeekShiftRecording recording;    // how a week shift is recorded
  Status shift_status;             // how the week shift went (set when one ran)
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

}  // namespace zeb
