// The terminal backend over ncursesw: the 80 x 25 screen at the top left of
// the terminal, code page 437 shown as Unicode, PC attributes as terminal
// colours, keys as PC key codes, the mouse's buttons.
#pragma once

#include <memory>

#include "core/ui/backend.h"

namespace zeb::ui {

// The backend on the process's terminal, or none when standard input or
// output is not a terminal or TERM names no usable one.
std::unique_ptr<Backend> make_terminal_backend(bool mouse);

// The curses colour (0..15) for a PC colour number (0..15): the PC orders
// blue before red, curses red before blue.
int curses_colour_of_pc(int pc_colour);

}  // namespace zeb::ui
