// The trading calendar: trading years of exactly 260 trading days (52 weeks
// of Monday to Friday) laid end to end, the mapping of trading days to
// calendar dates, the roll from one trading year to the next, and the
// start-up set-up of the year start days and leap flags. The state itself is
// CalendarState (core/run_state.h), carried by the parameter file.
#pragma once

#include <compare>
#include <string_view>

#include "core/files/run_state.h"
#include "core/market/read_layout.h"
#include "core/market/stock_record.h"

namespace zeb {

inline constexpr int kWeekShiftDays = 5;  // the week-shift mark after a moved year start

// A calendar date with a two-digit year.
struct CalendarDate {
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int year = 0;   // two digits
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The full year of a two-digit current year: below 40 is 20xx, else 19xx.
int full_year(int two_digit_year);

// Leap year as the calendar counts it: divisible by 4, no century rule.
inline bool is_leap_year(int full) { return full % 4 == 0; }

// A calendar date with its full year, as users and CSV files write it.
struct FullDate {
  int year = 0;
  int month = 1;
  int day = 1;
  friend auto operator<=>(const FullDate&, const FullDate&) = default;
};

// Whether a date names a real day of the Gregorian calendar (month 1..12,
// a day within the month, February 29 only in a leap year; years 1000..9999).
bool is_real_day(const FullDate& date);

// Which of day and month comes first where both stand before the year.
enum class DateOrder {
  kMonthFirst,  // 09/14/2000
  kDayFirst,    // 14/09/2000 and 14.09.2000 (--date-order dmy)
};

// The ways of writing a date that a reader takes.
enum class DateForms {
  // YYYY-MM-DD and nothing else, of a year the two-digit calendar can show
  // (1940..2039): a day named on the command line.
  kCalendarDay,
  // A quote file's dates (years 1000..9999): YYYY-MM-DD, YYYY/MM/DD,
  // YYYYMMDD, DD-Mon-YYYY, "Mon DD, YYYY" (English month names, short or
  // whole, any case; the day may have one digit), and MM/DD/YYYY, or in the
  // day-first order DD/MM/YYYY and DD.MM.YYYY in its place. A time of day
  // after a blank or a "T" is ignored.
  kQuoteFile,
};

// The one reader of written dates: a real day written in one of `forms`
// (`order` where day and month both come first). False otherwise, `date`
// then unchanged.
bool parse_date(std::string_view text, FullDate& date, DateForms forms,
                DateOrder order = DateOrder::kMonthFirst);

// The day of January (1..7) of the first Monday of a full year.
int first_monday(int full);

// Start-up set-up: start days that add up to 0 or less become the first
// Mondays of the previous, current and next full year; the three leap flags
// are always set from the full years.
void set_up_calendar(CalendarState& calendar);

// Trading day `day` of trading year `year` (two digits) as a calendar date,
// using the state without changing it ("roll flag 0"). A day outside 0..259
// is counted into the adjacent trading years.
CalendarDate trading_day_to_date(const CalendarState& calendar, int day, int year);

// The same conversion, after which `day` and `year` are wrapped into 0..259
// and the trading year they fall in, and the calendar state (current year,
// start days, leap flags, week-shift mark) becomes that year's ("roll flag
// 1"). A roll that would leave a week's gap before the next trading year
// moves the current year's start one week later and sets the week-shift
// mark. The date moves (core/market/date_move.h) roll the current trading
// day with it.
CalendarDate roll_trading_day(CalendarState& calendar, int& day, int& year);

// A calendar date placed in the trading calendar: its trading day and
// whether it belongs to the previous trading year.
struct TradingDate {
  int trading_day = 0;
  bool previous_year = false;
};

// How the year before and after the current one are recognised: 99 before
// 0 (stock files, capture logs, CSV files), or the two digits as they stand.
enum class AdjacentYears { kWrapCentury, kSameCentury };

// Maps month, day and two-digit year to a trading day: a current-year date
// before the current year's start falls into the previous trading year, a
// January date of the next year before the next year's start ends the
// current one, a previous-year date counts only above the current trading
// day, and a weekend date falls on the following Monday's or Tuesday's day.
// False for any other year, an impossible month or day, and a date with no
// trading day of its year. The ring convention is the caller's to apply.
bool map_trading_date(int month, int day, int year, const CalendarState& calendar, TradingDate& out,
                      AdjacentYears adjacent = AdjacentYears::kSameCentury);

// Moves a record's 260 prices and volume fields `days` slots towards slot 0
// (slot d takes slot (d + days) mod 260).
void shift_record_days(StockRecord& record, int days);

// The same by one week (five slots): the layout of a trading year whose
// start a roll moved one week later.
inline void shift_record_week(StockRecord& record) { shift_record_days(record, kWeekShiftDays); }

// Ring convention of stock records: a slot at or below the current trading
// day holds the current year's day, a later slot the previous year's.
int slot_year(const CalendarState& calendar, int slot);

// The calendar date of a record slot under the ring convention.
CalendarDate slot_date(const CalendarState& calendar, int slot);

}  // namespace zeb
