// Start lists of any bytes: every key is applied, nothing read out of bounds,
// and every setting stays within its range.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/dos_text.h"
#include "core/files/start_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = zeb::dos_text_from_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  zeb::SystemFileTable files;
  zeb::RunSettings run;
  zeb::apply_start_list(text, files, run);
  zeb::limit_cache_size(run);
  for (const std::string& p : files.paths)
    if (p.size() > zeb::kPathFieldLength || p.find(' ') != std::string::npos) std::abort();
  if (run.max_tables < 10 || run.max_tables > 100 || run.max_columns < 10 || run.max_columns > 28 ||
      run.stocks_per_page < 0 || run.stocks_per_page > 260 || run.index_stock_count < 0 ||
      run.index_stock_count > 999 || run.scan_stock_count < 0 || run.scan_stock_count > 999 ||
      run.cache_size < 5 || run.cache_size > 1040)
    std::abort();
  return 0;
}
