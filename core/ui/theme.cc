/*
 * Draws character frames into a cell grid and supplies the tables behind them: frame characters by
 * style number and text attributes by colour set. The tables are returned by value and share no
 * state. A window looks up a style, then passes it to draw_frame with an attribute of its colour
 * set.
 */
#include "core/ui/theme.h"

#include "core/ui/cell_grid.h"

namespace zeb::ui {

// All four edges are inclusive. In a box one row high the bottom line and corners overwrite the
// top ones.
void draw_frame(CellGrid& grid, int top, int left, int bottom, int right, const FrameStyle& f, uint8_t attr) {
  for (int c = left + 1; c < right; ++c) {
    grid.set(top, c, {f.top, attr});
    grid.set(bottom, c, {f.bottom, attr});
  }
  for (int r = top + 1; r < bottom; ++r) {
    grid.set(r, left, {f.side_left, attr});
    grid.set(r, right, {f.side_right, attr});
  }
  grid.set(top, left, {f.top_left, attr});
  grid.set(top, right, {f.top_right, attr});
  grid.set(bottom, left, {f.bottom_left, attr});
  grid.set(bottom, right, {f.bottom_right, attr});
}

FrameStyle frame_style(int n) {
  switch (n) {
    case 1: return {201, 205, 187, 186, 186, 200, 205, 188};
    case 2: return {218, 196, 191, 179, 179, 192, 196, 217};
    case 3: return {214, 196, 183, 186, 186, 211, 196, 189};
    case 4: return {213, 205, 184, 179, 179, 212, 205, 190};
    default: return {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  }
}

std::array<ColourSet, kColourSetCount> default_colour_sets(bool monochrome) {
  std::array<ColourSet, kColourSetCount> sets{};
  if (monochrome) {
    // Normal (7), reverse (112) and hidden (0): what a monochrome adapter shows.
    ColourSet m{};
    m.frame = 7;
    m.title = 112;
    m.interior = 7;
    m.button = 7;
    m.button_focused = 112;
    m.list = 7;
    m.list_selected = 7;
    m.list_focused = 112;
    m.field = 112;
    m.field_focused = 112;
    m.slider = 7;
    m.slider_thumb = 112;
    sets.fill(m);
    return sets;
  }
  // Set 1: white on blue, the screens' usual window.
  sets[1] = ColourSet{};
  // Index 0 repeats set 1, so a lookup with 0 still gives visible colours.
  sets[0] = sets[1];
  // Set 2: black on light grey, dialogs.
  sets[2] = {0x70, 0x74, 0x70, 0x1F, 0x2F, 0x30, 0x1F, 0x4F, 0x1F, 0x0F, 0x30, 0x4F};
  // Set 3: white on cyan.
  sets[3] = {0x3F, 0x3E, 0x30, 0x70, 0x2F, 0x1F, 0x70, 0x4F, 0x70, 0x0F, 0x70, 0x4F};
  // Set 4: yellow on red, warnings.
  sets[4] = {0x4E, 0x4F, 0x4F, 0x70, 0x2F, 0x30, 0x1F, 0x1E, 0x70, 0x0F, 0x30, 0x1E};
  return sets;
}

}  // namespace zeb::ui
