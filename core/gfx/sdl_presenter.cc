// Presents frames in an SDL2 window. The window opens on the first frame
// presented and closes when graphics mode ends, so that switching modes
// without drawing (as start-up does) shows nothing.
#include <SDL.h>

#include "core/gfx/graphics.h"

namespace zeb::gfx {
namespace {

class WindowPresenter : public Presenter {
 public:
  ~WindowPresenter() override {
    leave_graphics();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void present(const Framebuffer& frame) override {
    if (!window_) {
      // Low-resolution modes are shown doubled in height, as a monitor did.
      int scale_y = frame.height <= 200 ? 2 : 1;
      window_ = SDL_CreateWindow("ZEB/2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 frame.width, frame.height * scale_y, 0);
      if (!window_) return;
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (!renderer_) return;
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   frame.width, frame.height);
    }
    if (!texture_) return;
    std::vector<uint32_t> rgb = frame.to_rgb();
    SDL_UpdateTexture(texture_, nullptr, rgb.data(), frame.width * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_PumpEvents();
  }
  void leave_graphics() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace

std::unique_ptr<Presenter> make_window_presenter() {
  // Without a display there is no window to be had, unless SDL was told to
  // use a driver of its own choosing (such as its offscreen one).
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER"))
    return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::make_unique<WindowPresenter>();
}

}  // namespace zeb::gfx
