#include "core/market/calendar.h"

#include <string>

#include "core/base/text_format.h"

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
  const int f = w.c + n + 2 * (n / 5);                          // day of the year, 1 = 1 January
  const int e = f > 59 ? leap_cur : 0;                          // 29 February lies before it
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
  const int n = kMonthStart[month - 1] + day;  // day of the year without 29 February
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

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of `width` digits at s[at] (the caller knows they are there).
bool number(std::string_view s, size_t at, size_t width, int& out) {
  out = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (!is_digit(s[i])) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// YYYY?MM?DD, the separators already checked.
bool year_month_day(std::string_view s, FullDate& d) {
  return number(s, 0, 4, d.year) && number(s, 5, 2, d.month) && number(s, 8, 2, d.day);
}

// The month an English name gives (1..12), short or whole, any case; 0 for
// none.
int month_of_name(std::string_view name) {
  static constexpr std::string_view kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                 "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                 "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  if (name.size() < 3 || name.size() > 9) return 0;
  const std::string upper = ascii_upper(name);
  if (upper == "SEPT") return 9;
  for (int m = 0; m < 12; ++m)
    if (upper == kMonths[m] || upper == kMonths[m].substr(0, 3)) return m + 1;
  return 0;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A day of one or two digits at s[i], moving i past it.
bool day_digits(std::string_view s, size_t& i, int& day) {
  const size_t start = i;
  day = 0;
  while (i < s.size() && is_digit(s[i]) && i - start < 2) day = day * 10 + (s[i++] - '0');
  return i > start && (i == s.size() || !is_digit(s[i]));
}

size_t letters_from(std::string_view s, size_t i) {
  while (i < s.size() && is_letter(s[i])) ++i;
  return i;
}

// "Mon DD, YYYY" (the comma may be left out); a time after it is ignored.
bool month_first_named(std::string_view s, FullDate& d) {
  size_t i = letters_from(s, 0);
  d.month = month_of_name(s.substr(0, i));
  if (d.month == 0 || i >= s.size() || s[i] != ' ') return false;
  while (i < s.size() && s[i] == ' ') ++i;
  if (!day_digits(s, i, d.day)) return false;
  if (i < s.size() && s[i] == ',') ++i;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i + 4 > s.size() || !number(s, i, 4, d.year)) return false;
  i += 4;
  return i == s.size() || s[i] == ' ';
}

// "DD-Mon-YYYY", the day of one or two digits.
bool day_first_named(std::string_view s, FullDate& d) {
  size_t i = 0;
  if (!day_digits(s, i, d.day) || i >= s.size() || s[i] != '-') return false;
  const size_t start = ++i;
  i = letters_from(s, i);
  d.month = month_of_name(s.substr(start, i - start));
  if (d.month == 0 || i >= s.size() || s[i] != '-') return false;
  ++i;
  return i + 4 == s.size() && number(s, i, 4, d.year);
}

// A quote file's forms (DateForms::kQuoteFile); whether the day is real is
// the caller's to check.
bool quote_file_date(std::string_view s, FullDate& d, DateOrder order) {
  bool ok = false;
  if (!s.empty() && is_letter(s[0])) {
    ok = month_first_named(s, d);
  } else {
    // A time of day after the date is not looked at: after a blank, or a
    // "T" right after the date's last digit.
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == ' ' || (s[i] == 'T' && i > 0 && is_digit(s[i - 1]))) {
        s = s.substr(0, i);
        break;
      }
    }
    if (s.size() == 10 && (s[4] == '-' || s[4] == '/') && s[7] == s[4]) {
      ok = year_month_day(s, d);
    } else if (s.size() == 8) {
      ok = number(s, 0, 4, d.year) && number(s, 4, 2, d.month) && number(s, 6, 2, d.day);
    } else if (s.size() == 10 && s[2] == '/' && s[5] == '/' && order == DateOrder::kMonthFirst) {
      ok = number(s, 0, 2, d.month) && number(s, 3, 2, d.day) && number(s, 6, 4, d.year);
    } else if (s.size() == 10 && (s[2] == '/' || s[2] == '.') && s[5] == s[2] &&
               order == DateOrder::kDayFirst) {
      ok = number(s, 0, 2, d.day) && number(s, 3, 2, d.month) && number(s, 6, 4, d.year);
    } else {
      ok = day_first_named(s, d);
    }
  }
  return ok;
}

}  // namespace

bool parse_date(std::string_view s, FullDate& date, DateForms forms, DateOrder order) {
  FullDate d;
  bool ok = false;
  if (forms == DateForms::kCalendarDay) {
    // 1940..2039: the years the two-digit calendar can show.
    ok = s.size() == 10 && s[4] == '-' && s[7] == '-' && year_month_day(s, d) && d.year >= 1940 &&
         d.year <= 2039;
  } else {
    ok = quote_file_date(s, d, order);
  }
  if (!ok || !is_real_day(d)) return false;
  date = d;
  return true;
}

}  // namespace zeb
