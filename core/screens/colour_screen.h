// The colour settings screen: steps the 16 entries of one colour map (the
// screen's own, or map 2 from the graph display) one at a time, with a
// swatch beside each entry that shows the colour now in that register.
// Changes are kept in the colour table and offered for saving at shutdown.
#pragma once

#include <string>

#include "core/files/run_state.h"

namespace zeb::ui {
class Kit;
}

namespace zeb {

struct ScreenState;

inline constexpr int kColourMapGraph = 2;

// The largest entry value: 63 with palette programming (palette register
// values), 15 without (colour numbers).
int largest_colour_value(bool palette_programming);

// Steps entry `entry` (0..15) of colour map `map` by `step` (+1 or -1),
// wrapping past the largest value to 0 and below 0 to the largest; sets
// the colours-changed flag. Returns the new value.
int step_colour(ColourTable& colours, int map, int entry, int step, bool palette_programming);

// The list item of an entry: "COLOR 07=12".
std::string colour_item_text(int entry, int value);

// The list's help key: "H27" for the graph display's map, "H26" otherwise.
const char* colour_help_key(int map);

// Runs the colour settings screen for colour map `map` until the key hook
// closes it. Enter or "+" on an entry steps it up, "-" steps it down.
void run_colour_screen(ui::Kit& kit, CoreState& core, ScreenState& screen, int map);

// What F5 does: the colour settings screen for the map of the screen shown,
// which gets its screen number and palette back afterwards. One colour
// screen at a time: F5 on the colour screen itself does nothing. Without
// palette programming a note says why there are no colour settings.
void open_colour_screen_for_shown(ui::Kit& kit, CoreState& core, ScreenState& screen);

// The note F5 shows without palette programming.
inline constexpr const char* kNoPaletteNote[2] = {"NO COLOR SETTINGS: PALETTE PROGRAMMING IS OFF.",
                                                  "START LIST KEY 23 TURNS IT ON (#23=6)."};

// Makes F5 open the colour settings screen for the map of the screen shown
// at the time (or the note, without palette programming).
void install_colour_hot_key(ui::Kit& kit, CoreState& core, ScreenState& screen);

}  // namespace zeb
