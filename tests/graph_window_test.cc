// The window presenter under an X server of its own (Xvfb): the window
// shows exactly the framebuffer's pixels. Skipped when Xvfb or a window
// cannot be had.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/gfx/draw.h"
#include "core/gfx/graphics.h"

namespace zeb::gfx {
namespace {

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

// What the child process found: 0 all pixels equal, 1 no window, 2 the
// window's size or pixels differ (the count goes to standard error). Three
// graphs one after another: the second shows the window again that the
// first left, the third (another mode's size) needs a new one.
int show_and_compare() {
  std::unique_ptr<Presenter> window = make_window_presenter();
  if (!window || !window->has_input()) return 1;
  Graphics g;
  g.presenter = std::move(window);
  try_graphics_start(g, Driver::kVga, 2, false);
  struct Graph {
    Driver driver;
    int mode, width, height, colour;
  } graphs[] = {{Driver::kVga, 2, 640, 480, 14}, {Driver::kVga, 2, 640, 480, 12},
                {Driver::kHercules, 0, 720, 348, 15}};
  long differing = 0;
  for (const Graph& graph : graphs) {
    if (init_graph(g, graph.driver, graph.mode, "") != Result::kOk) return 2;
    set_colour(g, graph.colour);
    line(g, 0, 0, graph.width - 1, graph.height - 1);
    set_colour(g, 9);
    bar(g, 100 + graph.colour, 100, 200, 150);
    out_text_at(g, 300, 20, "ZEB/2");
    present(g);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    if (!read_window_pixels(*g.presenter, shown, w, h)) return 1;
    if (w != graph.width || h != graph.height) {
      std::fprintf(stderr, "window of %d x %d\n", w, h);
      return 2;
    }
    const std::vector<uint32_t> want = g.frame.to_rgb();
    for (size_t i = 0; i < want.size(); ++i) differing += (shown[i] & 0xFFFFFF) != want[i];
    // Nothing typed: no key comes.
    for (int i = 0; i < 3; ++i) {
      std::optional<InputEvent> e = g.presenter->next_event(10);
      if (e && e->kind == InputEvent::Kind::kKey) return 2;
    }
    restore_text_mode(g);
  }
  if (differing != 0) std::fprintf(stderr, "%ld pixels differ\n", differing);
  return differing == 0 ? 0 : 2;
}

TEST(WindowPresenterTest, WindowShowsTheFramebufferPixels) {
  XvfbServer server;
  if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
  // SDL and the libraries under it are set up and left in a child process
  // of their own, which ends without running exit handlers.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    const int result = show_and_compare();
    std::fflush(stderr);
    ::_exit(result);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 1) GTEST_SKIP() << "no SDL2 window under Xvfb";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zeb::gfx
