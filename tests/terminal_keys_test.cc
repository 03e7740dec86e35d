// The terminal backend's key decoding: what ncurses reads (characters and
// key codes) becomes PC key codes, and an Esc that comes with another key is
// Alt with that key.
#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/terminal_backend.h"

namespace zeb::ui {
namespace {

// The flag tells a character from an ncurses key code, as the numbers overlap: KEY_F(2) is 266,
// which is also a character in Unicode.
RawKey ch(int c) { return {false, c}; }
RawKey code(int c) { return {true, c}; }

// Decodes `raw` as the backend reads it: each key, then what came with it.
std::vector<Event> decode_all(std::deque<RawKey> raw) {
  std::vector<Event> events;
  std::optional<RawKey> left_over;
  // Stands in for the backend's wait for a following key: it takes the next one from the queue,
  // and an empty queue means that nothing followed.
  auto waiting = [&raw]() -> std::optional<RawKey> {
    if (raw.empty()) return std::nullopt;
    RawKey k = raw.front();
    raw.pop_front();
    return k;
  };
  while (left_over || !raw.empty()) {
    // A key handed back goes before the queue, which keeps the order: for Esc, Up the decoder
    // takes both, gives Esc and leaves Up for the next round. With none handed back the queue is
    // not empty here, so the dereference holds.
    RawKey first = left_over ? *left_over : *waiting();
    // Cleared before decoding, or a key handed back once would be decoded again without end.
    left_over.reset();
    if (std::optional<Event> e = decode_terminal_input(first, waiting, left_over)) events.push_back(*e);
  }
  return events;
}

Event key(int k, int mods = 0) { return Event::key_press(k, mods); }

bool same(const std::vector<Event>& a, const std::vector<Event>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Positions and whatever else an event carries are not compared, so this suits key events.
    if (a[i].kind != b[i].kind || a[i].key != b[i].key || a[i].modifiers != b[i].modifiers) return false;
  }
  return true;
}

std::string shown(const std::vector<Event>& events) {
  std::string s;
  // Gives key and modifiers as numbers, so a plain 'a' reads 97/0.
  for (const Event& e : events) s += std::to_string(e.key) + "/" + std::to_string(e.modifiers) + " ";
  return s;
}

TEST(TerminalKeys, EscWithAKeyIsAltOnlyALoneEscIsEsc) {
  // The PC codes for Alt with a letter or digit are 256 plus a scan code: Alt-x is 256 + 0x2D, or
  // 301, whatever the letter's case.
  struct Case {
    const char* name;
    std::deque<RawKey> raw;
    std::vector<Event> events;
  } cases[] = {
      {"lone Esc", {ch(27)}, {key(kKeyEsc)}},
      {"Alt-x as the PC codes it", {ch(27), ch('x')}, {key(256 + 0x2D)}},
      {"Alt-X (Shift too) the same", {ch(27), ch('X')}, {key(256 + 0x2D)}},
      {"Alt-q, Alt-a, Alt-m: the first keys of the rows",
       {ch(27), ch('q'), ch(27), ch('a'), ch(27), ch('m')},
       {key(256 + 0x10), key(256 + 0x1E), key(256 + 0x32)}},
      {"Alt-1, Alt-0, Alt-=",
       {ch(27), ch('1'), ch(27), ch('0'), ch(27), ch('=')},
       {key(256 + 0x78), key(256 + 0x81), key(256 + 0x83)}},
      {"Alt with a character the PC has no code for", {ch(27), ch('!')}, {key('!', kModAlt)}},
      {"Alt-F2 as xterm and tmux send it", {code(KEY_F(50))}, {key(kKeyAltF2)}},
      {"Alt-F3 and Alt-F4", {code(KEY_F(51)), code(KEY_F(52))}, {key(kKeyAltF3), key(kKeyAltF4)}},
      {"Alt-F2 as Esc and F2 (rxvt)", {ch(27), code(KEY_F(2))}, {key(kKeyAltF2)}},
      {"Esc, Esc: two of them", {ch(27), ch(27)}, {key(kKeyEsc), key(kKeyEsc)}},
      {"Esc, then Enter", {ch(27), ch(13)}, {key(kKeyEsc), key(kKeyEnter)}},
      {"Esc, then Up", {ch(27), code(KEY_UP)}, {key(kKeyEsc), key(kKeyUp)}},
      {"Esc, then Shift-Tab", {ch(27), code(KEY_BTAB)}, {key(kKeyEsc), key(kKeyShiftTab)}},
      {"Esc between letters", {ch('a'), ch(27), ch('b'), ch('c')}, {key('a'), key(256 + 0x30), key('c')}},
      {"Esc last", {ch('a'), ch(27)}, {key('a'), key(kKeyEsc)}},
      {"Esc, then a character outside ASCII", {ch(27), ch(0xE9)}, {key(kKeyEsc), key(0x82)}},
  };
  for (const Case& c : cases) {
    const std::vector<Event> got = decode_all(c.raw);
    EXPECT_TRUE(same(got, c.events)) << c.name << ": " << shown(got);
  }
}

TEST(TerminalKeys, FunctionKeysWithShiftCtrlAndAltAsOnThePc) {
  // The numbers run in banks of twelve: plain, Shift, Ctrl, Ctrl+Shift, Alt. KEY_F(58) is 48 + 10,
  // Alt-F10, and KEY_F(40) is 36 + 4, Ctrl+Shift-F4.
  struct Case {
    int ncurses;
    int pc;
  } cases[] = {
      {KEY_F(1), kKeyF1},      {KEY_F(5), kKeyF5},       {KEY_F(10), kKeyF10},    {KEY_F(11), 256 + 0x85},
      {KEY_F(12), 256 + 0x86}, {KEY_F(13), kKeyShiftF1}, {KEY_F(22), 256 + 0x5D}, {KEY_F(24), 256 + 0x88},
      {KEY_F(25), kKeyCtrlF1}, {KEY_F(36), 256 + 0x8A},  {KEY_F(49), kKeyAltF1},  {KEY_F(58), 256 + 0x71},
      {KEY_F(60), 256 + 0x8C},
  };
  for (const Case& c : cases) {
    std::optional<Event> e = decode_terminal_key(code(c.ncurses));
    // An empty result must end the test here, as the next line looks inside it.
    ASSERT_TRUE(e) << c.ncurses;
    EXPECT_TRUE(e->is_key(c.pc)) << c.ncurses - KEY_F(0) << ": " << e->key;
  }
  // Ctrl+Shift with a function key has no PC code.
  EXPECT_FALSE(decode_terminal_key(code(KEY_F(40))));
  // Characters: line ends are Enter, both erase codes Backspace, others as
  // they are; Unicode in code page 437, or nothing outside it.
  EXPECT_TRUE(decode_terminal_key(ch(10))->is_key(kKeyEnter));
  EXPECT_TRUE(decode_terminal_key(ch(127))->is_key(kKeyBackspace));
  // U+2591 is the light shade, byte 176 in code page 437; the character after it has no byte
  // there, so its key gives no event.
  EXPECT_TRUE(decode_terminal_key(ch(0x2591))->is_key(0xB0));
  EXPECT_FALSE(decode_terminal_key(ch(0x4E2D)));
}

}  // namespace
}  // namespace zeb::ui
