#include "core/screens/palette.h"

#include "core/ui/kit.h"

namespace zeb {

std::array<uint8_t, 17> palette_registers(const ColourTable& colours, int map) {
  std::array<uint8_t, 17> table{};
  if (map < 0 || map >= kColourMaps) map = 0;
  for (int i = 0; i < kColourEntries; ++i)
    table[static_cast<size_t>(i)] =
        static_cast<uint8_t>(colours.maps[static_cast<size_t>(map)][static_cast<size_t>(i)] & 0xFF);
  table[16] = 0;  // border
  return table;
}

void load_palette(ui::Kit& kit, const CoreState& core, int map) {
  // The text cursor is the kit's: it shows only in a focused entry field.
  if (!core.run.palette_programming) return;
  auto table = palette_registers(core.colours, map);
  std::array<int, 16> registers{};
  for (size_t i = 0; i < registers.size(); ++i) registers[i] = table[i];
  kit.load_palette(registers);
}

}  // namespace zeb
