// Parameter files of any bytes: values stay in range and what is written
// back reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/dos_text.h"
#include "core/files/parameter_file.h"

// The text goes through two rounds: the input fills c and p, whose ranges are checked, and then
// what is formatted from them fills c2 and p2, which must agree. Day 259 is the highest accepted,
// so days count from 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = zeb::dos_text_from_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  zeb::CalendarState c;
  zeb::Parameters p;
  zeb::apply_parameter_file(text, c, p);
  if (c.current_day < 0 || c.current_day > 259 || c.year < 0 || c.year > 99 || p.graph_time_scale < 0 ||
      p.graph_time_scale > 15)
    std::abort();
  std::string written = zeb::format_parameter_file(c, p);
  zeb::CalendarState c2;
  zeb::Parameters p2;
  // Cleared so that the comparison sees only bits the written text sets; of p only the low three
  // must return, so 15 comes back as 7.
  p2.option_bits = 0;
  zeb::apply_parameter_file(written, c2, p2);
  if (c2.year != c.year || c2.current_day != c.current_day || p2.graph_time_scale != p.graph_time_scale ||
      p2.data_source != p.data_source || p2.graph_pause_time != p.graph_pause_time ||
      p2.option_bits != (p.option_bits & 7))
    std::abort();
  return 0;
}
