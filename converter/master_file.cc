#include "converter/master_file.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zeb::converter {

namespace {

constexpr size_t kTextColumns = 32;
constexpr size_t kSymbolColumn = 17;

char text_byte(unsigned char c) { return c < 32 || c == 127 ? ' ' : static_cast<char>(c); }

}  // namespace

std::string stock_list_line(const MasterRecord& record) {
  std::string text(40, ' ');
  for (size_t i = 0; i < kNameLength && i < record.name.size(); ++i)
    text[i] = text_byte(static_cast<unsigned char>(record.name[i]));
  for (size_t i = 0; i < kSymbolLength && i < record.symbol.size(); ++i)
    text[kSymbolColumn + i] = text_byte(static_cast<unsigned char>(record.symbol[i]));
  text.resize(kTextColumns);
  // The field count has one column: a count of two or three digits would
  // push the file number out of its columns, and the stock would read
  // another stock's data file. No data file holds that many fields, so such a
  // count is written as 0, which the reader refuses as a layout.
  const int field_count = record.field_count >= 0 && record.field_count <= 9 ? record.field_count : 0;
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, "%1.1d%4d\n", field_count, record.file_number);
  return text + numbers;
}

std::string master_file_problem(std::string_view bytes) {
  if (bytes.size() < kMasterHeaderRead) return "it ends inside its header";
  const size_t count = static_cast<unsigned char>(bytes[0]);
  // The last record's line is due once its symbol is read; the file holds
  // nothing after the last record.
  const size_t shortest =
      std::max(kMasterHeaderRead, kMasterRecordSize * count + kSymbolOffset + kSymbolLength);
  const size_t longest = kMasterRecordSize * (count + 1);
  if (bytes.size() < shortest || bytes.size() > longest) {
    return "its size (" + std::to_string(bytes.size()) + " bytes) does not fit its record count " +
           std::to_string(count) + " (" + std::to_string(shortest) + " to " + std::to_string(longest) +
           " bytes)";
  }
  for (size_t k = 1; k <= count; ++k) {
    const size_t start = kMasterRecordSize * k;
    const int file = static_cast<unsigned char>(bytes[start + kFileNumberOffset]);
    const int fields = static_cast<unsigned char>(bytes[start + kFieldCountOffset]);
    if (file < 1) return "record " + std::to_string(k) + " names no data file (file number 0)";
    if (fields < 1 || fields > 9) {
      return "record " + std::to_string(k) + " has " + std::to_string(fields) +
             " fields (a data file has 1 to 9)";
    }
  }
  return {};
}

MasterConversion convert_master(std::string_view bytes) {
  MasterConversion out;
  if (bytes.size() < kMasterHeaderRead) return out;
  out.header_complete = true;
  out.record_count = static_cast<unsigned char>(bytes[0]);
  for (int k = 1; k <= out.record_count; ++k) {
    const size_t start = kMasterRecordSize * static_cast<size_t>(k);
    // The line is due once the symbol's last byte has been read.
    if (bytes.size() < start + kSymbolOffset + kSymbolLength) break;
    MasterRecord r;
    r.file_number = static_cast<unsigned char>(bytes[start + kFileNumberOffset]);
    r.field_count = static_cast<unsigned char>(bytes[start + kFieldCountOffset]);
    r.name = std::string(bytes.substr(start + kNameOffset, kNameLength));
    r.symbol = std::string(bytes.substr(start + kSymbolOffset, kSymbolLength));
    out.stock_list += stock_list_line(r);
    ++out.records_read;
  }
  return out;
}

}  // namespace zeb::converter
