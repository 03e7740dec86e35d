// The graphics text font: one 8 x 8 cell per printable ASCII character
// (codes 32..126), row 0 first, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>

namespace zeb::gfx {

extern const uint8_t kFont8x8[95][8];

// The cell of `c`; characters outside 32..126 draw as a blank.
inline const uint8_t* glyph(unsigned char c) { return kFont8x8[c >= 32 && c <= 126 ? c - 32 : 0]; }

}  // namespace zeb::gfx
