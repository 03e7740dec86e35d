// The window presenter under an X server of its own (Xvfb): the window
// shows exactly the framebuffer's pixels, and after a window manager closed
// it every later graph opens a window again. Skipped when Xvfb or a window
// cannot be had.
#include <dlfcn.h>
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

#ifdef ZEB_HAVE_SDL2
#include <SDL.h>
#endif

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
  } graphs[] = {
      {Driver::kVga, 2, 640, 480, 14}, {Driver::kVga, 2, 640, 480, 12}, {Driver::kHercules, 0, 720, 348, 15}};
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

#ifdef ZEB_HAVE_SDL2
// What a window manager's close puts into SDL's queue: the window's close,
// then SDL_QUIT for the last window gone. False when SDL is not loaded or
// has no window.
bool push_window_manager_close() {
  void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!library) return false;
  auto push = reinterpret_cast<decltype(&SDL_PushEvent)>(::dlsym(library, "SDL_PushEvent"));
  auto window_of = reinterpret_cast<decltype(&SDL_GetWindowFromID)>(::dlsym(library, "SDL_GetWindowFromID"));
  if (!push || !window_of) return false;
  Uint32 id = 0;
  for (Uint32 i = 1; i < 256; ++i)
    if (window_of(i)) id = i;
  if (id == 0) return false;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = id;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  return push(&close) == 1 && push(&quit) == 1;
}
#endif

// 0: the window closed and each later graph showed in a window of its own
// that no close ended; 1 no window; 2 otherwise.
int close_then_graph_again() {
#ifdef ZEB_HAVE_SDL2
  std::unique_ptr<Presenter> window = make_window_presenter();
  if (!window) return 1;
  Graphics g;
  g.presenter = std::move(window);
  try_graphics_start(g, Driver::kVga, 2, false);
  for (int graph = 0; graph < 3; ++graph) {
    if (set_graph_mode(g, 2) != Result::kOk) return 2;
    set_colour(g, 14);
    bar(g, 10, 10, 100, 100);
    present(g);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    if (!read_window_pixels(*g.presenter, shown, w, h)) {
      std::fprintf(stderr, "graph %d: no window\n", graph);
      return graph == 0 ? 1 : 2;
    }
    // Until the window manager closes it, nothing closes the window.
    std::optional<InputEvent> e = g.presenter->next_event(50);
    if (e && e->kind == InputEvent::Kind::kClose) {
      std::fprintf(stderr, "graph %d closed by itself\n", graph);
      return 2;
    }
    if (!push_window_manager_close()) return 2;
    e = g.presenter->next_event(-1);
    if (!e || e->kind != InputEvent::Kind::kClose) return 2;
    restore_text_mode(g);  // the graph display ends, as on Esc
  }
  return 0;
#else
  return 1;
#endif
}

// Runs `check` with SDL on the X server in a child process of its own (SDL
// and the libraries under it are set up and left there, and it ends without
// running exit handlers); its exit status.
int in_child_on(const XvfbServer& server, int (*check)()) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    const int result = check();
    std::fflush(stderr);
    ::_exit(result);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(WindowPresenterTest, WindowShowsTheFramebufferPixels) {
  XvfbServer server;
  if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
  const int result = in_child_on(server, show_and_compare);
  if (result == 1) GTEST_SKIP() << "no SDL2 window under Xvfb";
  EXPECT_EQ(result, 0);
}

TEST(WindowPresenterTest, EveryGraphAfterAWindowManagersCloseOpensAWindow) {
  XvfbServer server;
  if (!server.running()) GTEST_SKIP() << "Xvfb is not available";
  const int result = in_child_on(server, close_then_graph_again);
  if (result == 1) GTEST_SKIP() << "no SDL2 window under Xvfb";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace zeb::gfx
