// The presenters behind the framebuffer: the terminal's symbols for a small
// frame, and the SDL window under Xvfb showing the framebuffer's pixels.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// An X server of its own for the window test; skipped without Xvfb.
class XvfbServer {
 public:
  XvfbServer() {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    const char* binary = nullptr;
    for (const char* c : candidates)
      if (::access(c, X_OK) == 0) binary = c;
    if (!binary) return;
    for (int n = 90 + ::getpid() % 400; n < 990 && pid_ <= 0; n += 7) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      display_ = ":" + std::to_string(n);
      pid_ = ::fork();
      if (pid_ == 0) {
        ::execl(binary, binary, display_.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        ::_exit(127);
      }
      for (int i = 0; i < 100; ++i) {
        if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      stop();
    }
  }
  ~XvfbServer() { stop(); }
  bool running() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string display_;
};

TEST(WindowPresenterTest, WindowShowsTheFramebufferPixels) {
  XvfbServer server;
  if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  std::unique_ptr<Presenter> window = make_window_presenter();
  if (!window) GTEST_SKIP() << "no SDL2 window under Xvfb";
  EXPECT_TRUE(window->has_input());
  Graphics g;
  g.presenter = std::move(window);
  try_graphics_start(g, Driver::kVga, 2, false);
  ASSERT_EQ(set_graph_mode(g, 2), Result::kOk);
  set_colour(g, 14);
  line(g, 0, 0, 639, 479);
  set_colour(g, 9);
  bar(g, 100, 100, 200, 150);
  out_text_at(g, 300, 20, "ZEB/2");
  present(g);
  std::vector<uint32_t> shown;
  int w = 0, h = 0;
  ASSERT_TRUE(read_window_pixels(*g.presenter, shown, w, h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  const std::vector<uint32_t> want = g.frame.to_rgb();
  long differing = 0;
  for (size_t i = 0; i < want.size(); ++i) differing += (shown[i] & 0xFFFFFF) != want[i];
  EXPECT_EQ(differing, 0);
  // Nothing typed: a read with a time-out gives nothing.
  EXPECT_FALSE(g.presenter->next_event(10).has_value() &&
               g.presenter->next_event(10)->kind == InputEvent::Kind::kKey);
  restore_text_mode(g);
  g.presenter.reset();
}

}  // namespace
}  // namespace zeb::gfx
