// The palette: with palette programming on, each screen's colour map holds
// the 16 EGA/VGA palette register values (0..63) that are loaded whenever
// the screen starts; terminals that can redefine their colours show them.
// Without palette programming loading changes nothing that can be seen.
#pragma once

#include <array>
#include <cstdint>

#include "core/files/run_state.h"
#include "core/screens/screen_state.h"

namespace zeb::ui {
class Kit;
}

namespace zeb {

// The 17 bytes handed to the palette: the low bytes of the map's entries
// 0..15 and the border colour 0.
std::array<uint8_t, 17> palette_registers(const ColourTable& colours, int map);

// Loads colour map `map` (normally the screen number) into the palette:
// only with palette programming on; the terminal's own colours come back
// when the kit stops.
void load_palette(ui::Kit& kit, const CoreState& core, int map);
// Loads the colour map of `screen`.
inline void load_palette(ui::Kit& kit, const CoreState& core, ScreenNumber screen) {
  load_palette(kit, core, colour_map_of(screen));
}

}  // namespace zeb
