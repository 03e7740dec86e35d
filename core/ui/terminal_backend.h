// The terminal backend over ncursesw: the 80 x 25 screen at the top left of
// the terminal, each kit window in a panel of its own (ncurses works out the
// overlaps and sends only what changed), code page 437 shown as Unicode, PC
// attributes as terminal colours, keys as PC key codes, the mouse's buttons.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "core/ui/backend.h"

namespace zeb::ui {

// The backend on the process's terminal, or none when standard input or
// output is not a terminal or TERM names no usable one.
std::unique_ptr<Backend> make_terminal_backend(bool mouse);
// The backend writing to `out` and reading from `in` for the terminal that
// the terminal database names `term` (tests watch what a terminal gets);
// none when the database has no such terminal.
std::unique_ptr<Backend> make_terminal_backend_on(const char* term, std::FILE* out, std::FILE* in,
                                                  bool mouse);

// One key as ncurses reads it: a key code (KEY_UP, KEY_F(50), ...) or a
// character (Unicode).
struct RawKey {
  bool code = false;
  int value = 0;
};

// The PC key event of a key the terminal sent: characters as themselves (in
// code page 437), ncurses' key codes as 256 + the PC scan code (Shift, Ctrl
// and Alt with F1..F12 included); none for a key the PC has no code for.
// The terminal's own codes (size change, mouse) are not keys.
std::optional<Event> decode_terminal_key(const RawKey& key);

// Decodes the keys from `first` on: an Esc that another key follows at once
// (`waiting` gives the key already waiting, none when the Esc came alone) is
// Alt with that key: Alt with a letter, digit or punctuation key as the PC
// codes it (Alt-X 256 + 0x2D), other printable characters with the Alt
// modifier, and Alt with F1..F12 for terminals that send it so. Only a lone
// Esc is Esc. A key waiting that does not make an Alt key is handed back
// through `left_over`, to be the next key read.
std::optional<Event> decode_terminal_input(const RawKey& first,
                                           const std::function<std::optional<RawKey>()>& waiting,
                                           std::optional<RawKey>& left_over);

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
// adapter starts with, else the nearest colour of the 6 x 6 x 6 cube. Brown
// is the exception: terminals draw their colour 3 yellow, so it takes the
// cube's brown.
int xterm_colour_of_register(int reg);

// How terminals draw colour 0..255 when nobody changed them (xterm's
// sixteen, then the 6 x 6 x 6 cube and the grey ramp), as 0xRRGGBB.
uint32_t terminal_colour_rgb(int colour);

// The terminal colours of one colour pair.
struct TerminalPair {
  int fg = 7;
  int bg = 0;
  bool operator==(const TerminalPair&) const = default;
};
// The pair that shows a PC foreground on a PC background, given the
// terminal colour each lands on (`fg`, `bg`; `fg_bold` when the foreground
// is bright through bold on an 8-colour terminal) and the colours the PC
// shows (`wanted_fg`, `wanted_bg`, 0xRRGGBB). Where the PC keeps the two
// apart but the terminal draws them alike (bright yellow on the colour 3
// that brown lands on, any bright colour on its own dark one), the
// background moves to the terminal colour nearest the PC's that keeps them
// apart: one of the eight, or with 256 colours the nearest cube colour.
TerminalPair clash_free_pair(int fg, bool fg_bold, int bg, uint32_t wanted_fg, uint32_t wanted_bg,
                             int terminal_colours);

// The colour pair number of a PC foreground (0..15) and background (0..7).
// With a spare pair (`zero_based` false) pair 0 stays unused and the pairs
// count from 1; a terminal with only 64 pairs (8 colours) or 128 (16) uses
// them all, with pair 0, whose colours are the terminal's defaults (white on
// black as the screens assume), for light grey on black, and grey's own
// number for black on black.
int colour_pair_number(int fg, int bg, bool zero_based);

}  // namespace zeb::ui
