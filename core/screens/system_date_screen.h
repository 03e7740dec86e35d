// The system date screen: shows the current trading day (the last day that
// holds data) as a calendar date and moves it one trading day forward or
// back, rolling across year ends. After a roll that moved the trading
// year's start one week later it shifts every stock's data by one week.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/run_state.h"
#include "core/base/status.h"
#include "core/market/calendar.h"
#include "core/market/stock_records.h"

namespace zeb::ui {
class Kit;
}

namespace zeb {

struct ScreenState;

// How a week shift of the own stock files is recorded so that a killed run
// is completed by the next start (core/market/stock_file_move.h).
struct WeekShiftRecording {
  bool year_line = true;            // the program writes its files with the "C" line
  // The date the parameter file holds once the shift is done: none, the
  // new date; else the new calendar moved back to this day (the updater's
  // date before its import, so that running it again imports the same day).
  std::optional<FullDate> leave_at;
};

struct SystemDateContext {
  CoreState& core;
  ScreenState& screen;
  ui::Kit* kit = nullptr;             // none: nothing is shown
  StockRecords* stocks = nullptr;  // none: the week shift waits
  int* last_graph_day = nullptr;      // the last day shown on graphs, when kept
  WeekShiftRecording recording;       // how a week shift is recorded
  Status shift_status;                // how the week shift went (set when one ran)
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

// Reads YYYY-MM-DD (a real day of a year 1940..2039); false otherwise.
bool parse_full_date(std::string_view text, FullDate& date);

// The current trading day's calendar date with its full year.
FullDate current_full_date(const CalendarState& calendar);

// What moving the system date to a given day did.
struct DateJump {
  bool reached = false;  // false: no trading day on or before the target in
                         // the calendar's years; nothing changed
  int steps = 0;         // trading days moved, negative backwards
  int week_shifts = 0;   // steps after which a week shift of the stock data
                         // was due (a roll that moved a year's start)
};

// Moves the current trading day to the last trading day on or before
// `target` (a weekend to the Friday before), one step at a time exactly as
// INCREASE DAY or DECREASE DAY pressed that many times, each step followed
// by the week shift it calls for. The calendar ends with its week-shift
// mark cleared; the shifts are counted for the caller, which moves the
// stock data once by all of them together (shift_record_days). Marks the
// parameter file changed when reached.
DateJump move_system_date_to(CalendarState& calendar, Parameters& params, const FullDate& target);

// The week shift over every stock: moves each stock's data `days` slots
// (five for one week shift, a multiple of five for several at once) less
// what its read since the calendar's last move already did
// (StockRecords::read_layout), so that every stock's data moves exactly
// `days` once; stores and (format R) writes every one, marks the data
// changed and clears the week-shift mark. In format R the shift is
// recorded first (`recording`) and, once every file is written, the
// parameter file takes the recorded date; a shift that cannot be recorded
// moves nothing and keeps the mark. The first failure is logged ("Stock
// file write failed: ...") and returned; the other stocks are shifted and
// written all the same, and the record stays for the next start.
Status shift_all_stocks_week(CoreState& core, StockRecords& stocks, int days = 5,
                             const WeekShiftRecording& recording = {});

}  // namespace zeb
