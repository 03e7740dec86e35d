// Input events of the text-window kit and the window messages that the key
// hook and controls post. Key codes follow the PC keyboard: characters are
// their own codes, extended keys are 256 + scan code.
#pragma once

#include <cstdint>

namespace zeb::ui {

inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEsc = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyShiftTab = 271;
inline constexpr int kKeyF1 = 315;
inline constexpr int kKeyF2 = 316;
inline constexpr int kKeyF3 = 317;
inline constexpr int kKeyF4 = 318;
inline constexpr int kKeyF5 = 319;
inline constexpr int kKeyF6 = 320;
inline constexpr int kKeyF7 = 321;
inline constexpr int kKeyF8 = 322;
inline constexpr int kKeyF9 = 323;
inline constexpr int kKeyF10 = 324;
inline constexpr int kKeyHome = 327;
inline constexpr int kKeyUp = 328;
inline constexpr int kKeyPgUp = 329;
inline constexpr int kKeyLeft = 331;
inline constexpr int kKeyRight = 333;
inline constexpr int kKeyEnd = 335;
inline constexpr int kKeyDown = 336;
inline constexpr int kKeyPgDn = 337;
inline constexpr int kKeyInsert = 338;
inline constexpr int kKeyDelete = 339;
inline constexpr int kKeyShiftF1 = 256 + 0x54;  // .. Shift-F10 256 + 0x5D
inline constexpr int kKeyCtrlF1 = 256 + 0x5E;   // .. Ctrl-F10 256 + 0x67
inline constexpr int kKeyAltF1 = 256 + 0x68;    // .. Alt-F10 256 + 0x71
inline constexpr int kKeyAltF2 = kKeyAltF1 + 1;
inline constexpr int kKeyAltF3 = kKeyAltF1 + 2;
inline constexpr int kKeyAltF4 = kKeyAltF1 + 3;
inline constexpr int kKeyF11 = 256 + 0x85;
inline constexpr int kKeyF12 = 256 + 0x86;

// The PC's code for Alt with a character: 256 + the key's scan code for
// letters (either case), digits and the punctuation keys that have one
// (Alt-X is 256 + 0x2D); 0 for characters without one.
constexpr int alt_key_of_char(int ch) {
  if (ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr int kRowScan[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; kRows[r][i] != 0; ++i) {
      if (kRows[r][i] == ch) return 256 + kRowScan[r] + i;
    }
  }
  if (ch >= '1' && ch <= '9') return 256 + 0x78 + (ch - '1');
  switch (ch) {
    case '0': return 256 + 0x81;
    case '-': return 256 + 0x82;
    case '=': return 256 + 0x83;
    case '[': return 256 + 0x1A;
    case ']': return 256 + 0x1B;
    case ';': return 256 + 0x27;
    case '\'': return 256 + 0x28;
    case '`': return 256 + 0x29;
    case '\\': return 256 + 0x2B;
    case ',': return 256 + 0x33;
    case '.': return 256 + 0x34;
    case '/': return 256 + 0x35;
    default: return 0;
  }
}

// The PC's code for Alt with an extended key that has one (F1..F12); 0 else.
constexpr int alt_key_of_extended(int key) {
  if (key >= kKeyF1 && key <= kKeyF10) return kKeyAltF1 + key - kKeyF1;
  if (key == kKeyF11 || key == kKeyF12) return 256 + 0x8B + key - kKeyF11;
  return 0;
}

// Modifier word bits. Only modifiers that the key code does not already
// carry are reported: Shift-Tab is 271 with modifier word 0, "+" typed with
// Shift is 43 with modifier word 0, Shift+Up is Up with kModShift.
inline constexpr int kModShift = 0x01;
inline constexpr int kModCtrl = 0x04;
inline constexpr int kModAlt = 0x08;

enum class EventKind {
  kKey,         // key code in `key`, modifier word in `modifiers`
  kMouseLeft,   // left button pressed at screen `row`, `col`
  kMouseRight,  // right button pressed
  kMouseOther,  // movement, release, wheel, middle button
  kNoInput,     // the backend has no more input and never will (no terminal)
  kResized,     // the terminal changed size and the screen fits (when asked for)
};

struct Event {
  EventKind kind = EventKind::kKey;
  int key = 0;
  int modifiers = 0;
  int row = 0;  // screen position of a mouse event
  int col = 0;

  static Event key_press(int code, int mods = 0) { return {EventKind::kKey, code, mods, 0, 0}; }
  static Event mouse(EventKind kind, int r, int c) { return {kind, 0, 0, r, c}; }
  bool is_key(int code) const { return kind == EventKind::kKey && key == code && modifiers == 0; }
};

// Messages posted to a window. A window with a scroll area scrolls it; any
// other window hands the movement messages to its focused control (list or
// slider). Accept makes every control commit its value; End ends the
// window's event loop.
enum class WindowMessage {
  kLineUp,
  kLineDown,
  kColumnLeft,
  kColumnRight,
  kPageUp,
  kPageDown,
  kTop,     // the scroll area's first rows
  kBottom,  // its last rows
  kAccept,
  kEnd,
};

}  // namespace zeb::ui
