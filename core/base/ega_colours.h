// The 64 colours of an EGA/VGA palette register and the palette the
// adapters start with. Text screens (through the palette) and graphs (their
// framebuffer's palette) both show these colours.
#pragma once

#include <array>
#include <cstdint>

namespace zeb {

// Register values of the sixteen colours as the adapter starts: black, blue,
// green, cyan, red, magenta, brown (20), light grey, then the bright ones.
inline constexpr std::array<uint8_t, 16> kDefaultEgaPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                               56, 57, 58, 59, 60, 61, 62, 63};

// A register value (colour bits rgbRGB; only the low six count) as 0xRRGGBB.
uint32_t ega_colour_rgb(int ega_colour);

}  // namespace zeb
