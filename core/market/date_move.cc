/*
 * Steps the current trading day through the calendar and moves the stock data when a step has
 * shifted a year's start. The jump to a target repeats the single step on a copy of the calendar
 * and hands it back only on success. The shift over the stocks rewrites their files in batches
 * and, for installation files, runs between begin_stock_file_move and finish_stock_file_move. The
 * calendar's week_shift mark ties the parts together: a roll raises it, the jump counts and clears
 * it, and the stock shift clears it after its writes.
 */
#include "core/market/date_move.h"

#include <string>
#include <vector>

#include "core/files/parameter_file.h"
#include "core/market/stock_file_move.h"

namespace zeb {

CalendarDate roll_current_day(CalendarState& calendar, int delta) {
  // Only the day is copied back; the local year is dropped, so a new calendar.year has to come
  // from roll_trading_day itself.
  int day = calendar.current_day + delta;
  int year = calendar.year;
  CalendarDate date = roll_trading_day(calendar, day, year);
  calendar.current_day = day;
  return date;
}

CalendarDate step_system_date(CalendarState& calendar, Parameters& params, int delta) {
  params.changed = true;
  return roll_current_day(calendar, delta);
}

FullDate current_full_date(const CalendarState& calendar) {
  const CalendarDate d = trading_day_to_date(calendar, calendar.current_day, calendar.year);
  return FullDate{full_year(d.year), d.month, d.day};
}

DateJump move_system_date_to(CalendarState& calendar, Parameters& params, const FullDate& target) {
  // A century of trading days: every day the two-digit years can show.
  constexpr int kMostSteps = 100 * (kTradingDays + 5);
  DateJump jump;
  // The walk uses a copy, so a jump that fails leaves the caller's calendar and parameters
  // untouched.
  CalendarState at = calendar;
  at.week_shift = 0;
  FullDate date = current_full_date(at);
  const int direction = target < date ? -1 : +1;
  for (int i = 0; i < kMostSteps; ++i) {
    // Going back, the first day not after the target ends the walk: from a Wednesday to the Sunday
    // before, Tuesday, Monday and Friday make -3 steps.
    if (direction < 0 && !(target < date)) break;
    CalendarState next = at;
    roll_current_day(next, direction);
    const FullDate next_date = current_full_date(next);
    // The two-digit years wrap from 2039 to 1940 (and back): the day is
    // not there.
    const int year_step = full_year(next.year) - full_year(at.year);
    const bool wrapped = (direction > 0) != (date < next_date) || year_step * direction < 0;
    // A forward wrap stops on the calendar's last day, which is still on or before the target; a
    // backward wrap finds no day early enough and fails.
    if (direction > 0 && (wrapped || target < next_date)) break;
    if (wrapped) return DateJump{};
    if (next.week_shift > 0) {
      ++jump.week_shifts;
      next.week_shift = 0;
    }
    at = next;
    date = next_date;
    jump.steps += direction;
  }
  if (target < date) return DateJump{};
  jump.reached = true;
  calendar = at;
  params.changed = true;
  return jump;
}

namespace {
constexpr int kShiftFilesPerBatch = 64;
}  // namespace

Status shift_all_stocks_week(CoreState& core, StockRecords& stocks, int days,
                             const WeekShiftRecording& recording) {
  Status result;
  const bool own_files = core.run.format == StockFileFormat::kOwn && stocks.writes_installation_files();
  if (own_files) {
    StockFileMove move;
    move.kind = StockMoveKind::kWeekShift;
    move.days = days;
    move.to = core.calendar;
    move.to.week_shift = 0;
    move.year_line = recording.year_line;
    CalendarState leave = move.to;
    Parameters params = core.params;
    // A day that cannot be reached leaves this calendar at the new date, since a failed jump
    // changes nothing.
    if (recording.leave_at) move_system_date_to(leave, params, *recording.leave_at);
    leave.week_shift = 0;
    params = core.params;
    params.stock_file_counter = 0;  // as the shift's last write leaves it
    move.parameters = format_parameter_file(leave, params);
    std::vector<std::string> symbols;
    for (int n = 1; n <= stocks.count(); ++n) symbols.push_back(stocks.symbol(n));
    if (Status begun = begin_stock_file_move(core, move, symbols); !begun) {
      core.log.printf("\nWeek shift not begun: %s", begun.to_string().c_str());
      return begun;
    }
  }
  const int count = stocks.count();
  // Every stock file is written: together, each still replaced on its own.
  stocks.begin_file_batch();
  for (int n = 1; n <= count; ++n) {
    StockRecord* record = stocks.get(n);
    if (!record) {
      if (result.is_ok()) result = Status::io_error("stock " + std::to_string(n) + " could not be fetched");
      continue;
    }
    // With 10 days due and 5 already made good by the read, 5 remain.
    shift_record_days(*record, days_still_to_move(stocks.read_layout(n), days));
    if (Status stored = stocks.store(n); !stored && result.is_ok()) result = stored;
    if (core.run.format == StockFileFormat::kOwn) {
      Status s = stocks.write_file(n);
      if (!s.is_ok() && result.is_ok()) result = s;
    }
    // A bounded number of temporaries at a time: the shift needs free space
    // for that many files, not for the whole data directory.
    if (n % kShiftFilesPerBatch == 0 && n < count) {
      if (Status committed = stocks.commit_files(); !committed && result.is_ok()) result = committed;
      stocks.begin_file_batch();
    }
  }
  if (Status committed = stocks.commit_files(); !committed && result.is_ok()) result = committed;
  stocks.mark_data_changed();
  // Realignments made on reading are used up now; if kept, they would be subtracted again from the
  // next shift.
  stocks.forget_read_layouts();
  core.calendar.week_shift = 0;
  if (result && own_files) result = finish_stock_file_move(core);
  if (!result) core.log.printf("\nStock file write failed: %s", result.to_string().c_str());
  return result;
}

}  // namespace zeb
