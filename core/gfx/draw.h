// Drawing on the graphics screen: colours, line styles, the current
// position with move and line operations, text at the current position in
// 8 x 8 cells, filled bars and pixel reads. Everything clips at the screen
// edge; nothing is drawn outside graphics mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/gfx/graphics.h"

namespace zeb::gfx {

// Line patterns: 16 bits, the most significant first, repeated along a line.
inline constexpr uint16_t kSolidPattern = 0xFFFF;
inline constexpr uint16_t kDottedPattern = 0xCCCC;
inline constexpr int kNormalWidth = 1;
inline constexpr int kThickWidth = 3;
inline constexpr int kCharWidth = 8;
inline constexpr int kCharHeight = 8;

int max_x(const Graphics& g);
int max_y(const Graphics& g);

// Fills the screen with colour 0 and moves to (0, 0).
void clear_device(Graphics& g);
// The colour colour index 0 shows: one of the 16 default colours.
void set_background(Graphics& g, int colour);
void set_colour(Graphics& g, int colour);
int colour(const Graphics& g);
// A pattern and a width (kNormalWidth or kThickWidth).
void set_line_style(Graphics& g, uint16_t pattern, int width);

void move_to(Graphics& g, int x, int y);
void move_by(Graphics& g, int dx, int dy);
int current_x(const Graphics& g);
int current_y(const Graphics& g);
// A line from the current position, which then moves to its end.
void line_to(Graphics& g, int x, int y);
void line_by(Graphics& g, int dx, int dy);
// A line between two points; the current position stays.
void line(Graphics& g, int x1, int y1, int x2, int y2);

void put_pixel(Graphics& g, int x, int y, int colour);
// The colour index of a pixel; 0 outside the screen.
int get_pixel(const Graphics& g, int x, int y);

// A filled rectangle in the drawing colour, corners included.
void bar(Graphics& g, int left, int top, int right, int bottom);

// Text with its top left corner at the current position, which moves right
// by 8 pixels for each character.
void out_text(Graphics& g, std::string_view text);
void out_text_at(Graphics& g, int x, int y, std::string_view text);

}  // namespace zeb::gfx
