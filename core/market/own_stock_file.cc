/*
 * Converts one stock's record to lines of value characters and back. The reader picks its work by
 * each line's first letter: "A" fills the name, "B" the earnings block, "C" tells which year start
 * the slots were laid out for, and "G" to "K" fill the slots. The "K" line ends the reading and
 * decides whether the slots must move a week to match the calendar. Reader and writer share the
 * same column layout and number encoding, so a change to one needs the same change in the other.
 */
#include "core/market/own_stock_file.h"

#include <algorithm>
#include <cstdint>

#include "core/base/dos_text.h"
#include "core/market/calendar.h"
#include "core/market/stock_list.h"

namespace zeb {

namespace {

constexpr int kSlotsPerLine = 52;
constexpr int kGroupWidth = 7;
constexpr int kSlotLines = 5;          // "G" to "K"
// -25 is written as 5025 and read back as -25; the lowest value that fits is -7799, written as
// 12799.
constexpr int kNegativeOffset = 5000;  // a negative earnings value v is stored as 5000 - v
constexpr int kSignedEarnings = 16;    // elements 0..15 may be negative

// Bytes from 128 up pass unchanged.
char printable(uint8_t b) { return b < 32 || b == 127 ? ' ' : static_cast<char>(b); }

void append_pair(std::string& out, int v) {
  char pair[2];
  encode_value_pair(std::clamp(v, 0, kMaxOwnFileValue), pair);
  out.append(pair, 2);
}

// A line as the line reader gives it: blank past its end, each column's
// value character beside it.
struct Line {
  std::string_view chars;
  char at(int column) const {
    return column >= 0 && static_cast<size_t>(column) < chars.size() ? chars[static_cast<size_t>(column)]
                                                                     : ' ';
  }
  int value(int column) const { return decode_value_char(at(column)); }
};

// Slots 52 k .. 52 k + 51 from a "G" to "K" line.
void read_slots(const Line& line, int k, StockRecord& record) {
  // A whole line (as every written file holds) is read without the check
  // of each column against its end.
  const bool whole = line.chars.size() >= 1 + kSlotsPerLine * kGroupWidth;
  for (int j = 0; j < kSlotsPerLine; ++j) {
    const int col = 1 + kGroupWidth * j;
    int c[kGroupWidth];
    if (whole) {
      for (int i = 0; i < kGroupWidth; ++i)
        c[i] = decode_value_char(line.chars[static_cast<size_t>(col + i)]);
    } else {
      for (int i = 0; i < kGroupWidth; ++i) c[i] = line.value(col + i);
    }
    const int dollars = 100 * c[0] + c[1];
    // The volume is five base-100 digits, highest first: 1, 23, 45, 67, 89 give 123456789. The sum
    // needs 64 bits because a large first digit goes beyond 32 before the range check below.
    const int64_t volume = int64_t(c[2]) * 100000000 + int64_t(c[3]) * 1000000 + int64_t(c[4]) * 10000 +
                           int64_t(c[5]) * 100 + c[6];
    // Group 3 of the "H" line (k = 1) is slot 55.
    const int slot = kSlotsPerLine * k + j;
    record.set_dollars(slot, static_cast<int16_t>(dollars < 0 ? 0 : dollars));
    // A field that cannot be read (negative, or beyond a 32-bit field) is 0.
    record.set_volume_field(slot, volume < 0 || volume > INT32_MAX ? 0 : static_cast<int32_t>(volume));
  }
}

}  // namespace

std::string own_stock_file_name(std::string_view data_directory, std::string_view symbol) {
  if (!is_safe_file_symbol(symbol)) return {};
  return data_directory_prefix(data_directory) + std::string(symbol_for_name(symbol)) + ".DAT";
}

Status read_own_stock_file(std::string_view text, const CalendarState& calendar, StockRecord& record,
                           int& stock_file_counter, bool* realigned) {
  if (realigned) *realigned = false;
  LineReader reader(text);
  Line line;
  // Without a "C" line these defaults stand, and neither test after the "K" line can match, so
  // such a file is never realigned.
  int file_year = calendar.year;
  int file_start = calendar.start_cur;
  while (reader.next(line.chars)) {
    switch (line.at(0)) {
      case 'A': {
        file_year = calendar.year;
        file_start = calendar.start_cur;
        std::string name(StockRecord::kNameLength, ' ');
        for (size_t i = 0; i < StockRecord::kNameLength; ++i) name[i] = line.at(10 + static_cast<int>(i));
        record.set_name(name);
        break;
      }
      case 'B':
        for (int i = 0; i < kEarningsElements; ++i) {
          int v = decode_value_pair(line.at(1 + 2 * i), line.at(2 + 2 * i));
          // In the first 16 elements, stored values from 5000 up mean negatives; later elements
          // are taken as they are.
          if (i < kSignedEarnings && v > kNegativeOffset - 1) v = -(v - kNegativeOffset);
          record.set_earnings(i, static_cast<int16_t>(v));
        }
        // Taking the maximum keeps the counter above that of each file read so far, whatever order
        // they are read in.
        stock_file_counter = std::max(stock_file_counter, record.earnings(kWriteCounter) + 1);
        break;
      case 'C':
        file_year = line.value(1);
        file_start = line.value(2);
        break;
      case 'G':
      case 'H':
      case 'I':
      case 'J':
      case 'K': {
        const int k = line.at(0) - 'G';
        read_slots(line, k, record);
        // Realigning waits for the last slot line; slots read after a shift would land beside data
        // already moved.
        if (k != kSlotLines - 1) break;
        // Two-digit years: the year after 99 is 0.
        const int file_next_year = file_year == 99 ? 0 : file_year + 1;
        // Written before the calendar moved this trading year's start a week later.
        if ((calendar.year == file_year && file_start + 7 == calendar.start_cur) ||
            (calendar.year == file_next_year && file_start + 7 == calendar.start_prev)) {
          shift_record_week(record);
          if (realigned) *realigned = true;
        }
        return Status::ok();
      }
      default: break;
    }
  }
  return Status::corruption("stock file ends before its K line");
}

std::string format_own_stock_file(const StockRecord& record, const CalendarState& calendar) {
  const auto& b = record.bytes();
  std::string out;
  out.reserve(8 + 30 + 49 + 3 + kSlotLines * (1 + kSlotsPerLine * kGroupWidth) + 8);
  // The two characters here, the flag and the symbol must put the name at column 10, where the
  // reader looks for it.
  out += "A$";
  out += printable(b[StockRecord::kFlagOffset]);
  for (size_t i = 0; i < StockRecord::kSymbolLength; ++i) out += printable(b[StockRecord::kSymbolOffset + i]);
  for (size_t i = 0; i < StockRecord::kNameLength; ++i) out += printable(b[StockRecord::kNameOffset + i]);
  out += '\0';
  out += '\n';

  out += 'B';
  for (int i = 0; i < kEarningsElements; ++i) {
    int v = record.earnings(i);
    if (v < 0) v = kNegativeOffset - v;
    append_pair(out, v);
  }
  out += '\n';

  out += 'C';
  out += encode_value_char(std::clamp(calendar.year, 0, 99));
  out += encode_value_char(std::clamp(calendar.start_cur, 0, 127));
  out += '\n';

  for (int k = 0; k < kSlotLines; ++k) {
    out += static_cast<char>('G' + k);
    for (int j = 0; j < kSlotsPerLine; ++j) {
      const int slot = kSlotsPerLine * k + j;
      append_pair(out, record.dollars(slot));
      const int32_t v = std::max<int32_t>(record.volume_field(slot), 0);
      // The largest 32-bit volume, 2147483647, splits into 21, 47, 48, 36 and 47, so each digit
      // stays below 100.
      out += encode_value_char(v / 100000000);
      out += encode_value_char((v / 1000000) % 100);
      out += encode_value_char((v / 10000) % 100);
      out += encode_value_char((v / 100) % 100);
      out += encode_value_char(v % 100);
    }
    out += '\n';
  }
  return out;
}

std::string without_year_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    // The first character alone marks the year line. Other lines are copied with their line feed,
    // and a last line without one is kept too.
    if (text[pos] != 'C') out.append(text.substr(pos, next - pos));
    pos = next;
  }
  return out;
}

}  // namespace zeb
