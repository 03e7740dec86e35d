/*
 * Moves the session's calendar to a chosen trading day, carries the own stock files over to it by
 * date, and words the result. The steps share the session: the first leaves its step count in
 * date_jump, the second measures and rewrites the files and leaves its losses in date_move, and
 * the report reads both. The caller must fill calendar_at_start and set_date beforehand, because
 * the file move takes its old calendar and its messages from them.
 */
#include "updater/set_date.h"

#include <algorithm>

#include "core/base/text_format.h"
#include "core/files/parameter_file.h"
#include "core/market/calendar.h"
#include "core/market/stock_file_move.h"
#include "updater/startup.h"

namespace zeb {

StartupFailure move_to_set_date(UpdaterSession& s, const FullDate& target) {
  s.date_jump = move_system_date_to(s.core.calendar, s.core.params, target);
  if (s.date_jump.reached) {
    s.last_graph_day = s.core.calendar.current_day;
    return StartupFailure::none();
  }
  const std::string reason = format_text(
      "no trading day on or before %4.4d-%2.2d-%2.2d in the calendar's years "
      "(1940 to 2039)",
      target.year, target.month, target.day);
  // The plain reason must not be empty: run_updater_startup replaces an empty one with a general
  // text, which for a message failure speaks of expanded memory.
  return StartupFailure::message("**** " + reason, reason);
}

namespace {

std::string date_text(const CalendarDate& d) {
  return format_text("%2.2d/%2.2d/%4.4d", d.month, d.day, full_year(d.year));
}

}  // namespace

StartupFailure move_stock_files_to_date(UpdaterSession& s) {
  CoreState& core = s.core;
  if (core.run.format != StockFileFormat::kOwn || s.date_jump.steps == 0) return StartupFailure::none();
  StockFileMove move;
  move.kind = StockMoveKind::kByDate;
  move.from = s.calendar_at_start;
  move.to = core.calendar;
  // Cleared in the move's copies only, and before the parameter text is built from move.to;
  // core.calendar keeps its own mark.
  move.from.week_shift = move.to.week_shift = 0;
  move.year_line = false;  // as the updater writes its stock files
  // A copy, so that the counter is reset in the recorded parameter text and not in the session.
  Parameters params = core.params;
  params.stock_file_counter = 0;
  move.parameters = format_parameter_file(move.to, params);
  // (Only the stock list can keep the files from being measured.)
  if (Status measured = measure_date_move(core, move, s.date_move); !measured)
    return StartupFailure::open(core, SystemFile::kStockList, std::move(measured));
  const DateMoveLoss& loss = s.date_move;
  // Going back, one lost day is enough to refuse. Going on, old days may drop out: 2 lost with 200
  // kept passes, 2 lost with 0 kept is refused.
  const bool back_over_data = s.date_jump.steps < 0 && loss.days > 0;
  const bool none_stays = s.date_jump.steps > 0 && loss.days > 0 && loss.kept_days == 0;
  if ((back_over_data || none_stays) && !s.force) {
    const FullDate t = *s.set_date;
    const std::string reason = format_text(
        "moving the system date to %4.4d-%2.2d-%2.2d would lose %d trading day%s of stored data (%s to %s) "
        "of %d stock%s%s; nothing was changed (--force moves it all the same)",
        t.year, t.month, t.day, loss.days, loss.days == 1 ? "" : "s", date_text(loss.first).c_str(),
        date_text(loss.last).c_str(), loss.stocks, loss.stocks == 1 ? "" : "s",
        none_stays ? ", every day they hold" : "");
    core.log.printf("\n*** %s", reason.c_str());
    return StartupFailure::message("**** SYSTEM DATE NOT MOVED", reason);
  }
  // The parameter file is written at shutdown; the record goes after it.
  s.date_move_recorded = true;
  // With kByCaller the record outlives this call; run_updater_shutdown removes it once the
  // parameter file is written.
  if (Status moved = run_stock_file_move(core, move, MoveClose::kByCaller); !moved) {
    const std::string reason = "the stock files could not be moved to the new date (" + moved.message() +
                               "); the parameter file keeps the old date, and the next start of a program "
                               "completes a move left half done";
    core.log.printf("\n*** %s", reason.c_str());
    return StartupFailure::message("**** STOCK FILES NOT MOVED", reason);
  }
  return StartupFailure::none();
}

std::vector<std::string> set_date_report(const UpdaterSession& s) {
  const CalendarState& c = s.core.calendar;
  const FullDate date = current_full_date(c);
  const int steps = s.date_jump.steps;
  std::vector<std::string> lines;
  // current_day counts from 0, so day 0 prints as DAY 001. Steps of -3 print as "3 trading days
  // back".
  lines.push_back(
      format_text("System date = %2.2d/%2.2d/%4.4d = DAY %3.3d of trading year %d "
                  "(%d trading days %s)",
                  date.month, date.day, date.year, c.current_day + 1, full_year(c.year),
                  steps < 0 ? -steps : steps, steps < 0 ? "back" : "on"));
  if (s.core.run.format != StockFileFormat::kOwn || steps == 0) return lines;
  if (s.date_jump.week_shifts > 0)
    lines.push_back(format_text("Week shift: every stock's data moved %d slots towards slot 0",
                                kWeekShiftDays * s.date_jump.week_shifts));
  const DateMoveLoss& m = s.date_move;
  std::string files =
      format_text("Stock files: %d rewritten, every stored day kept under its date", m.files_changed);
  if (steps > 0) {
    // A jump longer than the trading year cannot empty more days than the year has.
    const int passed = std::min(steps, kTradingDays);
    files += format_text("; the %d trading day%s passed over hold no data", passed, passed == 1 ? "" : "s");
    if (m.days > 0)
      files += format_text("; %d older trading day%s left the trading year", m.days, m.days == 1 ? "" : "s");
  } else if (m.days > 0) {
    // Days lost on the way back get this far only when forced, so the text can name the option
    // without testing it.
    files += format_text("; %d trading day%s after the new date dropped (--force)", m.days,
                         m.days == 1 ? "" : "s");
  }
  lines.push_back(files);
  return lines;
}

}  // namespace zeb
