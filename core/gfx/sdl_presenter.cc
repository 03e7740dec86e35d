// Presents frames in an SDL2 window. The window opens on the first frame
// presented and is hidden when graphics mode ends, so that switching modes
// without drawing (as start-up does) shows nothing; the next graph shows it
// again with its renderer, which takes a window system far longer to make
// than to show. The picture is scaled to the window with the mode's aspect
// kept; keys and mouse buttons come back as the text screens' key codes.
// SDL2 itself is loaded with the first window asked for.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/gfx/graphics.h"
#include "core/gfx/loaded_library.h"

namespace zeb::gfx {
namespace {

// clang-format off
#define ZEB_SDL_FUNCTIONS(X)   \
  X(SDL_CreateRenderer)        \
  X(SDL_CreateTexture)         \
  X(SDL_CreateWindow)          \
  X(SDL_DestroyRenderer)       \
  X(SDL_DestroyTexture)        \
  X(SDL_DestroyWindow)         \
  X(SDL_FlushEvents)           \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetRendererOutputSize) \
  X(SDL_GetTicks)              \
  X(SDL_GetWindowID)           \
  X(SDL_HideWindow)            \
  X(SDL_InitSubSystem)         \
  X(SDL_PollEvent)             \
  X(SDL_ShowWindow)            \
  X(SDL_PumpEvents)            \
  X(SDL_QuitSubSystem)         \
  X(SDL_RaiseWindow)           \
  X(SDL_RenderClear)           \
  X(SDL_RenderCopy)            \
  X(SDL_RenderPresent)         \
  X(SDL_RenderReadPixels)      \
  X(SDL_RenderSetLogicalSize)  \
  X(SDL_SetRenderDrawColor)    \
  X(SDL_StartTextInput)        \
  X(SDL_UpdateTexture)         \
  X(SDL_WaitEvent)             \
  X(SDL_WaitEventTimeout)
// clang-format on

// The SDL2 functions used here, from the library.
struct SdlFunctions {
  ZEB_SDL_FUNCTIONS(ZEB_LIBRARY_FUNCTION)
};

// SDL2, loaded on the first call; nothing when it cannot be loaded.
const SdlFunctions* load_sdl() {
  return load_functions<SdlFunctions>(
      {"libSDL2-2.0.so.0", "libSDL2.so"},
      [](LoadedLibrary& library, SdlFunctions& table) { ZEB_SDL_FUNCTIONS(ZEB_BIND_LIBRARY_FUNCTION) });
}
// Only reached once load_sdl() has succeeded (a window presenter exists).
const SdlFunctions& sdl() { return *load_sdl(); }

constexpr int kScanF1 = 59;       // F1..F10: 315..324
constexpr int kScanAltF1 = 104;   // Alt-F1..Alt-F10: 360..369
constexpr int kScanShiftF1 = 84;  // Shift-F1..Shift-F10: 340..349
constexpr int kScanCtrlF1 = 94;   // Ctrl-F1..Ctrl-F10: 350..359

int modifier_bits(Uint16 mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= 0x01;
  if (mod & KMOD_CTRL) bits |= 0x04;
  if (mod & KMOD_ALT) bits |= 0x08;
  return bits;
}

// The PC key code of a key that sends no text; 0 for keys left to the text
// input event (characters) and keys the programs do not know.
int extended_code(const SDL_Keysym& k, int& mods) {
  const int m = modifier_bits(k.mod);
  mods = 0;
  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) {
    const int f = static_cast<int>(k.sym - SDLK_F1);
    if (m & 0x08) return 256 + kScanAltF1 + f;
    if (m & 0x04) return 256 + kScanCtrlF1 + f;
    if (m & 0x01) return 256 + kScanShiftF1 + f;
    return 256 + kScanF1 + f;
  }
  mods = m & ~0x01;
  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: mods = m & ~0x01; return (m & 0x01) ? 271 : 9;
    case SDLK_HOME: return 327;
    case SDLK_UP: return 328;
    case SDLK_PAGEUP: return 329;
    case SDLK_LEFT: return 331;
    case SDLK_RIGHT: return 333;
    case SDLK_END: return 335;
    case SDLK_DOWN: return 336;
    case SDLK_PAGEDOWN: return 337;
    case SDLK_INSERT: return 338;
    case SDLK_DELETE: return 339;
    default: return 0;
  }
}

