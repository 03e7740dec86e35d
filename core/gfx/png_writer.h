// Writing a framebuffer as a PNG file (replaced atomically): a 4-bit
// palette image of the frame's 16 colour indexes, each palette entry the
// colour its index shows.
#pragma once

#include <filesystem>
#include <string>

#include "core/gfx/graphics.h"

namespace zeb::gfx {

bool write_png(const std::filesystem::path& path, const Framebuffer& frame);
// The PNG bytes of a frame; false when the encoder gives up.
bool encode_png(const Framebuffer& frame, std::string& out);

}  // namespace zeb::gfx
