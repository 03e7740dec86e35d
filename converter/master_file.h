// The MetaStock MASTER file and the stock list the converter writes from it.
// MASTER is the directory of a MetaStock data folder: byte 0 gives the
// number of 53-byte records, and record k (from 1) at byte 53 x k names one
// security, its symbol, the number n of its data file F<n>.DAT and that
// file's field count. Each record becomes one line of the column layout the
// stock list of format M uses: name in columns 0..15, symbol in 17..23,
// field count from column 32, file number right-aligned in 4 columns after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zeb::converter {

inline constexpr size_t kMasterRecordSize = 53;
inline constexpr size_t kMasterHeaderRead = 52;  // bytes read before the first record
inline constexpr size_t kNameOffset = 7;
inline constexpr size_t kNameLength = 16;
inline constexpr size_t kSymbolOffset = 36;
inline constexpr size_t kSymbolLength = 7;
inline constexpr size_t kFileNumberOffset = 0;
inline constexpr size_t kFieldCountOffset = 4;

struct MasterRecord {
  int file_number = 0;
  int field_count = 0;
  std::string name;    // 16 bytes as stored
  std::string symbol;  // the first 7 bytes of the symbol field
};

// The stock-list line of one record, ended by a line feed: 32 columns of
// name, blank, symbol and blanks, then the field count digit (0 for a count
// above 9, which no data file has) and the file number in 4 columns. Bytes that would end or break a
// text line (zero, control characters) are written as blanks, so that the
// columns after them stay in place.
std::string stock_list_line(const MasterRecord& record);

struct MasterConversion {
  bool header_complete = false;  // false: the file ends inside its first 52 bytes
  int record_count = 0;          // the count in byte 0
  int records_read = 0;          // records whose symbol was reached before the end
  std::string stock_list;        // the lines, LF ended
};

// Why `bytes` cannot be a MASTER file, or empty when it can: the file must
// end within its last record (after that record's symbol, at the latest at
// its end), so that its size agrees with the count in byte 0; and every
// record must name a data file (number 1..255) with a field count of one
// digit (1..9). Other files of a data folder (EMASTER, XMASTER, the F<n>.DAT
// files) and stray files fail these checks.
std::string master_file_problem(std::string_view bytes);

// Converts the bytes of a MASTER file. Records beyond the count in byte 0
// are not read; a file that ends early yields the lines of the records whose
// symbol field it still holds.
MasterConversion convert_master(std::string_view bytes);

}  // namespace zeb::converter
