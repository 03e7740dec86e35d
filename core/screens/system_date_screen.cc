/*
 * Moves the current trading day, by a user's buttons or by itself, and keeps the last graph day in
 * step with it. An entry takes one of three paths: a waiting week shift, a single step forward
 * when there is no user or no kit, or the window. The outcome tells the caller which one was
 * taken.
 */
#include "core/screens/system_date_screen.h"

#include <cstdio>

#include "core/market/calendar.h"
#include "core/market/date_move.h"
#include "core/screens/key_hook.h"
#include "core/screens/palette.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

namespace {

std::string date_text(const CalendarDate& date, int current_day) {
  char buffer[96];
  // current_day counts from 0 and the text from 1, so index 0 reads DAY 001. The precision pads
  // with zeros but does not shorten: month 3 gives 03, while a four-digit year would print in
  // full.
  std::snprintf(buffer, sizeof buffer, " LAST UPDATE : %2.2d/%2.2d = DAY %3.3d : %2.2d/%2.2d/%2.2d ",
                date.month, date.day, current_day + 1, date.month, date.day, date.year);
  return buffer;
}

void set_last_graph_day(SystemDateContext& c) {
  if (c.last_graph_day) *c.last_graph_day = c.core.calendar.current_day;
}

enum class DateCommand { kIncrease = 1, kDecrease = 2, kContinue = 3 };

}  // namespace

std::string system_date_text(const CalendarState& calendar) {
  CalendarDate date = trading_day_to_date(calendar, calendar.current_day, calendar.year);
  return date_text(date, calendar.current_day);
}

SystemDateOutcome run_system_date_screen(SystemDateContext& c) {
  CoreState& core = c.core;
  c.screen.screen_number = ScreenNumber::kSystemDate;
  if (c.kit) load_palette(*c.kit, core, ScreenNumber::kSystemDate);

  // Tested before the interactive check, so runs without a user shift too. The entry ends here
  // without stepping the day; with no stocks, shift_status keeps its value.
  if (core.calendar.week_shift > 0) {
    // A stock file the shift could not write is logged by it; the screen
    // has nothing more to show for it.
    if (c.stocks) c.shift_status = shift_all_stocks_week(core, *c.stocks, kWeekShiftDays, c.recording);
    return SystemDateOutcome::kWeekShifted;
  }
  // Past this test c.kit is not null, which the dereference below relies on.
  if (!core.run.interactive || !c.kit) {
    step_system_date(core.calendar, core.params, +1);
    set_last_graph_day(c);
    return SystemDateOutcome::kAdvanced;
  }

  ui::Kit& kit = *c.kit;
  auto window = kit.create_window(
      {.top = 5, .left = 7, .bottom = 16, .right = 72, .title = "    ZEB/2 SYSTEM DATE    "});
  if (!window) kit.fatal("OUT OF MEMORY");
  auto show_date = [&](const CalendarDate& date) {
    window->print(3, 11, date_text(date, core.calendar.current_day), 47);
  };
  auto step_day = [&](ui::Button& b) {
    // The step runs as the argument of show_date, so current_day has already moved when show_date
    // reads it for the day number.
    const int delta = b.command() == DateCommand::kIncrease ? +1 : -1;
    show_date(step_system_date(core.calendar, core.params, delta));
    set_last_graph_day(c);
  };
  window->add_button({.row = 8,
                      .col = 3,
                      .label = "    CONTINUE    ",
                      .command = DateCommand::kContinue,
                      .help_key = "P01",
                      .ends = true,
                      .on_press = [&](ui::Button&) { c.screen.screen_number = ScreenNumber::kSystemDate; }});
  window->add_button({.row = 8,
                      .col = 24,
                      .label = "  INCREASE DAY  ",
                      .command = DateCommand::kIncrease,
                      .help_key = "P02",
                      .on_press = step_day});
  window->add_button({.row = 8,
                      .col = 45,
                      .label = "  DECREASE DAY  ",
                      .command = DateCommand::kDecrease,
                      .help_key = "P03",
                      .on_press = step_day});
  CalendarDate date = roll_current_day(core.calendar, 0);
  // With a two-digit year the date text is 42 characters long. Printed from column 11 it ends at
  // column 52, just inside the box sides at 10 and 53.
  window->draw_box(2, 10, 4, 53, 1, 47);
  show_date(date);
  // Set before any button is pressed, so the graph day is right even when the user only continues.
  set_last_graph_day(c);
  run_screen(kit, *window, c.screen, ScreenKind::kRunWindow, [&core] { core.memory.measure(); });
  window.reset();
  return SystemDateOutcome::kShown;
}

}  // namespace zeb
