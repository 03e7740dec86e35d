/*
 * Draws into the framebuffer of a Graphics, taking colour, line style and current position from
 * its pen. Lines, bars and text all go pixel by pixel through plot, which does nothing outside
 * graphics mode and leaves clipping to the framebuffer. Nothing here calls the presenter, so
 * drawing becomes visible only with a later present().
 */
#include "core/gfx/draw.h"

#include <cstdlib>
#include <utility>

#include "core/gfx/font8x8.h"

namespace zeb::gfx {
namespace {

void plot(Graphics& g, int x, int y) {
  if (g.in_graphics) g.frame.set(x, y, static_cast<uint8_t>(g.pen.colour));
}

// One dot of a line: the pattern decides, and a thick line has a dot on
// either side across the line's main direction.
void line_dot(Graphics& g, int x, int y, int step, bool steep) {
  // The step counts from the line's start and wraps after 16 dots: 0xCCCC lights steps 0 and 1,
  // skips 2 and 3, and so on. Each line starts the pattern afresh.
  if (!((g.pen.pattern >> (15 - step % 16)) & 1)) return;
  plot(g, x, y);
  if (g.pen.width >= kThickWidth) {
    if (steep) {
      plot(g, x - 1, y);
      plot(g, x + 1, y);
    } else {
      plot(g, x, y - 1);
      plot(g, x, y + 1);
    }
  }
}

}  // namespace

int max_x(const Graphics& g) { return g.frame.width - 1; }
int max_y(const Graphics& g) { return g.frame.height - 1; }

void clear_device(Graphics& g) {
  g.frame.clear(0);
  g.pen.x = g.pen.y = 0;
}

// Changes only the palette entry, so pixels already drawn with index 0 take the new colour when
// the frame is next converted.
void set_background(Graphics& g, int c) { g.frame.palette[0] = kDefaultPalette[static_cast<size_t>(c & 15)]; }
void set_colour(Graphics& g, int c) { g.pen.colour = c & 15; }
int colour(const Graphics& g) { return g.pen.colour; }

void set_line_style(Graphics& g, uint16_t pattern, int width) {
  g.pen.pattern = pattern;
  g.pen.width = width >= kThickWidth ? kThickWidth : kNormalWidth;
}

void move_to(Graphics& g, int x, int y) {
  g.pen.x = x;
  g.pen.y = y;
}
void move_by(Graphics& g, int dx, int dy) { move_to(g, g.pen.x + dx, g.pen.y + dy); }
int current_x(const Graphics& g) { return g.pen.x; }
int current_y(const Graphics& g) { return g.pen.y; }

void line(Graphics& g, int x1, int y1, int x2, int y2) {
  // Bresenham over the longer axis; coordinates far outside the screen are
  // walked too, but a line never has more steps than its length.
  const long dx = std::labs(long{x2} - x1), dy = std::labs(long{y2} - y1);
  const bool steep = dy > dx;
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const long steps = steep ? dy : dx;
  if (steps > 1L << 22) return;  // nothing meant for a screen is that long
  // Starting at half the longer axis centres the sideways steps. From (0,0) to (4,2), err starts
  // at 2 and the dots are (0,0), (1,0), (2,1), (3,1), (4,2).
  long err = (steep ? dy : dx) / 2;
  long x = x1, y = y1;
  // Runs steps + 1 times so that both end points are drawn; equal points give one dot.
  for (long i = 0; i <= steps; ++i) {
    line_dot(g, static_cast<int>(x), static_cast<int>(y), static_cast<int>(i), steep);
    if (steep) {
      y += sy;
      err -= dx;
      if (err < 0) {
        x += sx;
        err += dy;
      }
    } else {
      x += sx;
      err -= dy;
      if (err < 0) {
        y += sy;
        err += dx;
      }
    }
  }
}

void line_to(Graphics& g, int x, int y) {
  line(g, g.pen.x, g.pen.y, x, y);
  move_to(g, x, y);
}
void line_by(Graphics& g, int dx, int dy) { line_to(g, g.pen.x + dx, g.pen.y + dy); }

void put_pixel(Graphics& g, int x, int y, int c) {
  if (g.in_graphics) g.frame.set(x, y, static_cast<uint8_t>(c & 15));
}

int get_pixel(const Graphics& g, int x, int y) { return g.frame.at(x, y); }

void bar(Graphics& g, int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Clamping keeps the loops to the screen's size however large the rectangle; one wholly outside
  // leaves an empty range.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > max_x(g)) right = max_x(g);
  if (bottom > max_y(g)) bottom = max_y(g);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) plot(g, x, y);
}

void out_text(Graphics& g, std::string_view text) {
  for (char ch : text) {
    const uint8_t* cell = glyph(static_cast<unsigned char>(ch));
    // Only set bits are plotted, so what lies behind the character shows through.
    for (int r = 0; r < kCharHeight; ++r)
      for (int c = 0; c < kCharWidth; ++c)
        if ((cell[r] >> (7 - c)) & 1) plot(g, g.pen.x + c, g.pen.y + r);
    g.pen.x += kCharWidth;
  }
}

void out_text_at(Graphics& g, int x, int y, std::string_view text) {
  move_to(g, x, y);
  out_text(g, text);
}

}  // namespace zeb::gfx
