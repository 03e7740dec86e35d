// Feeds arbitrary bytes to the table file reader; a file written from what
// was read must read back to the same tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "analyzer/engine/table_file.h"
#include "core/base/dos_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zeb::AnalysisTables tables(10, 12);
  zeb::parse_table_file(zeb::dos_text_from_bytes(bytes), tables);
  const std::string once = zeb::format_table_file(tables);
  zeb::AnalysisTables again(10, 12);
  zeb::parse_table_file(once, again);
  if (zeb::format_table_file(again) != once) std::abort();
  return 0;
}
