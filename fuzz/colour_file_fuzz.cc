// Colour files of any bytes: every entry stays within 0..63 and the table
// written back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/dos_text.h"
#include "core/files/colour_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = zeb::dos_text_from_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  zeb::ColourTable t;
  zeb::reset_colour_table(t);
  zeb::apply_colour_file(text, t);
  for (const auto& map : t.maps)
    for (int16_t v : map)
      if (v < 0 || v > 63) std::abort();
  zeb::ColourTable back;
  zeb::reset_colour_table(back);
  zeb::apply_colour_file(zeb::format_colour_file(t), back);
  for (int m = 0; m < 20; ++m)
    if (back.maps[m] != t.maps[m]) std::abort();
  return 0;
}
