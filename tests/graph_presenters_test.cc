// The terminal presenter: its symbols for a small frame, the pixel modes'
// image sequences and their size, the terminal cleared around graphics to
// the graph's background, and what a terminal's answers ask for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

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

// The pixel size in a sixel image's raster attributes ("1;1;W;H).
std::pair<int, int> sixel_size(const std::string& out) {
  const size_t p = out.find('"');
  if (p == std::string::npos) return {0, 0};
  int pan = 0, pad = 0, w = 0, h = 0;
  if (std::sscanf(out.c_str() + p, "\"%d;%d;%d;%d", &pan, &pad, &w, &h) != 4) return {0, 0};
  return {w, h};
}

// Whatever the cell, an image ends above the last row: the terminal scrolls
// when it reaches it, and the picture's top would be lost.
TEST(TerminalPresenterTest, ImagesLeaveTheLastRowSoNothingScrolls) {
  Framebuffer vga;
  vga.resize(640, 480);
  const struct { int cell_width, cell_height; } cells[] = {{10, 20}, {9, 17}, {8, 16}, {7, 15}, {12, 24}};
  for (const auto& c : cells) {
    TerminalOptions o = symbols(nullptr, 80, 25);
    o.mode = TerminalGraphics::kSixel;
    o.cell_width = c.cell_width;
    o.cell_height = c.cell_height;
    const auto [w, h] = sixel_size(terminal_frame(vga, o));
    EXPECT_GT(h, 0) << c.cell_height;
    EXPECT_LE(h, 24 * c.cell_height) << c.cell_width << " x " << c.cell_height;
    EXPECT_LE(w, 80 * c.cell_width);
    o.mode = TerminalGraphics::kKitty;
    const std::string kitty = terminal_frame(vga, o);
    const size_t r = kitty.find(",r=");
    ASSERT_NE(r, std::string::npos);
    EXPECT_LE(std::atoi(kitty.c_str() + r + 3), 24) << c.cell_height;
  }
}

TEST(TerminalPresenterTest, ClearsToTheGraphsBackground) {
  Framebuffer f = small_frame();
  f.palette[0] = 1;  // blue, 0000AA
  struct Case {
    TerminalGraphics mode;
    const char* clear;
  } cases[] = {
      {TerminalGraphics::kSixel, "\x1b[48;2;0;0;170m\x1b[2J"},
      {TerminalGraphics::kKitty, "\x1b[48;2;0;0;170m\x1b[2J"},
      {TerminalGraphics::kSymbols, "\x1b[44m\x1b[2J"},
  };
  for (const Case& c : cases) {
    std::string out;
    TerminalOptions o = symbols(&out, 8, 4);
    o.mode = c.mode;
    std::unique_ptr<Presenter> p = make_terminal_presenter(o);
    p->enter_graphics(f);
    p->present(f);
    const size_t clear = out.find(c.clear);
    EXPECT_NE(clear, std::string::npos) << static_cast<int>(c.mode) << out.substr(0, 40);
    // Cleared before the picture, not after it.
    EXPECT_LT(clear, out.find("\x1b[H")) << static_cast<int>(c.mode);
  }
  // The default palette's black.
  EXPECT_EQ(terminal_clear(small_frame(), TerminalGraphics::kSixel),
            "\x1b[?25l\x1b[0m\x1b[48;2;0;0;0m\x1b[2J");
}

