#include "core/screens/system_date_screen.h"

#include <cstdio>

#include "core/files/parameter_file.h"
#include "core/market/calendar.h"
#include "core/market/stock_file_move.h"
#include "core/screens/key_hook.h"
#include "core/screens/palette.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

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
  stocks.forget_read_layouts();
  core.calendar.week_shift = 0;
  if (result && own_files) result = finish_stock_file_move(core);
  if (!result) core.log.printf("\nStock file write failed: %s", result.to_string().c_str());
  return result;
}

namespace {

// Rolls the current trading day by `delta` (0 only brings it into range).
CalendarDate roll_current_day(CalendarState& calendar, int delta) {
  int day = calendar.current_day + delta;
  int year = calendar.year;
  CalendarDate date = roll_trading_day(calendar, day, year);
  calendar.current_day = day;
  return date;
}

std::string date_text(const CalendarDate& date, int current_day) {
  char buffer[96];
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

int step_system_date(CalendarState& calendar, Parameters& params, int delta) {
  params.changed = true;
  roll_current_day(calendar, delta);
  return calendar.current_day;
}

bool parse_full_date(std::string_view text, FullDate& date) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  auto number = [&](size_t at, size_t width, int& out) {
    out = 0;
    for (size_t i = at; i < at + width; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  FullDate d;
  if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return false;
  // 1940..2039: the years the two-digit calendar can show.
  if (d.year < 1940 || d.year > 2039 || !is_real_day(d)) return false;
  date = d;
  return true;
}

FullDate current_full_date(const CalendarState& calendar) {
  const CalendarDate d = trading_day_to_date(calendar, calendar.current_day, calendar.year);
  return FullDate{full_year(d.year), d.month, d.day};
}

DateJump move_system_date_to(CalendarState& calendar, Parameters& params, const FullDate& target) {
  // A century of trading days: every day the two-digit years can show.
  constexpr int kMostSteps = 100 * (kTradingDays + 5);
  DateJump jump;
  CalendarState at = calendar;
  at.week_shift = 0;
  FullDate date = current_full_date(at);
  const int direction = target < date ? -1 : +1;
  for (int i = 0; i < kMostSteps; ++i) {
    if (direction < 0 && !(target < date)) break;
    CalendarState next = at;
    roll_current_day(next, direction);
    const FullDate next_date = current_full_date(next);
    // The two-digit years wrap from 2039 to 1940 (and back): the day is
    // not there.
    const int year_step = full_year(next.year) - full_year(at.year);
    const bool wrapped = (direction > 0) != (date < next_date) || year_step * direction < 0;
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

SystemDateOutcome run_system_date_screen(SystemDateContext& c) {
  CoreState& core = c.core;
  c.screen.screen_number = ScreenNumber::kSystemDate;
  if (c.kit) load_palette(*c.kit, core, ScreenNumber::kSystemDate);

  if (core.calendar.week_shift > 0) {
    // A stock file the shift could not write is logged by it; the screen
    // has nothing more to show for it.
    if (c.stocks) c.shift_status = shift_all_stocks_week(core, *c.stocks, kWeekShiftDays, c.recording);
    return SystemDateOutcome::kWeekShifted;
  }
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
    core.params.changed = true;
    const int delta = b.command() == DateCommand::kIncrease ? +1 : -1;
    show_date(roll_current_day(core.calendar, delta));
    set_last_graph_day(c);
  };
  window->add_button({.row = 8, .col = 3, .label = "    CONTINUE    ",
                      .command = DateCommand::kContinue, .help_key = "P01", .ends = true,
                      .on_press = [&](ui::Button&) {
                        c.screen.screen_number = ScreenNumber::kSystemDate;
                      }});
  window->add_button({.row = 8, .col = 24, .label = "  INCREASE DAY  ",
                      .command = DateCommand::kIncrease, .help_key = "P02", .on_press = step_day});
  window->add_button({.row = 8, .col = 45, .label = "  DECREASE DAY  ",
                      .command = DateCommand::kDecrease, .help_key = "P03", .on_press = step_day});
  CalendarDate date = roll_current_day(core.calendar, 0);
  window->draw_box(2, 10, 4, 53, 1, 47);
  show_date(date);
  set_last_graph_day(c);
  run_screen(kit, *window, c.screen, ScreenKind::kRunWindow, [&core] { core.memory.measure(); });
  window.reset();
  return SystemDateOutcome::kShown;
}

}  // namespace zeb
