// Builds without SDL2 have no window presenter.
#include "core/gfx/graphics.h"

#ifndef ZEB_HAVE_SDL2
namespace zeb::gfx {
std::unique_ptr<Presenter> make_window_presenter() { return nullptr; }
}  // namespace zeb::gfx
#endif
