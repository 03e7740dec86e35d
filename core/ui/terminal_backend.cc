#include "core/ui/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ui/cp437.h"

namespace zeb::ui {

int curses_colour_of_pc(int pc_colour) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[pc_colour & 7] + (pc_colour & 8);
}

TerminalLook terminal_look(uint8_t a, TerminalColours colours, bool monochrome) {
  TerminalLook look;
  int fg = a & 15, bg = (a >> 4) & 7;
  look.blink = (a & 0x80) != 0;
  if (monochrome || colours == TerminalColours::kNone) {
    look.fg = 7;
    look.bg = 0;
    if ((a & 0x77) == 0) {
      look.invisible = true;
    } else if (bg != 0) {
      look.reverse = true;
    } else if ((fg & 7) == 1) {
      look.underline = true;
    }
    look.bold = (fg & 8) != 0;
    return look;
  }
  look.coloured = true;
  look.bg = bg;
  if (colours == TerminalColours::kSixteen) {
    look.fg = fg;
  } else {
    look.fg = fg & 7;
    look.bold = (fg & 8) != 0;
  }
  return look;
}

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

// Modifier word from the digit ncurses puts after the names of modified
// keys ("kUP5" is Ctrl+Up): 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Shift+Ctrl,
// 7 Alt+Ctrl, 8 all three.
int modifiers_of_digit(char d) {
  int n = d - '1';
  int m = 0;
  if (n & 1) m |= kModShift;
  if (n & 2) m |= kModAlt;
  if (n & 4) m |= kModCtrl;
  return m;
}

struct NamedKey {
  const char* prefix;
  int key;
};
constexpr NamedKey kModifiedKeys[] = {
    {"kUP", kKeyUp},     {"kDN", kKeyDown},   {"kLFT", kKeyLeft}, {"kRIT", kKeyRight},
    {"kHOM", kKeyHome},  {"kEND", kKeyEnd},   {"kNXT", kKeyPgDn}, {"kPRV", kKeyPgUp},
    {"kDC", kKeyDelete}, {"kIC", kKeyInsert},
};

struct AlternateKey {
  const char* sequence;
  int code;
};
constexpr AlternateKey kAlternateKeys[] = {
    {"\x1b[A", KEY_UP},      {"\x1b[B", KEY_DOWN},    {"\x1b[C", KEY_RIGHT},
    {"\x1b[D", KEY_LEFT},    {"\x1bOA", KEY_UP},      {"\x1bOB", KEY_DOWN},
    {"\x1bOC", KEY_RIGHT},   {"\x1bOD", KEY_LEFT},    {"\x1b[H", KEY_HOME},
    {"\x1b[F", KEY_END},     {"\x1bOH", KEY_HOME},    {"\x1bOF", KEY_END},
    {"\x1b[1~", KEY_HOME},   {"\x1b[4~", KEY_END},    {"\x1b[7~", KEY_HOME},
    {"\x1b[8~", KEY_END},    {"\x1b[5~", KEY_PPAGE},  {"\x1b[6~", KEY_NPAGE},
    {"\x1b[2~", KEY_IC},     {"\x1b[3~", KEY_DC},     {"\x1b[Z", KEY_BTAB},
    {"\x1bOP", KEY_F(1)},    {"\x1bOQ", KEY_F(2)},    {"\x1bOR", KEY_F(3)},
    {"\x1bOS", KEY_F(4)},    {"\x1b[11~", KEY_F(1)},  {"\x1b[12~", KEY_F(2)},
    {"\x1b[13~", KEY_F(3)},  {"\x1b[14~", KEY_F(4)},  {"\x1b[15~", KEY_F(5)},
    {"\x1b[17~", KEY_F(6)},  {"\x1b[18~", KEY_F(7)},  {"\x1b[19~", KEY_F(8)},
    {"\x1b[20~", KEY_F(9)},  {"\x1b[21~", KEY_F(10)}, {"\x1b[[A", KEY_F(1)},
    {"\x1b[[B", KEY_F(2)},   {"\x1b[[C", KEY_F(3)},   {"\x1b[[D", KEY_F(4)},
    {"\x1b[[E", KEY_F(5)},
};

