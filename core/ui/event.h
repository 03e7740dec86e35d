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

// Modifier word bits. Only modifiers that the key code does not already
// carry are reported: Shift-Tab is 271 with modifier word 0, "+" typed with
// Shift is 43 with modifier word 0, Shift+Up is Up with kModShift.
inline constexpr int kModShift = 0x01;
inline constexpr int kModCtrl = 0x04;
inline constexpr int kModAlt = 0x08;

enum class EventKind {
  kKey,          // key code in `key`, modifier word in `modifiers`
  kMouseLeft,    // left button pressed at screen `row`, `col`
  kMouseRight,   // right button pressed
  kMouseOther,   // movement, release, wheel, middle button
  kNoInput,      // the backend has no more input and never will (no terminal)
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
  kAccept,
  kEnd,
};

}  // namespace zeb::ui
