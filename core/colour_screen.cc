/*
 * Steps single entries of the colour table within the range the display allows, and supplies the
 * item texts and help keys that go with them.
 */
#include "core/colour_screen.h"

#include <cstdio>

namespace zeb {

int largest_colour_value(bool palette_programming) { return palette_programming ? 63 : 15; }

int step_colour(ColourTable& colours, int map, int entry, int step, bool palette_programming) {
  if (map < 0 || map >= kColourMaps || entry < 0 || entry >= kColourEntries) return 0;
  colours.changed = true;
  const int largest = largest_colour_value(palette_programming);
  auto& value = colours.maps[static_cast<size_t>(map)][static_cast<size_t>(entry)];
  // Passing either end lands on the other end whatever the step: with largest 15, 14 + 4 gives 0,
  // not 2.
  int next = value + step;
  if (next > largest) next = 0;
  if (next < 0) next = largest;
  value = static_cast<int16_t>(next);
  return next;
}

std::string colour_item_text(int entry, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "COLOR %2.2d=%2.2d", entry, value);
  return buffer;
}

const char* colour_help_key(int map) { return map == kColourMapGraph ? "H27" : "H26"; }

}  // namespace zeb
