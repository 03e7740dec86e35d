/*
 * Turns a colour map into palette register values and hands them to the screen kit, and works out
 * the RGB colour a register value stands for. A map number out of range falls back to map 0.
 */
#include "core/palette.h"

namespace zeb {

std::array<uint8_t, 17> palette_registers(const ColourTable& colours, int map) {
  std::array<uint8_t, 17> table{};
  if (map < 0 || map >= kColourMaps) map = 0;
  for (int i = 0; i < kColourEntries; ++i)
    table[static_cast<size_t>(i)] = static_cast<uint8_t>(colours.maps[static_cast<size_t>(map)][static_cast<size_t>(i)] & 0xFF);
  table[16] = 0;  // border
  return table;
}

Rgb ega_register_colour(int value) {
  auto channel = [value](int primary_bit, int secondary_bit) {
    // The primary bit weighs 2 and the secondary 1, giving 0, 85, 170 or 255. Value 20 has bits 2
    // and 4 set: red 170, green 85, blue 0.
    int level = ((value >> primary_bit) & 1) * 2 + ((value >> secondary_bit) & 1);
    return static_cast<uint8_t>(level * 85);
  };
  return Rgb{channel(2, 5), channel(1, 4), channel(0, 3)};
}

}  // namespace zeb

#include "core/ui/kit.h"

namespace zeb {

void load_palette(ui::Kit& kit, const CoreState& core, int map) {
  // The text cursor is the kit's: it shows only in a focused entry field.
  if (!core.run.palette_programming) return;
  auto table = palette_registers(core.colours, map);
  std::array<int, 16> registers{};
  for (size_t i = 0; i < registers.size(); ++i) registers[i] = table[i];
  kit.load_palette(registers);
}

}  // namespace zeb
