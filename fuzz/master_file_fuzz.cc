// MASTER files from any bytes; the stock list written must read back as
// one entry per record, each naming that record's data file; a file the
// check accepts converts whole.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "converter/master_file.h"
#include "core/market/stock_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zeb::converter::MasterConversion c = zeb::converter::convert_master(bytes);
  const auto entries = zeb::parse_stock_list(c.stock_list, zeb::StockFileFormat::kM);
  if (entries.size() != static_cast<size_t>(c.records_read)) __builtin_trap();
  // Each line must name its own record's data file.
  for (size_t k = 0; k < entries.size(); ++k) {
    const size_t start = zeb::converter::kMasterRecordSize * (k + 1);
    const int file = static_cast<unsigned char>(bytes[start + zeb::converter::kFileNumberOffset]);
    const int fields = static_cast<unsigned char>(bytes[start + zeb::converter::kFieldCountOffset]);
    if (entries[k].file_number != file || entries[k].field_count != (fields <= 9 ? fields : 0))
      __builtin_trap();
  }
  // A file the converter accepts as a MASTER file gives a line for every
  // record its count names.
  if (zeb::converter::master_file_problem(bytes).empty() && c.records_read != c.record_count)
    __builtin_trap();
  return 0;
}
