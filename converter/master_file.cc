#include "converter/master_file.h"

#include <cstdio>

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
