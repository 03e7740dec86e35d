// Moves of the system date: a step of the current trading day with the
// year roll (the date screen's INCREASE DAY and DECREASE DAY), the move to
// a given day in single steps ("updater --set-date"), and the week shift of
// every stock that a roll moving a trading year's start one week later
// calls for.
#pragma once

#include <optional>

#include "core/base/status.h"
#include "core/files/run_state.h"
#include "core/market/calendar.h"
#include "core/market/stock_records.h"

namespace zeb {

// Rolls the current trading day by `delta` (0 only brings it into range)
// and returns its calendar date. The parameter file is not marked.
CalendarDate roll_current_day(CalendarState& calendar, int delta);

// Moves the current trading day by `delta` (+1 or -1) with the year roll
// (INCREASE DAY, DECREASE DAY), marks the parameter file changed and
// returns the new current day's date.
CalendarDate step_system_date(CalendarState& calendar, Parameters& params, int delta);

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

// How a week shift of the own stock files is recorded so that a killed run
// is completed by the next start (core/market/stock_file_move.h).
struct WeekShiftRecording {
  bool year_line = true;  // the program writes its files with the "C" line
  // The date the parameter file holds once the shift is done: none, the
  // new date; else the new calendar moved back to this day (the updater's
  // date before its import, so that running it again imports the same day).
  std::optional<FullDate> leave_at;
};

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
Status shift_all_stocks_week(CoreState& core, StockRecords& stocks, int days = kWeekShiftDays,
                             const WeekShiftRecording& recording = {});

}  // namespace zeb
