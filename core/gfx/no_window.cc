// What builds without SDL2 or libchafa have in place of their presenters.
#include "core/gfx/graphics.h"

#ifndef ZEB_HAVE_SDL2
namespace zeb::gfx {
std::unique_ptr<Presenter> make_window_presenter() { return nullptr; }
bool window_available() { return false; }
bool read_window_pixels(Presenter&, std::vector<uint32_t>&, int&, int&) { return false; }
}  // namespace zeb::gfx
#endif

// Builds without libchafa have no terminal presenter.
#ifndef ZEB_HAVE_CHAFA
namespace zeb::gfx {
std::unique_ptr<Presenter> make_terminal_presenter(TerminalOptions) { return nullptr; }
TerminalGraphics detect_terminal_graphics() { return TerminalGraphics::kSymbols; }
std::string terminal_frame(const Framebuffer&, const TerminalOptions&) { return {}; }
}  // namespace zeb::gfx
#endif
