// MASTER files from any bytes; the stock list written must read back as
// one entry per record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "converter/master_file.h"
#include "core/stock_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zeb::converter::MasterConversion c = zeb::converter::convert_master(bytes);
  const auto entries = zeb::parse_stock_list(c.stock_list, zeb::StockFileFormat::kM);
  if (entries.size() != static_cast<size_t>(c.records_read)) __builtin_trap();
  return 0;
}
