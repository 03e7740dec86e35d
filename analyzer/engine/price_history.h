// One stock's closes and volumes as the historical data and daily stock
// data screens show and correct them: the working copy of a year, the daily
// and weekly list lines, splits and distributions, the write-back into the
// record with its limits, the reading of the forms' fields and the log
// texts. Nothing here draws; the screens in analyzer/screens do.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/run_state.h"
#include "core/market/stock_record.h"

namespace zeb {

// What a write-back may put into a record: prices up to 9999.99, volumes up
// to 9999999.
inline constexpr int32_t kMaxWrittenPrice = 999999;  // cents
inline constexpr int32_t kMaxWrittenVolume = 9999999;

inline constexpr int kListLineLength = 41;
inline constexpr int kWeeks = 52;

// One day: the close in cents and the volume.
struct DayValue {
  int32_t price = 0;
  int32_t volume = 0;
  friend bool operator==(const DayValue&, const DayValue&) = default;
};

// A stock's year oldest first: entry i is the trading day in record slot
// (current day + i + 1) mod 260, so entry 259 is the current trading day.
using WorkingCopy = std::array<DayValue, kTradingDays>;

// The record slot of working-copy entry `entry`.
int entry_slot(int current_day, int entry);
// The close and volume of one slot of a record.
DayValue day_value(const StockRecord& record, int slot);
WorkingCopy working_copy_of(const StockRecord& record, int current_day);

// Writes one day into a record slot, the price limited to 999999 cents and
// the volume to 9999999 (negative values become 0).
void write_day(StockRecord& record, int slot, DayValue value);
// Writes every entry of the working copy back into its slot, with the limits.
void write_back(const WorkingCopy& copy, int current_day, StockRecord& record);

// ---- Historical data: list lines ----

// "  DDD  MM/DD/YY   PPPPPP.CC  VVVVVVVVV" for working-copy entry `entry`
// (41 characters).
std::string daily_history_line(const CalendarState& calendar, int entry, DayValue value);
std::vector<std::string> daily_history_lines(const CalendarState& calendar, const WorkingCopy& copy);

// One week of the trading year, read from the record's slots 5w .. 5w + 4:
// the smallest price above 0 (0 when there is none), the largest price and
// the sum of the volumes.
struct WeekSummary {
  int32_t low = 0;
  int32_t high = 0;
  int32_t volume = 0;
};
WeekSummary week_summary(const StockRecord& record, int week);
// " WW MM/DD/YY LLLLL.CC HHHHH.CC VVVVVVVVV" for week `week` (0..51),
// dated by its Monday.
std::string weekly_line(const CalendarState& calendar, const StockRecord& record, int week);
// The 52 weekly lines followed by blank lines up to 260.
std::vector<std::string> weekly_lines(const CalendarState& calendar, const StockRecord& record);

// ---- Historical data: changes to the working copy ----

// A split of `split_shares` for `for_shares` over entries 0 .. `last_entry`:
// every price becomes price x for / split. False, and nothing changes, when
// split shares is 0 (there is nothing to divide by).
bool apply_split(WorkingCopy& copy, int last_entry, int split_shares, int for_shares);
// A distribution of `amount` cents over entries 0 .. `last_entry`: every
// price drops by it, down to 0 at the lowest.
void apply_distribution(WorkingCopy& copy, int last_entry, int32_t amount);

// ---- The forms' fields ----

// "%6ld.%2.2ld": dollars and cents as the price field shows them.
std::string price_field_text(int32_t cents);
// "%9ld": the volume field.
std::string volume_field_text(int32_t volume);
// The characters of `text` as decimal digits, every other character (a
// blank) counting as 0.
int32_t field_digits(std::string_view text);
// A price field "999999.99": the six characters before the point as
// dollars, the two after it as cents.
int32_t price_field_value(std::string_view text);
// An amount field: all characters but the point as digits, in cents.
int32_t amount_field_value(std::string_view text);

// ---- Daily stock data: list lines ----

// The first 41 characters of "%s %9ld %6ld.%2.2ld %s": symbol, volume,
// price and company name.
std::string daily_data_line(const StockRecord& record, DayValue value);
// The line after MODIFY VALUE: its first 28 characters rewritten from the
// symbol, the volume and the price; the company name kept.
std::string modified_daily_data_line(std::string_view line, std::string_view symbol, DayValue value);

// ---- Log texts ----

// The historical data screen's list written to the log: banner, stock,
// heading and rule of the view, then the lines (52 weekly or 260 daily),
// each without its first character.
std::string historical_log_text(std::string_view symbol, int stock_number, bool weekly,
                                const std::vector<std::string>& lines);
// The daily stock data screen's list written to the log: heading, rule and
// the 260 lines whole (their symbols begin at the first character).
std::string daily_data_log_text(const std::vector<std::string>& lines);
// The log line of a stock file that could not be written.
std::string write_failed_log_text(std::string_view file_name);

}  // namespace zeb
