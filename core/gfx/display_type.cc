/*
 * Turns a start list's display type number into the driver, mode and graph geometry through one
 * switch.
 */
#include "core/gfx/display_type.h"

namespace zeb {

DisplayInfo display_info(int display_type) {
  using gfx::Driver;
  switch (display_type) {
    case 1: return {Driver::kCga, 4, 1, 14};
    case 6: return {Driver::kEgaMono, 0, 1, 26};
    case 8: return {Driver::kEga, 1, 1, 26};
    case 11: return {Driver::kHercules, 0, 2, 26};
    default: return {Driver::kVga, 2, 1, 37};  // types 9 and 10
  }
}

// Listed separately because display_info answers unknown types too, so its result cannot tell them
// apart.
bool known_display_type(int t) { return t == 1 || t == 6 || t == 8 || t == 9 || t == 10 || t == 11; }

}  // namespace zeb