// Replies as terminals send them: xterm as a VT340 and as itself, mlterm,
// kitty, tmux; the cell size where the terminal tells it.
TEST(TerminalAnswerTest, RepliesSayWhatTheTerminalShows) {
  using TG = TerminalGraphics;
  struct Case {
    const char* name;
    std::string replies;
    bool answered, sixel, kitty;
    int cell_width, cell_height;
    TG kind;  // with the database saying symbols
  } cases[] = {
      {"vt340", "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c", true, true, false, 0, 0, TG::kSixel},
      {"xterm", "\x1b[6;17;9t\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", true, false, false, 9, 17,
       TG::kSymbols},
      {"mlterm", "\x1b[?63;1;2;3;4;7;29c", true, true, false, 0, 0, TG::kSixel},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, false, true, 10, 20, TG::kKitty},
      {"kitty refused", "\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;4c", true, true, false, 0, 0, TG::kSixel},
      // A VT100's options word is no feature list.
      {"tmux", "\x1b[?1;4c", true, false, false, 0, 0, TG::kSymbols},
      {"keys first", "q\x1b[A\x1b[?65;4c", true, true, false, 0, 0, TG::kSixel},
      {"silent", "", false, false, false, 0, 0, TG::kSymbols},
      {"cut short", "\x1b[?63;4", false, false, false, 0, 0, TG::kSymbols},
  };
  for (const Case& c : cases) {
    const TerminalAnswer a = parse_terminal_answer(c.replies);
    EXPECT_EQ(a.answered, c.answered) << c.name;
    EXPECT_EQ(a.sixel, c.sixel) << c.name;
    EXPECT_EQ(a.kitty, c.kitty) << c.name;
    EXPECT_EQ(a.cell_width, c.cell_width) << c.name;
    EXPECT_EQ(a.cell_height, c.cell_height) << c.name;
    EXPECT_EQ(graphics_of_answer(a, TG::kSymbols), c.kind) << c.name;
  }
  // The answer comes before the database; without one the database holds.
  TerminalAnswer no_sixel;
  no_sixel.answered = true;
  EXPECT_EQ(graphics_of_answer(no_sixel, TG::kSixel), TG::kSymbols);
  EXPECT_EQ(graphics_of_answer(TerminalAnswer{}, TG::kSixel), TG::kSixel);
}

// A pseudo-terminal whose far end plays the terminal.
struct Pty {
  int master = -1, slave = -1;
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  // What has come from the program side, reading until nothing more waits.
  std::string drain() const {
    std::string got;
    char buf[256];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
};

TEST(TerminalAnswerTest, AskingReadsTheRepliesAwayAndLeavesTheTerminalAsItWas) {
  for (const bool ask_kitty : {false, true}) {
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(pty.slave, &before), 0);
    std::string query;
    // The terminal answers once the query has come whole.
    std::thread terminal([&] {
      char buf[256];
      while (query.find("\x1b[c") == std::string::npos) {
        const ssize_t n = ::read(pty.master, buf, sizeof buf);
        if (n <= 0) return;
        query.append(buf, static_cast<size_t>(n));
      }
      const std::string reply =
          std::string(ask_kitty ? "\x1b_Gi=31;OK\x1b\\" : "") + "\x1b[6;18;9t\x1b[?63;1;4;22c";
      (void)!::write(pty.master, reply.data(), reply.size());
    });
    const TerminalAnswer a = ask_terminal(pty.slave, pty.slave, ask_kitty, 10000);
    terminal.join();
    EXPECT_TRUE(a.answered);
    EXPECT_TRUE(a.sixel);
    EXPECT_EQ(a.kitty, ask_kitty);
    EXPECT_EQ(a.cell_width, 9);
    EXPECT_EQ(a.cell_height, 18);
    EXPECT_EQ(query.find("\x1b_G") != std::string::npos, ask_kitty) << query;
    // Nothing of the replies was echoed back, nor is left to read as keys.
    EXPECT_EQ(pty.drain(), "");
    pollfd p{pty.slave, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
  }
}

TEST(TerminalAnswerTest, ASilentTerminalIsNoAnswer) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  const TerminalAnswer a = ask_terminal(pty.slave, pty.slave, false, 20);
  EXPECT_FALSE(a.answered);
  EXPECT_EQ(graphics_of_answer(a, TerminalGraphics::kKitty), TerminalGraphics::kKitty);
}

}  // namespace
}  // namespace zeb::gfx
