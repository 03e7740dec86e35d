/*
 * Turns a stock's year of daily prices and volumes into fixed-width text lines, and lets that year
 * be changed in a working copy before it goes back to the record. The record keeps days by slot,
 * the copy from oldest to newest, and entry_slot maps one order to the other. Splits and
 * distributions change only the copy; write_back stores it. Weekly lines read the record directly,
 * so they show such changes only after that. Prices are whole cents, and 0 stands for no price.
 */
#include "analyzer/engine/price_history.h"

#include <algorithm>

#include "core/base/text_format.h"
#include "core/market/calendar.h"

namespace zeb {
namespace {

constexpr const char* kBanner = "TORVELANIC STOCK ANALYSIS";
constexpr size_t kModifiedPrefix = 28;  // symbol, volume and price of a daily data line

std::string fitted(std::string s) {
  // Cuts longer text as well as padding shorter text, so a long company name cannot widen a line.
  s.resize(kListLineLength, ' ');
  return s;
}

// Record text as it can stand in a line: control characters (a zero
// terminator among them) become blanks.
std::string shown(std::string s) {
  // The cast keeps bytes above 127, negative where char is signed, from passing as control
  // characters. A zero left in would end the text early at the callers' %s.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return s;
}

// The line without its first character, as the log takes it (characters 2
// to 41).
std::string log_part(const std::string& line) { return fitted(line).substr(1, kListLineLength - 1); }

}  // namespace

// Entry 0 is the slot just after the current day, the oldest one, and entry 259 the current day
// itself. With current day 100, entry 0 is slot 101, entry 158 slot 259, entry 159 wraps to slot
// 0.
int entry_slot(int current_day, int entry) { return (current_day + entry + 1) % kTradingDays; }

DayValue day_value(const StockRecord& record, int slot) {
  return {record.price_cents(slot), record.volume(slot)};
}

WorkingCopy working_copy_of(const StockRecord& record, int current_day) {
  WorkingCopy copy;
  for (int i = 0; i < kTradingDays; ++i)
    copy[static_cast<size_t>(i)] = day_value(record, entry_slot(current_day, i));
  return copy;
}

void write_day(StockRecord& record, int slot, DayValue value) {
  // Negative values are stored as 0 and large ones as the highest the record is given.
  const int32_t price = std::clamp(value.price, 0, kMaxWrittenPrice);
  const int32_t volume = std::clamp(value.volume, 0, kMaxWrittenVolume);
  record.set_day(slot, price, volume);
}

// Needs the current day that working_copy_of was called with; another one would shift every day to
// a wrong slot.
void write_back(const WorkingCopy& copy, int current_day, StockRecord& record) {
  for (int i = 0; i < kTradingDays; ++i)
    write_day(record, entry_slot(current_day, i), copy[static_cast<size_t>(i)]);
}

std::string daily_history_line(const CalendarState& calendar, int entry, DayValue value) {
  // The line shows the slot counted from 1, not the entry's place in the list.
  const int slot = entry_slot(calendar.current_day, entry);
  const CalendarDate date = slot_date(calendar, slot);
  return fitted(format_text("  %3d  %2.2d/%2.2d/%2.2d   %6ld.%2.2ld  %9ld    ", slot + 1, date.month,
                            date.day, date.year, static_cast<long>(value.price / 100),
                            static_cast<long>(value.price % 100), static_cast<long>(value.volume)));
}

std::vector<std::string> daily_history_lines(const CalendarState& calendar, const WorkingCopy& copy) {
  std::vector<std::string> lines;
  lines.reserve(kTradingDays);
  for (int i = 0; i < kTradingDays; ++i)
    lines.push_back(daily_history_line(calendar, i, copy[static_cast<size_t>(i)]));
  return lines;
}

WeekSummary week_summary(const StockRecord& record, int week) {
  WeekSummary w;
  for (int slot = 5 * week; slot < 5 * week + 5; ++slot) {
    const DayValue v = day_value(record, slot);
    w.high = std::max(w.high, v.price);
    // A low of 0 means no price found yet, so unpriced days never become the low. Prices 0, 1250,
    // 1200 give low 1200 and high 1250.
    if (v.price > 0 && (w.low == 0 || v.price < w.low)) w.low = v.price;
    w.volume += v.volume;
  }
  return w;
}

std::string weekly_line(const CalendarState& calendar, const StockRecord& record, int week) {
  const CalendarDate monday = slot_date(calendar, 5 * week);
  const WeekSummary w = week_summary(record, week);
  return fitted(format_text("  %2d %2.2d/%2.2d/%2.2d %5ld.%2.2ld %5ld.%2.2ld %9ld", week + 1, monday.month,
                            monday.day, monday.year, static_cast<long>(w.low / 100),
                            static_cast<long>(w.low % 100), static_cast<long>(w.high / 100),
                            static_cast<long>(w.high % 100), static_cast<long>(w.volume)));
}

std::vector<std::string> weekly_lines(const CalendarState& calendar, const StockRecord& record) {
  std::vector<std::string> lines;
  lines.reserve(kTradingDays);
  for (int w = 0; w < kWeeks; ++w) lines.push_back(weekly_line(calendar, record, w));
  // Blank lines bring the weekly list to the length of the daily one.
  lines.resize(kTradingDays, std::string(kListLineLength, ' '));
  return lines;
}

bool apply_split(WorkingCopy& copy, int last_entry, int split_shares, int for_shares) {
  // Guards the division below; the copy stays untouched.
  if (split_shares == 0) return false;
  last_entry = std::min(last_entry, kTradingDays - 1);
  for (int i = 0; i <= last_entry; ++i) {
    DayValue& v = copy[static_cast<size_t>(i)];
    // Multiplies first, in 64 bits, so the product cannot overflow and only the final cents are
    // cut: 5025 at 2 for 1 becomes 2512. Volumes stay as they are.
    v.price = static_cast<int32_t>(int64_t(v.price) * for_shares / split_shares);
  }
  return true;
}

void apply_distribution(WorkingCopy& copy, int last_entry, int32_t amount) {
  last_entry = std::min(last_entry, kTradingDays - 1);
  for (int i = 0; i <= last_entry; ++i) {
    DayValue& v = copy[static_cast<size_t>(i)];
    // Stops at 0: 30 less 50 gives 0, which then reads as no price.
    v.price = static_cast<int32_t>(std::max<int64_t>(int64_t(v.price) - amount, 0));
  }
}

std::string price_field_text(int32_t cents) {
  return format_text("%6ld.%2.2ld", static_cast<long>(cents / 100), static_cast<long>(cents % 100));
}

std::string volume_field_text(int32_t volume) { return format_text("%9ld", static_cast<long>(volume)); }

int32_t field_digits(std::string_view text) {
  int64_t v = 0;
  for (char c : text) {
    // Any other character counts as a zero digit, so leading blanks are harmless but a trailing
    // one multiplies by ten: "12 " gives 120.
    v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    // Capping at each step keeps the 64-bit value from overflowing however long the text is.
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return static_cast<int32_t>(v);
}

int32_t price_field_value(std::string_view text) {
  // Reads by column, matching price_field_text: six for dollars, one for the point, two for cents.
  // "    12.50" gives 12 * 100 + 50 = 1250. Six digits of dollars keep the result within 32 bits.
  const std::string_view dollars = text.substr(0, std::min<size_t>(text.size(), 6));
  const std::string_view cents = text.size() > 7 ? text.substr(7, 2) : std::string_view();
  return field_digits(dollars) * 100 + field_digits(cents);
}

int32_t amount_field_value(std::string_view text) {
  // Dropping the point leaves the amount in cents when two digits follow it: "12.50" gives 1250.
  std::string digits;
  for (char c : text)
    if (c != '.') digits += c;
  return field_digits(digits);
}

std::string daily_data_line(const StockRecord& record, DayValue value) {
  return fitted(format_text("%s %9ld %6ld.%2.2ld %s", shown(record.symbol()).c_str(),
                            static_cast<long>(value.volume), static_cast<long>(value.price / 100),
                            static_cast<long>(value.price % 100), shown(record.name()).c_str()));
}

std::string modified_daily_data_line(std::string_view line, std::string_view symbol, DayValue value) {
  std::string head = format_text("%-7.7s %9ld %6ld.%2.2ld   ", shown(std::string(symbol)).c_str(),
                                 static_cast<long>(value.volume), static_cast<long>(value.price / 100),
                                 static_cast<long>(value.price % 100));
  std::string out = fitted(std::string(line));
  // The head is longer than the prefix; its first 28 characters are symbol 7, blank, volume 9,
  // blank, price 9, blank. The rest of the line, with the company name, stays in place.
  out.replace(0, kModifiedPrefix, head, 0, kModifiedPrefix);
  return fitted(out);
}

std::string historical_log_text(std::string_view symbol, int stock_number, bool weekly,
                                const std::vector<std::string>& lines) {
  std::string text = format_text("\n\n %s", kBanner);
  text += format_text("\n STOCK %s (%4.4d)\n", shown(std::string(symbol)).c_str(), stock_number);
  if (weekly) {
    text += "\n WK   DATE       LOW     HIGH     VOLUME ";
    text += "\n -- --------  -------- --------  --------";
  } else {
    text += "\n DAY    DATE         CLOSE     VOLUME ";
    text += "\n ---  --------     --------   --------";
  }
  // Weekly lists end in blank filler lines, which this limit keeps out of the log.
  const size_t count = std::min<size_t>(lines.size(), weekly ? kWeeks : kTradingDays);
  for (size_t i = 0; i < count; ++i) text += "\n" + log_part(lines[i]);
  return text;
}

std::string daily_data_log_text(const std::vector<std::string>& lines) {
  std::string text = "\nSYMBOL      VOLUME        CLOSE  COMPANY NAME    ";
  text += "\n------     --------      ------- ----------------";
  // Whole lines: they begin with the symbol, which must not lose its first
  // letter the way the historical lines lose their leading blank.
  for (const std::string& line : lines) text += "\n" + fitted(line);
  return text;
}

std::string write_failed_log_text(std::string_view file_name) {
  return format_text("\nWrite failed for file %s", std::string(file_name).c_str());
}

}  // namespace zeb
