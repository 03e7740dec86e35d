/*
 * Moves the session's calendar to a requested date and keeps the result in date_jump, which the
 * later shift of the stock data and the report both read, so move_to_set_date has to run first.
 */
#include "updater/set_date.h"

#include "core/base/text_format.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "updater/startup.h"

namespace zeb {

StartupFailure move_to_set_date(UpdaterSession& s, const FullDate& target) {
  s.date_jump = move_system_date_to(s.core.calendar, s.core.params, target);
  // The last graph day follows the calendar only when the target was reached; a failed move leaves
  // it alone.
  if (s.date_jump.reached) {
    s.last_graph_day = s.core.calendar.current_day;
    return StartupFailure::none();
  }
  const std::string reason =
      format_text("no trading day on or before %4.4d-%2.2d-%2.2d in the calendar's years "
                  "(1940 to 2039)",
                  target.year, target.month, target.day);
  return StartupFailure::message("**** " + reason, reason);
}

Status shift_after_set_date(UpdaterSession& s) {
  // Having nothing to shift counts as success, and the stock records are not touched.
  if (s.date_jump.week_shifts == 0 || s.core.run.format != StockFileFormat::kOwn) return Status();
  CacheStockRecords stocks(s.core, s.cache);
  return shift_all_stocks_week(s.core, stocks, kWeekShiftDays * s.date_jump.week_shifts);
}

std::vector<std::string> set_date_report(const UpdaterSession& s) {
  const CalendarState& c = s.core.calendar;
  // Read back from the calendar, since the day reached can be earlier than the one asked for.
  const FullDate date = current_full_date(c);
  const int steps = s.date_jump.steps;
  std::vector<std::string> lines;
  // current_day counts from 0, so day 0 prints as DAY 001. Steps of -3 print as "3 trading days
  // back".
  lines.push_back(format_text("System date = %2.2d/%2.2d/%4.4d = DAY %3.3d of trading year %d "
                              "(%d trading days %s)",
                              date.month, date.day, date.year,
                              c.current_day + 1, full_year(c.year), steps < 0 ? -steps : steps,
                              steps < 0 ? "back" : "on"));
  if (s.date_jump.week_shifts > 0 && s.core.run.format == StockFileFormat::kOwn)
    lines.push_back(format_text("Week shift: every stock's data moved %d slots towards slot 0",
                                kWeekShiftDays * s.date_jump.week_shifts));
  return lines;
}

}  // namespace zeb
