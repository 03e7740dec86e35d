#include "core/base/ega_colours.h"

namespace zeb {

uint32_t ega_colour_rgb(int c) {
  // Each primary has a strong bit (2/3) and a weak bit (1/3).
  auto level = [c](int strong, int weak) {
    return static_cast<uint32_t>(((c >> strong) & 1) * 0xAA + ((c >> weak) & 1) * 0x55);
  };
  return (level(2, 5) << 16) | (level(1, 4) << 8) | level(0, 3);
}

}  // namespace zeb
