#include "core/screens/colour_screen.h"

#include <cstdio>
#include <vector>

#include "core/screens/key_hook.h"
#include "core/screens/palette.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

int largest_colour_value(bool palette_programming) { return palette_programming ? 63 : 15; }

int step_colour(ColourTable& colours, int map, int entry, int step, bool palette_programming) {
  if (map < 0 || map >= kColourMaps || entry < 0 || entry >= kColourEntries) return 0;
  colours.changed = true;
  const int largest = largest_colour_value(palette_programming);
  auto& value = colours.maps[static_cast<size_t>(map)][static_cast<size_t>(entry)];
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

namespace {

constexpr uint8_t kShadeBlock = 178;

// The list's items stand on rows 1..16 inside its frame; entry i's swatch
// stands beside its item in the box to the right.
constexpr int kFirstItemRow = 1;
constexpr int kSwatchColumn = 14;

// With palette programming the swatch is drawn in text colour `entry`, which
// the palette register of the entry shows as the entry's value; without it
// the entry is a colour number (the graph display's), drawn as it is.
void print_swatch(ui::Window& window, const CoreState& core, int map, int entry) {
  const int value = core.colours.maps[static_cast<size_t>(map)][static_cast<size_t>(entry)];
  const int colour = core.run.palette_programming ? entry : value & 15;
  window.print(kFirstItemRow + entry, kSwatchColumn, std::string(5, static_cast<char>(kShadeBlock)),
               static_cast<uint8_t>(colour));
}

}  // namespace

void run_colour_screen(ui::Kit& kit, CoreState& core, ScreenState& screen, int map) {
  if (map < 0 || map >= kColourMaps) map = 0;
  auto window = kit.create_window({.top = 2, .left = 29, .bottom = 21, .right = 50, .title = ""});
  if (!window) kit.fatal("OUT OF MEMORY (COLOR)");
  std::vector<std::string> items;
  for (int i = 0; i < kColourEntries; ++i) items.push_back(colour_item_text(i, 0));
  int picked = 1;
  ui::ListBox& list = window->add_list({.row = kFirstItemRow - 1,
                                        .col = 0,
                                        .width = 11,
                                        .rows = kColourEntries,
                                        .items = items,
                                        .bound = &picked,
                                        .help_key = colour_help_key(map),
                                        .framed = true,
                                        .frame_style = 1,
                                        .on_pick = [&](ui::ListBox& l) {
                                          l.commit();
                                          const int k = l.selected();
                                          if (k < 1 || k > kColourEntries) return;
                                          // "-" gives the Enter that picks the entry the step code -1.
                                          const int step = l.window().event_step() == kStepPrevious ? -1 : +1;
                                          const int value = step_colour(core.colours, map, k - 1, step,
                                                                        core.run.palette_programming);
                                          print_swatch(l.window(), core, map, k - 1);
                                          load_palette(kit, core, map);
                                          l.set_item(k, colour_item_text(k - 1, value));
                                        }});
  window->draw_box(0, 13, 17, 19, 1, 15);
  load_palette(kit, core, map);
  for (int i = 0; i < kColourEntries; ++i) {
    const int value = core.colours.maps[static_cast<size_t>(map)][static_cast<size_t>(i)];
    list.set_item(i + 1, colour_item_text(i, value));
    print_swatch(*window, core, map, i);
  }
  window->focus(list);
  // It runs with the screen kind of the screen it was opened from.
  run_screen(kit, *window, screen, screen.screen_kind, [&core] { core.memory.measure(); });
}

namespace {

// Without palette programming F5 says why it opens nothing.
void show_no_palette_note(ui::Kit& kit, ScreenState& screen) {
  auto window =
      kit.create_window({.top = 9, .left = 10, .bottom = 15, .right = 69, .title = "  COLOR SETTINGS  "});
  if (!window) kit.fatal("OUT OF MEMORY");
  window->print(1, 2, kNoPaletteNote[0], screen.attributes.label);
  window->print(2, 2, kNoPaletteNote[1], screen.attributes.label);
  window->add_button(
      {.row = 4, .col = 22, .label = "   CONTINUE   ", .command = ui::Command(1), .ends = true});
  // The screen below goes on as itself: run_screen gives its state back.
  run_screen(kit, *window, screen, ScreenKind::kForm);
}

}  // namespace

void open_colour_screen_for_shown(ui::Kit& kit, CoreState& core, ScreenState& screen) {
  if (screen.colour_screen_open) return;
  screen.colour_screen_open = true;
  if (!core.run.palette_programming) {
    show_no_palette_note(kit, screen);
    screen.colour_screen_open = false;
    return;
  }
  // The colour screen runs over the screen that was shown, with its screen
  // kind, and gives it back its screen number (run_screen) and palette.
  const ScreenNumber shown = screen.screen_number;
  run_colour_screen(kit, core, screen, colour_map_of(shown));
  load_palette(kit, core, shown);
  screen.colour_screen_open = false;
}

void install_colour_hot_key(ui::Kit& kit, CoreState& core, ScreenState& screen) {
  kit.set_hot_key(ui::kKeyF5, [&kit, &core, &screen] { open_colour_screen_for_shown(kit, core, screen); });
}

}  // namespace zeb
