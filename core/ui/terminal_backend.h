// The terminal backend over ncursesw: the 80 x 25 screen at the top left of
// the terminal, each kit window in a panel of its own (ncurses works out the
// overlaps and sends only what changed), code page 437 shown as Unicode, PC
// attributes as terminal colours, keys as PC key codes, the mouse's buttons.
#pragma once

#include <cstdint>
#include <memory>

#include "core/ui/backend.h"

namespace zeb::ui {

// The backend on the process's terminal, or none when standard input or
// output is not a terminal or TERM names no usable one.
std::unique_ptr<Backend> make_terminal_backend(bool mouse);

// How the terminal shows a PC text attribute.
enum class TerminalColours { kSixteen, kEight, kNone };
struct TerminalLook {
  bool coloured = false;  // drawn with the colour pair of fg and bg
  int fg = 7;             // PC colour numbers: 0..15 with sixteen colours, else 0..7
  int bg = 0;             // 0..7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool invisible = false;
  bool operator==(const TerminalLook&) const = default;
};
// Sixteen colours show bright foregrounds as colours 8..15, eight colours as
// bold; without colours, or in monochrome, the attributes look as on a
// monochrome adapter: 0 hidden, a background reversed, blue underlined,
// bright bold.
TerminalLook terminal_look(uint8_t attr, TerminalColours colours, bool monochrome);

// The curses colour (0..15) for a PC colour number (0..15): the PC orders
// blue before red, curses red before blue.
int curses_colour_of_pc(int pc_colour);

// The terminal colour of a 256-colour terminal that shows an EGA palette
// register value: the terminal's own colour for one of the sixteen the
// adapter starts with, else the nearest colour of the 6 x 6 x 6 cube.
int xterm_colour_of_register(int reg);

}  // namespace zeb::ui
