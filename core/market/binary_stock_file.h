// The read-only binary stock files of other programs: format P (IEEE
// numbers, 2-byte day count dates, "IBM.PRO"), format T (24-byte header with
// the company name, Microsoft Binary Format numbers, "I\IBM.NDX") and format
// M (MetaStock data files "F<n>.DAT", Microsoft Binary Format, 5 or 7
// fields). Their daily records are put into the slots of a stock record by
// date under the ring convention.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"
#include "core/market/calendar.h"
#include "core/market/stock_record.h"

namespace zeb {

inline constexpr int kFieldCountP = 7;
inline constexpr int kFieldCountT = 6;
inline constexpr size_t kHeaderSizeT = 24;
inline constexpr int32_t kMaxCloseHundredths = 3276799;  // 32767.99, what a slot holds
inline constexpr int kMaxDataFileNumber = 9999;

// The DOS name of a binary stock file: the data directory followed by the
// symbol and ".PRO" (P), the symbol's first character, a backslash, the
// symbol and ".NDX" (T), or "F", the file number and ".DAT" (M). Empty when
// the symbol (P, T) or the file number (M, outside 0..9999) is refused.
std::string binary_stock_file_name(std::string_view data_directory, StockFileFormat format,
                                   std::string_view symbol, int file_number);

// The field count of a stock's records: 7 for P, 6 for T, and for M the
// count the stock list gave (earnings element 1 of the prepared record).
int binary_field_count(StockFileFormat format, int listed_field_count);

// A record's date as the file holds it, or nothing when it is no valid date.
struct BinaryDate {
  int year = 0;  // two digits
  int month = 0;
  int day = 0;
};
// Format P: days counted from 1 January 1983 (day 0), so that 1 January
// 1990 is day 2557.
BinaryDate date_from_day_count(unsigned days);
// Formats T and M: a Microsoft Binary Format number (year - 1900) x 10000 +
// month x 100 + day; valid only as a whole positive number with a real month
// and day.
bool date_from_mbf(const uint8_t* bytes, BinaryDate& date);

// The slot of a calendar date under the ring convention, or -1 when the
// date falls outside the 260 trading days the record holds.
int slot_of_date(const CalendarState& calendar, const BinaryDate& date);

// Decodes a whole binary stock file into `record`: every slot's dollars and
// volume field are set from the file (0 where it has no record), and format
// T also sets the company name from its header. Closes are rounded to the
// nearest hundredth; volumes are taken in whole units when most of them are
// whole numbers, else in hundredths (as a file in hundreds of shares holds
// them), and held at the largest volume a slot holds (kMaxRecordVolume);
// `held_volumes`, when given, receives how many slots were held so. Records
// with an invalid date, and a last record cut short, are passed over. A
// field count that cannot hold a close and a volume, or a format T file
// shorter than its header, is a corruption status and leaves the record
// unchanged.
Status decode_binary_stock_file(std::string_view bytes, StockFileFormat format, int field_count,
                                const CalendarState& calendar, StockRecord& record,
                                int* held_volumes = nullptr);

}  // namespace zeb