class WindowPresenter : public Presenter {
 public:
  ~WindowPresenter() override {
    close_window();
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void present(const Framebuffer& frame) override {
    if (!open(frame)) return;
    rgb_ = frame.to_rgb();
    sdl().SDL_UpdateTexture(texture_, nullptr, rgb_.data(), frame.width * 4);
    render();
    sdl().SDL_PumpEvents();
  }

  void leave_graphics() override {
    if (window_ && shown_) sdl().SDL_HideWindow(window_);
    shown_ = false;
    if (window_) drop_queued_events();
  }

  void close_window() {
    const bool had_window = window_ != nullptr;
    if (texture_) sdl().SDL_DestroyTexture(texture_);
    if (renderer_) sdl().SDL_DestroyRenderer(renderer_);
    if (window_) sdl().SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    window_id_ = 0;
    width_ = height_ = 0;
    if (had_window) drop_queued_events();
  }

  // What the window left in the queue belongs to the graph that ended: a
  // close by the window manager comes as the window's close and then
  // SDL_QUIT, and the quit would close the next graph's window as soon as
  // it showed.
  void drop_queued_events() {
    sdl().SDL_PumpEvents();
    sdl().SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  bool has_input() const override { return true; }

  std::optional<InputEvent> next_event(int timeout_ms) override {
    // No window could be opened: nothing will ever come from it.
    if (!window_) return InputEvent::of(InputEvent::Kind::kClose);
    const Uint32 deadline = sdl().SDL_GetTicks() + static_cast<Uint32>(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
      SDL_Event e;
      int got = 0;
      if (timeout_ms < 0) {
        got = sdl().SDL_WaitEvent(&e);
      } else {
        const Uint32 now = sdl().SDL_GetTicks();
        const int left = SDL_TICKS_PASSED(now, deadline) ? 0 : static_cast<int>(deadline - now);
        got = left > 0 ? sdl().SDL_WaitEventTimeout(&e, left) : sdl().SDL_PollEvent(&e);
      }
      if (!got) {
        if (timeout_ms >= 0) return std::nullopt;
        // No window system left to wait on: count it as closing the window.
        return InputEvent::of(InputEvent::Kind::kClose);
      }
      if (std::optional<InputEvent> ev = translate(e)) return ev;
    }
  }

  // The pixels the window shows now, read back as 0xRRGGBB (for tests).
  bool read_window(std::vector<uint32_t>& out, int& w, int& h) {
    if (!renderer_) return false;
    sdl().SDL_GetRendererOutputSize(renderer_, &w, &h);
    out.assign(size_t(w) * size_t(h), 0);
    return sdl().SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, out.data(), w * 4) == 0;
  }

 private:
  bool open(const Framebuffer& frame) {
    if (window_ && (frame.width != width_ || frame.height != height_)) close_window();
    if (window_ && !shown_) {
      sdl().SDL_ShowWindow(window_);
      sdl().SDL_RaiseWindow(window_);
    }
    shown_ = window_ != nullptr;
    if (!window_) {
      // Low-resolution modes are shown doubled in height, as a monitor did.
      const int scale_y = frame.height <= 200 ? 2 : 1;
      window_ = sdl().SDL_CreateWindow("ZEB/2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame.width,
                                       frame.height * scale_y, SDL_WINDOW_RESIZABLE);
      if (!window_) return false;
      window_id_ = sdl().SDL_GetWindowID(window_);
      renderer_ = sdl().SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) renderer_ = sdl().SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer_) return false;
      // Letterboxed to the window, the mode's aspect kept.
      sdl().SDL_RenderSetLogicalSize(renderer_, frame.width, frame.height * scale_y);
      texture_ = sdl().SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         frame.width, frame.height);
      width_ = frame.width;
      height_ = frame.height;
      sdl().SDL_StartTextInput();
      sdl().SDL_RaiseWindow(window_);
      shown_ = true;
    }
    return texture_ != nullptr;
  }

  void render() {
    if (!texture_) return;
    sdl().SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl().SDL_RenderClear(renderer_);
    sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl().SDL_RenderPresent(renderer_);
  }

  std::optional<InputEvent> translate(const SDL_Event& e) {
    using Kind = InputEvent::Kind;
    switch (e.type) {
      case SDL_QUIT: return InputEvent::of(Kind::kClose);
      case SDL_WINDOWEVENT:
        // Only this window's: a window closed before has nothing to say.
        if (e.window.windowID != window_id_) return std::nullopt;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return InputEvent::of(Kind::kClose);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          render();
        return std::nullopt;
      case SDL_KEYDOWN: {
        int mods = 0;
        const int code = extended_code(e.key.keysym, mods);
        if (code != 0) return InputEvent::key_press(code, mods);
        // Ctrl with a letter sends no text: its control code.
        const int m = modifier_bits(e.key.keysym.mod);
        if ((m & 0x04) && e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
          return InputEvent::key_press(1 + static_cast<int>(e.key.keysym.sym - SDLK_a));
        return std::nullopt;
      }
      case SDL_TEXTINPUT: {
        const unsigned char c = static_cast<unsigned char>(e.text.text[0]);
        if (c >= 32 && c < 127) return InputEvent::key_press(c);
        return std::nullopt;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          return InputEvent::of(e.button.clicks >= 2 ? Kind::kDoubleLeft : Kind::kLeft);
        if (e.button.button == SDL_BUTTON_RIGHT) return InputEvent::of(Kind::kRight);
        if (e.button.button == SDL_BUTTON_MIDDLE) return InputEvent::of(Kind::kMiddle);
        return InputEvent::of(Kind::kMoveOrRelease);
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: return InputEvent::of(Kind::kMoveOrRelease);
      default: return std::nullopt;
    }
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Uint32 window_id_ = 0;
  int width_ = 0, height_ = 0;
  bool shown_ = false;
  std::vector<uint32_t> rgb_;
};

}  // namespace

namespace {
bool set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}
}  // namespace

bool window_available() { return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER"); }

std::unique_ptr<Presenter> make_window_presenter() {
  // Without a display there is no window to be had, unless SDL was told to
  // use a driver of its own choosing (such as its offscreen one).
  if (!window_available() || !load_sdl()) return nullptr;
  if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  // A driver that shows nothing is no window, unless it was asked for.
  const char* driver = sdl().SDL_GetCurrentVideoDriver();
  const bool invisible =
      driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
                 std::strcmp(driver, "evdev") == 0);
  if (!driver || (invisible && !set("SDL_VIDEODRIVER"))) {
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::make_unique<WindowPresenter>();
}

bool read_window_pixels(Presenter& presenter, std::vector<uint32_t>& out, int& w, int& h) {
  auto* window = dynamic_cast<WindowPresenter*>(&presenter);
  return window && window->read_window(out, w, h);
}

}  // namespace zeb::gfx
