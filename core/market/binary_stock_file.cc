/*
 * Turns the bytes of three binary stock file formats into the fixed table of trading days in a
 * StockRecord, and builds the names such files go by. Each file record is a date followed by
 * numbers; the date is decoded by format, mapped through the calendar to a slot, and the close and
 * volume are gathered per slot. Only when the whole file has been read is the unit of its volumes
 * decided and the record written. Dates pass between the steps with a two-digit year.
 */
#include "core/market/binary_stock_file.h"

#include <array>
#include <cmath>
#include <optional>

#include "core/base/numbers.h"
#include "core/market/calendar.h"
#include "core/market/stock_list.h"

namespace zeb {

namespace {

// A multiple of 100, so that a volume cut here still counts as a whole number.
constexpr int32_t kMaxVolumeHundredths = kMaxRecordVolume * 100;

bool gregorian_leap(int full) { return (full % 4 == 0 && full % 100 != 0) || full % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table; date_from_mbf tests that first.
int days_in_month(int full, int month) {
  static constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && gregorian_leap(full) ? 29 : kLength[month - 1];
}

// Days since 1 January 1970 of a date, and back (proleptic Gregorian).
long days_from_civil(long y, int m, int d) {
  // The year is counted from March, so that a leap day falls at its end: January and February
  // belong to the year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted by 399 to round down to their
  // 400-year era.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 March gives 0, and 1 February gives (153 * 11 + 2) / 5
  // = 337.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civil_from_days(long z, long& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365: day 1460, the 29 February ending
  // the fourth year, gives 1459 / 365 = 3, not 4.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

struct Layout {
  size_t date_size;
  size_t record_size;
  size_t close_offset;
  size_t volume_offset;
};

// The field count includes the date. With 7 or more fields the close is the fourth number after
// the date, otherwise the third, and the volume follows it; 5 fields are thus the fewest that
// reach a volume.
std::optional<Layout> layout_of(StockFileFormat format, int field_count) {
  if (field_count < 5) return std::nullopt;
  const size_t date_size = format == StockFileFormat::kP ? 2 : 4;
  const int close = field_count >= 7 ? 4 : 3;  // numbers after the date, from 1
  return Layout{date_size, date_size + kBinaryNumberSize * static_cast<size_t>(field_count - 1),
                date_size + kBinaryNumberSize * static_cast<size_t>(close - 1),
                date_size + kBinaryNumberSize * static_cast<size_t>(close)};
}

// A kP number that does not decode counts as 0.
double number_at(StockFileFormat format, const uint8_t* p) {
  if (format == StockFileFormat::kP) return decode_ieee_single(p).value_or(0.0);
  return decode_mbf_single(p);
}

}  // namespace

// An empty result means there is no name: an unsafe symbol, a file number out of range, or the
// kOwn format.
std::string binary_stock_file_name(std::string_view data_directory, StockFileFormat format,
                                   std::string_view symbol, int file_number) {
  const std::string dir = data_directory_prefix(data_directory);
  const std::string sym(symbol_for_name(symbol));
  switch (format) {
    case StockFileFormat::kP:
      if (!is_safe_file_symbol(sym)) return {};
      return dir + sym + ".PRO";
    case StockFileFormat::kT:
      if (!is_safe_file_symbol(sym)) return {};
      return dir + sym.substr(0, 1) + "\\" + sym + ".NDX";
    case StockFileFormat::kM:
      if (file_number < 0 || file_number > kMaxDataFileNumber) return {};
      return dir + "F" + std::to_string(file_number) + ".DAT";
    case StockFileFormat::kOwn: break;
  }
  return {};
}

int binary_field_count(StockFileFormat format, int listed_field_count) {
  switch (format) {
    case StockFileFormat::kP: return kFieldCountP;
    case StockFileFormat::kT: return kFieldCountT;
    default: return listed_field_count;
  }
}

// Day 0 is 1 January 1983, so 365 gives 1 January 1984, with year 84.
BinaryDate date_from_day_count(unsigned days) {
  static const long kEpoch = days_from_civil(1983, 1, 1);
  long y;
  BinaryDate date;
  civil_from_days(kEpoch + static_cast<long>(days), y, date.month, date.day);
  date.year = static_cast<int>(y % 100);
  return date;
}

bool date_from_mbf(const uint8_t* bytes, BinaryDate& date) {
  const double v = decode_mbf_single(bytes);
  // (year - 1900) x 10000 + month x 100 + day, for years up to 2899.
  if (!(v >= 101.0 && v < 10000000.0) || v != std::floor(v)) return false;
  // For example, 1240315 splits into day 15, month 3 and 1900 + 124 = 2024, kept as year 24.
  const long n = static_cast<long>(v);
  const int day = static_cast<int>(n % 100);
  const int month = static_cast<int>((n / 100) % 100);
  const long full = 1900 + n / 10000;
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(static_cast<int>(full), month)) return false;
  date = BinaryDate{static_cast<int>(full % 100), month, day};
  return true;
}

int slot_of_date(const CalendarState& c, const BinaryDate& date) {
  TradingDate td;
  if (!map_trading_date(date.month, date.day, date.year, c, td, AdjacentYears::kWrapCentury)) return -1;
  // The ring convention: the current year up to the current trading day,
  // the previous year above it.
  if (td.previous_year ? td.trading_day <= c.current_day : td.trading_day > c.current_day) return -1;
  return td.trading_day;
}

Status decode_binary_stock_file(std::string_view bytes, StockFileFormat format, int field_count,
                                const CalendarState& calendar, StockRecord& record, int* held_volumes) {
  if (format == StockFileFormat::kOwn) return Status::invalid_argument("not a binary stock file format");
  const std::optional<Layout> layout = layout_of(format, field_count);
  if (!layout)
    return Status::corruption("field count " + std::to_string(field_count) + " holds no close and volume");
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t pos = 0;
  if (format == StockFileFormat::kT) {
    if (bytes.size() < kHeaderSizeT) return Status::corruption("file shorter than its header");
    auto& b = record.bytes();
    for (size_t i = 0; i < 20; ++i) b[StockRecord::kNameOffset + i] = data[i];
    b[31] = 0;
    pos = kHeaderSizeT;
  }

  std::array<int32_t, kTradingDays> close{};
  std::array<int32_t, kTradingDays> volume{};
  std::array<bool, kTradingDays> beyond{};  // the file's volume was cut to the scratch limit
  // A partial record at the end is ignored, and a later record for the same slot replaces the
  // earlier one.
  for (; pos + layout->record_size <= bytes.size(); pos += layout->record_size) {
    const uint8_t* rec = data + pos;
    BinaryDate date;
    if (format == StockFileFormat::kP) {
      date = date_from_day_count(unsigned(rec[0]) | unsigned(rec[1]) << 8);
    } else if (!date_from_mbf(rec, date)) {
      continue;
    }
    const int slot = slot_of_date(calendar, date);
    if (slot < 0) continue;
    close[slot] = to_hundredths(number_at(format, rec + layout->close_offset), kMaxCloseHundredths);
    const double raw_volume = number_at(format, rec + layout->volume_offset);
    volume[slot] = to_hundredths(raw_volume, kMaxVolumeHundredths);
    // Tested on the uncut number: a cut volume divided by 100 is exactly kMaxRecordVolume and
    // would not be counted as held below.
    beyond[slot] = raw_volume * 100.0 > kMaxVolumeHundredths;
  }

  int with_hundredths = 0, whole = 0;
  for (int s = 0; s < kTradingDays; ++s) {
    if (close[s] <= 0) continue;
    if (volume[s] % 100 != 0) ++with_hundredths;
    else ++whole;
  }
  // Whole-number volumes must outnumber the others among days with a close; a tie keeps
  // hundredths. Volumes 5000, 7000 and 12.5 count as whole units and are stored as 5000, 7000 and
  // 12.
  const bool whole_units = with_hundredths < whole;
  int held = 0;
  // Every slot is written, so days the file lacks become zero.
  for (int s = 0; s < kTradingDays; ++s) {
    int32_t v = whole_units ? volume[s] / 100 : volume[s];
    if (beyond[s] || v > kMaxRecordVolume) {
      ++held;
      v = kMaxRecordVolume;
    }
    record.set_dollars(s, static_cast<int16_t>(close[s] / 100));
    // The volume field also carries the cents: a close of 123.45 with volume 5000 stores 123
    // dollars and 500045.
    record.set_volume_field(s, v * 100 + close[s] % 100);
  }
  if (held_volumes) *held_volumes = held;
  return Status::ok();
}

}  // namespace zeb
