/*
 * Checks the drawing calls by reading pixels back from the framebuffer, with no presenter
 * attached. Each test starts from a fresh VGA screen made by vga(), draws with the current colour
 * and line style held in Graphics, and then compares single pixels or a small window turned into
 * text by picture(). The current position is part of the same state, so the order of moves, lines
 * and text matters. Drawing needs graphics mode: in text mode the same calls leave the frame
 * alone.
 */
#include "core/gfx/draw.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace zeb::gfx {
namespace {

// The driver family has to be registered before init_graph can find it. Mode 2 gives 640 x 480, so
// the last pixel is (639, 479).
Graphics vga() {
  Graphics g;
  register_driver(g, DriverFamily::kEgaVga);
  init_graph(g, Driver::kVga, 2, "");
  return g;
}

// The frame's pixels in a small window as rows of '.' and '#'.
std::vector<std::string> picture(const Graphics& g, int x0, int y0, int w, int h) {
  // Any colour other than 0 becomes '#', so a picture shows shape only; tests that care about the
  // colour ask get_pixel as well.
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string r;
    for (int x = x0; x < x0 + w; ++x) r += get_pixel(g, x, y) ? '#' : '.';
    rows.push_back(r);
  }
  return rows;
}

TEST(GraphicsDrawTest, LinesAndStyles) {
  // The expected rows show columns 0 to 7 and rows 0 to 4. A thick line adds one pixel on either
  // side but none at its ends: the vertical one at x = 4 fills columns 3 to 5 and only rows 1 to
  // 3. The clipped diagonal from (-3, -3) keeps its course and enters the screen at (0, 0).
  struct Case {
    const char* name;
    uint16_t pattern;
    int width;
    int x1, y1, x2, y2;
    std::vector<std::string> expected;  // pixels (0..7, 0..4)
  } cases[] = {
      {"horizontal",
       kSolidPattern,
       kNormalWidth,
       1,
       2,
       5,
       2,
       {"........", "........", ".#####..", "........", "........"}},
      {"reversed ends draw the same",
       kSolidPattern,
       kNormalWidth,
       5,
       2,
       1,
       2,
       {"........", "........", ".#####..", "........", "........"}},
      {"vertical",
       kSolidPattern,
       kNormalWidth,
       3,
       0,
       3,
       3,
       {"...#....", "...#....", "...#....", "...#....", "........"}},
      {"diagonal",
       kSolidPattern,
       kNormalWidth,
       0,
       0,
       4,
       4,
       {"#.......", ".#......", "..#.....", "...#....", "....#..."}},
      {"dotted",
       kDottedPattern,
       kNormalWidth,
       0,
       1,
       7,
       1,
       {"........", "##..##..", "........", "........", "........"}},
      {"thick horizontal",
       kSolidPattern,
       kThickWidth,
       1,
       2,
       3,
       2,
       {"........", ".###....", ".###....", ".###....", "........"}},
      {"thick vertical",
       kSolidPattern,
       kThickWidth,
       4,
       1,
       4,
       3,
       {"........", "...###..", "...###..", "...###..", "........"}},
      {"clipped at the edge",
       kSolidPattern,
       kNormalWidth,
       -3,
       -3,
       2,
       2,
       {"#.......", ".#......", "..#.....", "........", "........"}},
  };
  for (const Case& c : cases) {
    // A new screen for every case, so that neither pixels nor line style carry over.
    Graphics g = vga();
    set_colour(g, 14);
    set_line_style(g, c.pattern, c.width);
    line(g, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(picture(g, 0, 0, 8, 5), c.expected) << c.name;
  }
}

TEST(GraphicsDrawTest, CurrentPositionMovesWithLinesAndText) {
  Graphics g = vga();
  move_to(g, 10, 10);
  line_to(g, 20, 10);
  EXPECT_EQ(current_x(g), 20);
  line_by(g, 0, 5);
  EXPECT_EQ(current_y(g), 15);
  // From (20, 15) this leads to (14, 16) without drawing.
  move_by(g, -6, 1);
  EXPECT_EQ(current_x(g), 14);
  // The pixel lies on the line_by stroke; 15 is the colour in force before any set_colour.
  EXPECT_EQ(get_pixel(g, 20, 12), 15);
  set_colour(g, 9);
  out_text_at(g, 0, 100, "A1");
  // Each character advances x by its cell of 8 pixels, so two of them end at 16, while y stays at
  // the top of the text.
  EXPECT_EQ(current_x(g), 16);
  EXPECT_EQ(current_y(g), 100);
  // The top of "A" and the stem of "1" in their cells.
  EXPECT_EQ(picture(g, 0, 101, 16, 2), (std::vector<std::string>{"..###......#....", ".#...#....##...."}));
  EXPECT_EQ(get_pixel(g, 2, 101), 9);
}

TEST(GraphicsDrawTest, BarsPixelsAndClearing) {
  Graphics g = vga();
  set_colour(g, 4);
  // Both corners belong to the bar: columns 1 to 3 and rows 0 to 2 are filled.
  bar(g, 3, 2, 1, 0);  // corners in any order
  EXPECT_EQ(picture(g, 0, 0, 5, 4), (std::vector<std::string>{".###.", ".###.", ".###.", "....."}));
  bar(g, 630, 470, 700, 500);  // clipped
  EXPECT_EQ(get_pixel(g, 639, 479), 4);
  // Only the low four bits of a colour count: 0x1a is stored as 10.
  put_pixel(g, 5, 5, 0x1a);
  EXPECT_EQ(get_pixel(g, 5, 5), 10);
  EXPECT_EQ(get_pixel(g, -1, 5), 0);
  EXPECT_EQ(get_pixel(g, 640, 5), 0);
  // The background changes through palette entry 0 alone; cleared pixels keep the index 0.
  set_background(g, 1);
  EXPECT_EQ(g.frame.palette[0], 1);
  clear_device(g);
  EXPECT_EQ(get_pixel(g, 2, 1), 0);
  EXPECT_EQ(current_x(g), 0);
}

TEST(GraphicsDrawTest, NothingIsDrawnInTextModeOrFarOffScreen) {
  Graphics g = vga();
  restore_text_mode(g);
  line(g, 0, 0, 10, 0);
  out_text_at(g, 0, 0, "X");
  bar(g, 0, 0, 5, 5);
  EXPECT_EQ(get_pixel(g, 1, 0), 0);
  set_graph_mode(g, 2);
  // Lines far past the edge still draw their part on the screen; extreme
  // coordinates end at once instead of walking billions of steps.
  line(g, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  line(g, 0, 479, 100000, 479);
  // This pixel can only come from the second line, as the diagonal leaves the screen at (479,
  // 479).
  EXPECT_EQ(get_pixel(g, 639, 479), 15);
  // The first cell already crosses the right and the bottom edge, so clipping is exercised
  // together with the odd codes.
  out_text_at(g, 636, 476, "\x01\xff W");  // unprintable codes draw blanks
}

}  // namespace
}  // namespace zeb::gfx
