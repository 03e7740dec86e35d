#include "core/market/calendar.h"

namespace zeb {

namespace {

constexpr int kMonthEnd[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The year-stepping window: the adjacent year's weekday is taken with 20xx
// below 50, so years 40..49 step as 204x although they show as 194x.
int stepping_full_year(int y) { return y < 50 ? 2000 + y : 1900 + y; }

struct Work {
  int y, p, c, n_start;  // current year and the previous, current, next start days
  int mark;
};

// Day n of the trading year that starts on day `w.c` of January of year w.y.
CalendarDate convert(const Work& w, int n, int leap_cur) {
  n = n < 0 ? 0 : n > kTradingDays - 1 ? kTradingDays - 1 : n;  // only if the stepping gave up
  const int f = w.c + n + 2 * (n / 5);  // day of the year, 1 = 1 January
  const int e = f > 59 ? leap_cur : 0;  // 29 February lies before it
  for (int m = 0; m < 12; ++m) {
    if (kMonthEnd[m] + e < f) continue;
    if (e && f == 60) return CalendarDate{2, 29, w.y};
    return CalendarDate{m + 1, f - kMonthStart[m] - e, w.y};
  }
  // Past the year's last day (a leap year's included): early January.
  return CalendarDate{1, f - 365 - e, w.y == 99 ? 0 : w.y + 1};
}

// One conversion with its year stepping; `roll` applies the week adjustment.
CalendarDate run(const CalendarState& state, int& n, int& j, bool roll, Work& w) {
  w = Work{state.year, state.start_prev, state.start_cur, state.start_next, state.week_shift};
  // Each pass steps one year toward the target. A day more than a century
  // away means nothing; it is cut there so that the passes stay bounded.
  constexpr int kSpan = 100 * kTradingDays;
  n = n < -kSpan ? -kSpan : n > kSpan ? kSpan : n;
  j = ((j % 100) + 100) % 100;
  for (int guard = 0; guard < 1000; ++guard) {
    bool stepped = false;
    bool back = false;
    if (n < 0) {
      n += kTradingDays;
      j -= 1;
      stepped = back = true;
    } else if (n > kTradingDays - 1) {
      n -= kTradingDays;
      j += 1;
      stepped = true;
    } else if (w.y != j) {
      // Two-digit years wrap: step the shorter way round (99 is followed by 0).
      const int ahead = ((j - w.y) % 100 + 100) % 100;
      stepped = true;
      back = ahead >= 50;
    }
    if (!stepped) break;
    if (back) {
      w.y = w.y - 1 < 0 ? w.y - 1 + 100 : w.y - 1;
      const int adjacent = stepping_full_year(w.y);
      w.n_start = w.c;
      w.c = w.p;
      w.p = first_monday(adjacent - 1);
      if (w.p < w.c) w.p += 7;
    } else {
      w.y = w.y + 1 > 99 ? w.y + 1 - 100 : w.y + 1;
      const int adjacent = stepping_full_year(w.y);
      w.p = w.c;
      w.c = w.n_start;
      w.n_start = first_monday(adjacent + 1);
    }
    // The year counter wraps at 100 while j does not: keep j in step.
    if (j < 0) j += 100;
    if (j > 99) j -= 100;
    if (roll) {
      if (w.n_start > w.c) {
        w.p += 7;
        w.c += 7;
        n -= kWeekShiftDays;
        w.mark = kWeekShiftDays;
      }
      if (w.n_start > 7 && n >= 1 && n <= 254) {
        w.p -= 7;
        w.c -= 7;
        w.n_start -= 7;
        n += kWeekShiftDays;
        w.mark = 0;
      }
    }
  }
  return convert(w, n, is_leap_year(full_year(w.y)) ? 1 : 0);
}

}  // namespace

int full_year(int two_digit_year) {
  return two_digit_year < 40 ? 2000 + two_digit_year : 1900 + two_digit_year;
}

int first_monday(int y) {
  const int w = (y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400) % 7;
  const int m = 9 - w;
  return m > 7 ? m - 7 : m;
}

void set_up_calendar(CalendarState& c) {
  const int full = full_year(c.year);
  if (c.start_prev + c.start_cur + c.start_next <= 0) {
    c.start_prev = first_monday(full - 1);
    c.start_cur = first_monday(full);
    c.start_next = first_monday(full + 1);
  }
  c.leap_prev = is_leap_year(full - 1) ? 1 : 0;
  c.leap_cur = is_leap_year(full) ? 1 : 0;
  c.leap_next = is_leap_year(full + 1) ? 1 : 0;
}

CalendarDate trading_day_to_date(const CalendarState& calendar, int day, int year) {
  Work w;
  return run(calendar, day, year, false, w);
}

CalendarDate roll_trading_day(CalendarState& calendar, int& day, int& year) {
  Work w;
  CalendarDate date = run(calendar, day, year, true, w);
  year = w.y;
  calendar.year = w.y;
  calendar.start_prev = w.p;
  calendar.start_cur = w.c;
  calendar.start_next = w.n_start;
  const int full = full_year(w.y);
  calendar.leap_prev = is_leap_year(full - 1) ? 1 : 0;
  calendar.leap_cur = is_leap_year(full) ? 1 : 0;
  calendar.leap_next = is_leap_year(full + 1) ? 1 : 0;
  calendar.week_shift = w.mark;
  return date;
}

int slot_year(const CalendarState& calendar, int slot) {
  if (slot <= calendar.current_day) return calendar.year;
  return calendar.year == 0 ? 99 : calendar.year - 1;
}

CalendarDate slot_date(const CalendarState& calendar, int slot) {
  return trading_day_to_date(calendar, slot, slot_year(calendar, slot));
}

void shift_record_days(StockRecord& record, int days) {
  days = ((days % kTradingDays) + kTradingDays) % kTradingDays;
  if (days == 0) return;
  const StockRecord copy = record;
  for (int d = 0; d < kTradingDays; ++d) {
    const int from = (d + days) % kTradingDays;
    record.set_dollars(d, copy.dollars(from));
    record.set_volume_field(d, copy.volume_field(from));
  }
}

int days_still_to_move(ReadLayout layout, int days) {
  switch (layout) {
    case ReadLayout::kAsWritten: return days;
    case ReadLayout::kRealigned: return days - kWeekShiftDays;
    case ReadLayout::kPlacedByDate: return 0;
  }
  return days;
}

bool map_trading_date(int month, int day, int year, const CalendarState& cal, TradingDate& out,
                      AdjacentYears adjacent) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  const int y = cal.year;
  const bool wrap = adjacent == AdjacentYears::kWrapCentury;
  const int next_year = wrap ? (y + 1) % 100 : y + 1;
  const int previous_year = wrap ? (y + 99) % 100 : y - 1;
  const int n = kMonthStart[month - 1] + day;   // day of the year without 29 February
  const bool after_february = month > 2;
  int c;
  bool previous = false;
  if (year == y) {
    if (n < cal.start_cur) {
      c = n + cal.leap_prev + 365 - cal.start_prev;
      previous = true;
    } else {
      c = n + (after_february ? cal.leap_cur : 0) - cal.start_cur;
    }
  } else if (year == next_year) {
    if (month != 1 || n >= cal.start_next) return false;
    c = n + cal.leap_cur + 365 - cal.start_cur;
  } else if (year == previous_year) {
    c = n + (after_february ? cal.leap_prev : 0) - cal.start_prev;
    if (c <= cal.current_day) return false;
    previous = true;
  } else {
    return false;
  }
  if (c < 0) return false;
  const int t = (c / 7) * 5 + c % 7;
  // Dates past the 260 trading days of a year have no slot.
  if (t >= kTradingDays) return false;
  out.trading_day = t;
  out.previous_year = previous;
  return true;
}

bool is_real_day(const FullDate& d) {
  static constexpr int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1000 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  if (d.day > kMonthDays[d.month - 1]) return false;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return !(d.month == 2 && d.day == 29 && !leap);
}

}  // namespace zeb