class TerminalBackend : public Backend {
 public:
  TerminalBackend(SCREEN* screen, bool mouse) : screen_(screen) {
    set_term(screen_);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    // Esc acts at once. Over a slow link the bytes of a cursor key may come
    // apart and read as Esc; ESCDELAY in the environment (milliseconds)
    // then sets a wait, as ncurses reads it.
    if (!std::getenv("ESCDELAY")) set_escdelay(0);
    curs_set(0);
    if (has_colors() && start_color() == OK) {
      colours16_ = COLORS >= 16 && COLOR_PAIRS >= 129;
      colour_ = colours16_ || (COLORS >= 8 && COLOR_PAIRS >= 65);
    }
    if (colour_) {
      int fgs = colours16_ ? 16 : 8;
      for (int fg = 0; fg < fgs; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
          init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(curses_colour_of_pc(fg)),
                    static_cast<short>(curses_colour_of_pc(bg)));
        }
      }
    }
    // Cursor and function keys come in either keypad mode: keys typed
    // before the program switched the terminal over, and terminals that
    // ignore the switch, send the other form.
    for (const auto& [seq, code] : kAlternateKeys) define_key(seq, code);
    if (mouse) {
      mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON3_PRESSED | BUTTON3_CLICKED, nullptr);
      mouseinterval(0);
    }
  }

  ~TerminalBackend() override { stop(); }

  bool is_terminal() const override { return true; }

  void present(const CellGrid& screen, const CursorState& cursor) override {
    last_ = screen;
    cursor_ = cursor;
    draw();
  }

  std::optional<Event> next_event(int timeout_ms) override {
    if (stopped_) return Event{EventKind::kNoInput};
    int failures = 0;
    while (true) {
      timeout(timeout_ms < 0 ? -1 : timeout_ms);
      wint_t ch = 0;
      int r = wget_wch(stdscr, &ch);
      if (r == ERR) {
        if (timeout_ms >= 0) return std::nullopt;
        // A waiting read that fails again and again has lost its input.
        if (++failures >= 3) return Event{EventKind::kNoInput};
        continue;
      }
      std::optional<Event> ev = r == KEY_CODE_YES ? special(static_cast<int>(ch)) : plain(ch);
      if (!ev) {
        if (timeout_ms >= 0) return std::nullopt;
        continue;
      }
      // Nothing shows while the terminal is too small, so nothing is typed blind.
      if (too_small()) continue;
      return ev;
    }
  }

  void pause(int ms) override {
    if (ms > 0) napms(ms);
  }

  void set_monochrome(bool on) override {
    monochrome_ = on;
    draw();
  }

  void load_palette(const std::array<int, 16>& registers) override {
    if (!colours16_ || !can_change_color()) return;
    if (!saved_palette_) {
      for (int i = 0; i < 16; ++i) {
        color_content(static_cast<short>(i), &saved_[i][0], &saved_[i][1], &saved_[i][2]);
      }
      saved_palette_ = true;
    }
    for (int i = 0; i < 16; ++i) {
      int reg = registers[static_cast<size_t>(i)] & 63;
      auto level = [reg](int primary_bit, int secondary_bit) {
        int v = ((reg >> primary_bit) & 1) * 2 + ((reg >> secondary_bit) & 1);
        return static_cast<short>(v * 1000 / 3);
      };
      init_color(static_cast<short>(curses_colour_of_pc(i)), level(2, 5), level(1, 4), level(0, 3));
    }
    draw();
  }

  void suspend() override {
    if (stopped_ || suspended_) return;
    def_prog_mode();
    endwin();
    suspended_ = true;
  }

  void resume() override {
    if (stopped_ || !suspended_) return;
    reset_prog_mode();
    suspended_ = false;
    clearok(stdscr, TRUE);
    draw();
  }

  void stop() override {
    if (stopped_) return;
    stopped_ = true;
    if (saved_palette_) {
      for (int i = 0; i < 16; ++i) {
        init_color(static_cast<short>(i), saved_[i][0], saved_[i][1], saved_[i][2]);
      }
    }
    curs_set(1);
    endwin();
    delscreen(screen_);
  }

 private:
  bool too_small() const { return LINES < kRows || COLS < kCols; }

  void draw() {
    if (stopped_ || suspended_) return;
    if (too_small()) {
      erase();
      std::string need = "ZEB/2 needs a terminal of at least 80 x 25.";
      std::string now = "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
      mvaddnstr(0, 0, need.c_str(), COLS);
      if (LINES > 1) mvaddnstr(1, 0, now.c_str(), COLS);
      if (LINES > 2) mvaddnstr(2, 0, "Make it larger to go on.", COLS);
      curs_set(0);
      refresh();
      return;
    }
    for (int r = 0; r < kRows && r < last_.rows(); ++r) {
      for (int c = 0; c < kCols && c < last_.cols(); ++c) {
        Cell cell = last_.at(r, c);
        attr_t attrs = 0;
        short pair = 0;
        attributes_of(cell.attr, attrs, pair);
        wchar_t wch[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
        cchar_t cc;
        setcchar(&cc, wch, attrs, pair, nullptr);
        mvadd_wch(r, c, &cc);
      }
    }
    if (cursor_.visible) {
      curs_set(1);
      move(cursor_.row, cursor_.col);
    } else {
      curs_set(0);
    }
    refresh();
  }

  void attributes_of(uint8_t a, attr_t& attrs, short& pair) const {
    TerminalColours mode = colours16_ ? TerminalColours::kSixteen
                           : colour_  ? TerminalColours::kEight
                                      : TerminalColours::kNone;
    TerminalLook look = terminal_look(a, mode, monochrome_);
    attrs = 0;
    if (look.bold) attrs |= A_BOLD;
    if (look.blink) attrs |= A_BLINK;
    if (look.reverse) attrs |= A_REVERSE;
    if (look.underline) attrs |= A_UNDERLINE;
    if (look.invisible) attrs |= A_INVIS;
    pair = look.coloured ? static_cast<short>(1 + look.fg * 8 + look.bg) : 0;
  }

  std::optional<Event> plain(wint_t ch) {
    switch (ch) {
      case 10: case 13: return Event::key_press(kKeyEnter);
      case 8: case 127: return Event::key_press(kKeyBackspace);
      default: break;
    }
    if (ch < 128) return Event::key_press(static_cast<int>(ch));
    int b = unicode_to_cp437(static_cast<char32_t>(ch));
    if (b < 0) return std::nullopt;
    return Event::key_press(b);
  }

  std::optional<Event> special(int code) {
    switch (code) {
      case KEY_RESIZE:
        clearok(stdscr, TRUE);
        draw();
        return std::nullopt;
      case KEY_MOUSE: {
        MEVENT me;
        if (getmouse(&me) != OK) return std::nullopt;
        EventKind kind = EventKind::kMouseOther;
        if (me.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) kind = EventKind::kMouseLeft;
        if (me.bstate & (BUTTON3_PRESSED | BUTTON3_CLICKED)) kind = EventKind::kMouseRight;
        return Event::mouse(kind, me.y, me.x);
      }
      case KEY_UP: return Event::key_press(kKeyUp);
      case KEY_DOWN: return Event::key_press(kKeyDown);
      case KEY_LEFT: return Event::key_press(kKeyLeft);
      case KEY_RIGHT: return Event::key_press(kKeyRight);
      case KEY_PPAGE: return Event::key_press(kKeyPgUp);
      case KEY_NPAGE: return Event::key_press(kKeyPgDn);
      case KEY_HOME: return Event::key_press(kKeyHome);
      case KEY_END: return Event::key_press(kKeyEnd);
      case KEY_IC: return Event::key_press(kKeyInsert);
      case KEY_DC: return Event::key_press(kKeyDelete);
      case KEY_BTAB: return Event::key_press(kKeyShiftTab);
      case KEY_ENTER: return Event::key_press(kKeyEnter);
      case KEY_BACKSPACE: return Event::key_press(kKeyBackspace);
      case KEY_SR: return Event::key_press(kKeyUp, kModShift);
      case KEY_SF: return Event::key_press(kKeyDown, kModShift);
      case KEY_SLEFT: return Event::key_press(kKeyLeft, kModShift);
      case KEY_SRIGHT: return Event::key_press(kKeyRight, kModShift);
      case KEY_SHOME: return Event::key_press(kKeyHome, kModShift);
      case KEY_SEND: return Event::key_press(kKeyEnd, kModShift);
      default: break;
    }
    if (code >= KEY_F(1) && code <= KEY_F(10)) return Event::key_press(kKeyF1 + code - KEY_F(1));
    if (code == KEY_F(11)) return Event::key_press(256 + 0x85);
    if (code == KEY_F(12)) return Event::key_press(256 + 0x86);
    // Shift+F1..F10 arrive as F13..F22: PC codes 256 + 84.. .
    if (code >= KEY_F(13) && code <= KEY_F(22)) return Event::key_press(256 + 84 + code - KEY_F(13));
    if (const char* name = keyname(code)) {
      size_t len = std::strlen(name);
      for (const NamedKey& k : kModifiedKeys) {
        size_t plen = std::strlen(k.prefix);
        if (len == plen + 1 && std::strncmp(name, k.prefix, plen) == 0 && name[plen] >= '2' &&
            name[plen] <= '8') {
          return Event::key_press(k.key, modifiers_of_digit(name[plen]));
        }
      }
    }
    return std::nullopt;
  }

  SCREEN* screen_;
  bool colour_ = false;
  bool colours16_ = false;
  bool monochrome_ = false;
  bool suspended_ = false;
  bool stopped_ = false;
  bool saved_palette_ = false;
  short saved_[16][3] = {};
  CellGrid last_{kRows, kCols};
  CursorState cursor_;
};

// Wide characters need a UTF-8 locale; without one in the environment the
// C one with UTF-8 still draws the frames.
void choose_locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(bool mouse) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::strcmp(term, "dumb") == 0) return nullptr;
  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return nullptr;
  // Only cursor addressing makes a screen.
  bool usable = tigetstr("cup") != nullptr && tigetstr("cup") != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!usable) return nullptr;
  choose_locale();
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) return nullptr;
  return std::make_unique<TerminalBackend>(screen, mouse);
}

}  // namespace zeb::ui
