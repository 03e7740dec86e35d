// Calendar states the tests start from.
#pragma once

#include "core/files/run_state.h"
#include "core/market/calendar.h"

namespace zeb::testing_support {

// The calendar of two-digit `year` with the given year start days (all 0:
// worked out as start-up does) and the leap flags of the three years.
inline CalendarState calendar_state(int year, int p, int c, int n, int current_day = 0) {
  CalendarState s;
  s.year = year;
  s.start_prev = p;
  s.start_cur = c;
  s.start_next = n;
  s.current_day = current_day;
  set_up_calendar(s);
  return s;
}

// The trading year 1992: day 0 is Monday, January 6; the current trading
// day 7 is Wednesday, January 15.
inline CalendarState calendar_1992(int current_day = 7) { return calendar_state(92, 7, 6, 4, current_day); }

// A record whose slot d holds the price base + d and the volume field
// (base + d) * 100 + 25: after a shift, each slot shows where it came from.
inline StockRecord numbered_record(int base) {
  StockRecord r;
  for (int d = 0; d < kTradingDays; ++d) {
    r.set_dollars(d, static_cast<int16_t>(base + d));
    r.set_volume_field(d, (base + d) * 100 + 25);
  }
  return r;
}

}  // namespace zeb::testing_support
