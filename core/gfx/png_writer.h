// Writing a framebuffer as an RGB PNG file (replaced atomically).
#pragma once

#include <filesystem>

#include "core/gfx/graphics.h"

namespace zeb::gfx {

bool write_png(const std::filesystem::path& path, const Framebuffer& frame);

}  // namespace zeb::gfx
