// A terminal's replies of any bytes: the answer's cell size is either
// untold or a real one, and the kind asked for follows from the answer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/gfx/graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using zeb::gfx::TerminalGraphics;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zeb::gfx::TerminalAnswer a = zeb::gfx::parse_terminal_answer(bytes);
  if ((a.cell_width == 0) != (a.cell_height == 0)) std::abort();
  if (a.cell_width < 0 || a.cell_width >= 1000 || a.cell_height < 0 || a.cell_height >= 1000) std::abort();
  if (a.sixel && !a.answered) std::abort();
  if (zeb::gfx::has_device_attributes(bytes) != a.answered) std::abort();
  const TerminalGraphics kind = zeb::gfx::graphics_of_answer(a, TerminalGraphics::kSixel);
  if (!a.answered && kind != TerminalGraphics::kSixel) std::abort();
  if (a.answered && a.kitty && kind != TerminalGraphics::kKitty) std::abort();
  return 0;
}
