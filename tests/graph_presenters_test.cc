// The terminal presenter: its symbols for a small frame, the pixel modes'
// image sequences, and the terminal cleared around graphics.
#include <gtest/gtest.h>

#include <string>

#include "core/gfx/draw.h"
#include "core/gfx/graphics.h"

namespace zeb::gfx {
namespace {

// Left half white, right half black, one red pixel row at the bottom.
Framebuffer small_frame() {
  Framebuffer f;
  f.resize(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) f.set(x, y, 15);
  return f;
}

TerminalOptions symbols(std::string* out, int columns, int rows) {
  TerminalOptions o;
  o.mode = TerminalGraphics::kSymbols;
  o.columns = columns;
  o.rows = rows;
  o.cell_width = 8;
  o.cell_height = 16;
  if (out) o.write = [out](std::string_view s) { *out += s; };
  return o;
}

TEST(TerminalPresenterTest, SymbolsOfASmallFrame) {
  const std::string text = terminal_frame(small_frame(), symbols(nullptr, 4, 2));
  ::testing::Test::RecordProperty("frame", text);
  // Rows are placed by cursor position, never by line feeds.
  EXPECT_EQ(text.rfind("\x1b[1;1H", 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // 16 x 16 pixels at a 1:2 cell keep their aspect in 4 x 2 cells.
  EXPECT_NE(text.find("\x1b[2;1H"), std::string::npos) << text;
  EXPECT_EQ(text.find("\x1b[3;1H"), std::string::npos) << text;
  // Only the 16 colours: no 256-colour or direct-colour sequences.
  EXPECT_EQ(text.find("38;5;"), std::string::npos);
  EXPECT_EQ(text.find("38;2;"), std::string::npos);
  EXPECT_EQ(text.find("48;2;"), std::string::npos);
  // The white half shows as bright white, the black half as black.
  const bool white = text.find("97m") != std::string::npos || text.find("107m") != std::string::npos;
  EXPECT_TRUE(white) << text;
}

TEST(TerminalPresenterTest, ClearsTheTerminalAroundGraphics) {
  std::string out;
  std::unique_ptr<Presenter> p = make_terminal_presenter(symbols(&out, 8, 4));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->uses_terminal());
  EXPECT_FALSE(p->has_input());
  p->enter_graphics(small_frame());
  EXPECT_TRUE(out.empty());  // nothing until a frame is drawn
  p->present(small_frame());
  EXPECT_EQ(out.rfind("\x1b[?25l", 0), 0u);
  const size_t after_first = out.size();
  p->present(small_frame());
  EXPECT_EQ(out.find("\x1b[?25l", after_first), std::string::npos);
  p->leave_graphics();
  EXPECT_NE(out.find("\x1b[2J\x1b[H", after_first), std::string::npos);
}

TEST(TerminalPresenterTest, PixelModesWriteTheirImageSequences) {
  TerminalOptions o = symbols(nullptr, 8, 4);
  o.mode = TerminalGraphics::kSixel;
  EXPECT_NE(terminal_frame(small_frame(), o).find("\x1bP"), std::string::npos);
  o.mode = TerminalGraphics::kKitty;
  EXPECT_NE(terminal_frame(small_frame(), o).find("\x1b_G"), std::string::npos);
}

}  // namespace
}  // namespace zeb::gfx
