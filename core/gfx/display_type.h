// What each display type of the start list means: its graphics driver and
// mode, and the graph geometry the graph display works with.
#pragma once

#include "core/gfx/graphics.h"

namespace zeb {

struct DisplayInfo {
  gfx::Driver driver = gfx::Driver::kVga;
  int mode = 2;
  int width_class = 1;   // 0: 320, 1: 640, 2: 720 pixels across
  int height_unit = 37;  // one twelfth of the graph area's height in pixels
};

// The display type's entry; an unknown type gets VGA's.
DisplayInfo display_info(int display_type);

// Whether a start list may name the type: 1, 6, 8, 9, 10 or 11.
bool known_display_type(int display_type);

}  // namespace zeb
