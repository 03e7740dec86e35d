// Stock lists of every layout from any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/market/stock_list.h"

// Parses the same bytes under each of the four layouts and traps on a symbol longer than 7
// characters. The name check's answer is ignored; it only has to cope with whatever symbol was
// parsed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (zeb::StockFileFormat f : {zeb::StockFileFormat::kOwn, zeb::StockFileFormat::kP,
                                 zeb::StockFileFormat::kT, zeb::StockFileFormat::kM}) {
    for (const zeb::StockListEntry& e : zeb::parse_stock_list(text, f)) {
      if (e.symbol.size() > 7) __builtin_trap();
      (void)zeb::is_safe_file_symbol(e.symbol);
    }
  }
  return 0;
}
