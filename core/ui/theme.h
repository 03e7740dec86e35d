// The kit's colour sets and frame styles. A colour set gives the text
// attributes of every part of a window; screens pick one of sets 1 to 4 for
// a window, frame styles 1 to 4 for frames and boxes (0 means no frame).
// In colour the sets hold fixed colour attributes; in monochrome they are
// rebuilt from the attributes 0, 7 and 112 only.
#pragma once

#include <array>
#include <cstdint>

namespace zeb::ui {

struct ColourSet {
  uint8_t frame = 0x1F;           // frame lines
  uint8_t title = 0x1E;           // title in the top frame line
  uint8_t interior = 0x17;        // window background and plain text
  uint8_t button = 0x70;          // push button
  uint8_t button_focused = 0x2F;  // push button with the focus
  uint8_t list = 0x30;            // list box items
  uint8_t list_selected = 0x1F;   // selected item of a list without focus
  uint8_t list_focused = 0x4F;    // selected item of the focused list
  uint8_t field = 0x70;           // entry field
  uint8_t field_focused = 0x0F;   // entry field with the focus
  uint8_t slider = 0x30;          // slider track
  uint8_t slider_thumb = 0x4F;    // slider thumb
};

inline constexpr int kColourSetCount = 5;   // index 0 unused, sets 1..4
inline constexpr int kFrameStyleCount = 5;  // 0 none, 1..4

// The eight characters of a frame: corners and lines.
struct FrameStyle {
  uint8_t top_left, top, top_right, side_left, side_right, bottom_left, bottom, bottom_right;
};

// Frame style n: 1 double lines, 2 single lines, 3 double sides with single
// top and bottom, 4 single sides with double top and bottom; 0 (and any
// other number) blank, so a frameless box still reserves its cells.
FrameStyle frame_style(int n);

class CellGrid;
// Draws frame `f` in `attr` around rows top..bottom, columns left..right of
// `grid`: the lines first, the corners over them.
void draw_frame(CellGrid& grid, int top, int left, int bottom, int right, const FrameStyle& f, uint8_t attr);

// The four colour sets (index 1..4) for a colour or a monochrome screen.
std::array<ColourSet, kColourSetCount> default_colour_sets(bool monochrome);

}  // namespace zeb::ui
