#include "core/ui/terminal_backend.h"

#include "core/base/stop_signal.h"

#include <curses.h>
#include <langinfo.h>
#include <panel.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/ega_colours.h"
#include "core/ui/cp437.h"

// The panel library keeps a panel of its own for stdscr on each screen and
// never frees it, not even in delscreen(); the leak checker of sanitized
// builds would report it at every exit of a program that used the terminal.
#if defined(__SANITIZE_ADDRESS__)
#define ZEB_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEB_LEAK_CHECKED 1
#endif
#endif
#ifdef ZEB_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libpanelw\n"; }
// Said quietly: the note of used suppressions would land on the user's screen.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace zeb::ui {

int curses_colour_of_pc(int pc_colour) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[pc_colour & 7] + (pc_colour & 8);
}

namespace {

// The cube colour nearest an EGA colour. The cube's six levels are 0, 95,
// 135, 175, 215, 255: the EGA levels 0, 85, 170, 255 come nearest to steps
// 0, 1, 3, 5.
int cube_colour_of_rgb(uint32_t rgb) {
  auto step = [rgb](int shift) {
    const int v = static_cast<int>((rgb >> shift) & 0xFF);
    return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40;
  };
  return 16 + 36 * step(16) + 6 * step(8) + step(0);
}

constexpr int kBrownRegister = 20;

int distance2(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0}) {
    const int x = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    d += x * x;
  }
  return d;
}

// Colours closer than this (0..255 a channel) read as one: a bright xterm
// colour and its dark one (FFFF00 and CDCD00) are 71 apart, the PC's 147.
bool drawn_alike(uint32_t a, uint32_t b) { return distance2(a, b) < 100 * 100; }

}  // namespace

int xterm_colour_of_register(int reg) {
  reg &= 63;
  for (int pc = 0; pc < 16; ++pc) {
    if (kDefaultEgaPalette[static_cast<size_t>(pc)] == reg && reg != kBrownRegister) {
      return curses_colour_of_pc(pc);
    }
  }
  return cube_colour_of_rgb(ega_colour_rgb(reg));
}

uint32_t terminal_colour_rgb(int colour) {
  static constexpr uint32_t kSixteen[16] = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                                            0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                                            0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  if (colour < 0) colour = 0;
  if (colour < 16) return kSixteen[colour];
  if (colour < 232) {
    const int n = colour - 16;
    auto level = [](int step) { return static_cast<uint32_t>(step == 0 ? 0 : 55 + 40 * step); };
    return (level(n / 36) << 16) | (level(n / 6 % 6) << 8) | level(n % 6);
  }
  const uint32_t grey = static_cast<uint32_t>(8 + 10 * (std::min(colour, 255) - 232));
  return grey * 0x010101;
}

TerminalPair clash_free_pair(int fg, bool fg_bold, int bg, uint32_t wanted_fg, uint32_t wanted_bg,
                             int terminal_colours) {
  // Terminals draw a bold colour of the eight as its bright one.
  const uint32_t fg_rgb = terminal_colour_rgb(fg_bold && fg < 8 ? fg + 8 : fg);
  auto clashes = [&](int colour) { return drawn_alike(fg_rgb, terminal_colour_rgb(colour)); };
  if (drawn_alike(wanted_fg, wanted_bg) || !clashes(bg)) return {fg, bg};
  int best = bg;
  int best_distance = -1;
  auto consider = [&](int colour) {
    if (clashes(colour)) return;
    const int d = distance2(terminal_colour_rgb(colour), wanted_bg);
    if (best_distance < 0 || d < best_distance) {
      best = colour;
      best_distance = d;
    }
  };
  if (terminal_colours >= 256) consider(cube_colour_of_rgb(wanted_bg));
  for (int c = 0; c < 8; ++c) consider(c);
  return {fg, best};
}

int colour_pair_number(int fg, int bg, bool zero_based) {
  const int n = fg * 8 + bg;
  if (!zero_based) return n + 1;
  constexpr int kGreyOnBlack = 7 * 8;
  return n == kGreyOnBlack ? 0 : n == 0 ? kGreyOnBlack : n;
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
    {"kUP", kKeyUp},   {"kDN", kKeyDown},  {"kLFT", kKeyLeft}, {"kRIT", kKeyRight}, {"kHOM", kKeyHome},
    {"kEND", kKeyEnd}, {"kNXT", kKeyPgDn}, {"kPRV", kKeyPgUp}, {"kDC", kKeyDelete}, {"kIC", kKeyInsert},
};

struct AlternateKey {
  const char* sequence;
  int code;
};
constexpr AlternateKey kAlternateKeys[] = {
    {"\x1b[A", KEY_UP},
    {"\x1b[B", KEY_DOWN},
    {"\x1b[C", KEY_RIGHT},
    {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},
    {"\x1bOB", KEY_DOWN},
    {"\x1bOC", KEY_RIGHT},
    {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME},
    {"\x1b[F", KEY_END},
    {"\x1bOH", KEY_HOME},
    {"\x1bOF", KEY_END},
    {"\x1b[1~", KEY_HOME},
    {"\x1b[4~", KEY_END},
    {"\x1b[7~", KEY_HOME},
    {"\x1b[8~", KEY_END},
    {"\x1b[5~", KEY_PPAGE},
    {"\x1b[6~", KEY_NPAGE},
    {"\x1b[2~", KEY_IC},
    {"\x1b[3~", KEY_DC},
    {"\x1b[Z", KEY_BTAB},
    {"\x1bOP", KEY_F(1)},
    {"\x1bOQ", KEY_F(2)},
    {"\x1bOR", KEY_F(3)},
    {"\x1bOS", KEY_F(4)},
    {"\x1b[11~", KEY_F(1)},
    {"\x1b[12~", KEY_F(2)},
    {"\x1b[13~", KEY_F(3)},
    {"\x1b[14~", KEY_F(4)},
    {"\x1b[15~", KEY_F(5)},
    {"\x1b[17~", KEY_F(6)},
    {"\x1b[18~", KEY_F(7)},
    {"\x1b[19~", KEY_F(8)},
    {"\x1b[20~", KEY_F(9)},
    {"\x1b[21~", KEY_F(10)},
    {"\x1b[[A", KEY_F(1)},
    {"\x1b[[B", KEY_F(2)},
    {"\x1b[[C", KEY_F(3)},
    {"\x1b[[D", KEY_F(4)},
    {"\x1b[[E", KEY_F(5)},
    // Alt with F1..F10 as xterm sends them, for terminal descriptions
    // without them (screen): the graph display takes Alt-F2..Alt-F4.
    {"\x1b[1;3P", KEY_F(49)},
    {"\x1b[1;3Q", KEY_F(50)},
    {"\x1b[1;3R", KEY_F(51)},
    {"\x1b[1;3S", KEY_F(52)},
    {"\x1b[15;3~", KEY_F(53)},
    {"\x1b[17;3~", KEY_F(54)},
    {"\x1b[18;3~", KEY_F(55)},
    {"\x1b[19;3~", KEY_F(56)},
    {"\x1b[20;3~", KEY_F(57)},
    {"\x1b[21;3~", KEY_F(58)},
};

// One kit window on the terminal: its cells in an ncurses window inside a
// panel, so that the panel library works out what each window covers and
// ncurses sends only the cells that changed. While the terminal is too small
// the windows have no curses window (their places may not exist); they get
// one again when it is large enough.
struct Layer {
  WindowId id = nullptr;
  WindowPlace place;
  CellGrid cells;
  bool visible = true;
  WINDOW* win = nullptr;
  PANEL* panel = nullptr;
  bool painted = false;  // `win` shows `cells`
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
      // Eight foregrounds on eight backgrounds are 64 pairs, as many as an
      // 8-colour terminal has: pair 0 (the terminal's default colours,
      // white on black) is one of them. Sixteen foregrounds need 128.
      colours16_ = COLORS >= 16 && COLOR_PAIRS >= 128;
      colour_ = colours16_ || (COLORS >= 8 && COLOR_PAIRS >= 64);
      zero_based_pairs_ = COLOR_PAIRS < (colours16_ ? 129 : 65);
    }
    for (int pc = 0; pc < 16; ++pc) {
      registers_[static_cast<size_t>(pc)] = kDefaultEgaPalette[static_cast<size_t>(pc)];
      shown_[static_cast<size_t>(pc)] = colour_ && COLORS >= 256
                                            ? xterm_colour_of_register(registers_[static_cast<size_t>(pc)])
                                            : curses_colour_of_pc(pc);
    }
    init_pairs();
    // Cursor and function keys come in either keypad mode: keys typed
    // before the program switched the terminal over, and terminals that
    // ignore the switch, send the other form.
    for (const auto& [seq, code] : kAlternateKeys) define_key(seq, code);
    if (mouse) {
      mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON3_PRESSED | BUTTON3_CLICKED, nullptr);
      mouseinterval(0);
    }
    rebuild();
  }

  ~TerminalBackend() override { stop(); }

  bool is_terminal() const override { return true; }

  void open_window(WindowId id, const WindowPlace& place) override {
    if (stopped_) return;
    close_window(id);
    Layer layer;
    layer.id = id;
    layer.place = place;
    layer.cells = CellGrid(place.rows, place.cols, Cell{' ', 0x07});
    layers_.push_back(std::move(layer));
    if (!too_small()) make_curses_window(layers_.back());
    // The message about the terminal's size stays above every window.
    if (small_panel_) top_panel(small_panel_);
  }

  void close_window(WindowId id) override {
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
      if (it->id != id) continue;
      drop_curses_window(*it);
      layers_.erase(it);
      return;
    }
  }

  void draw_window(WindowId id, const CellGrid& cells, bool visible) override {
    Layer* layer = find(id);
    if (!layer) return;
    if (visible && !(cells == layer->cells)) {
      layer->cells = cells;
      layer->painted = false;
    }
    if (visible != layer->visible) {
      layer->visible = visible;
      if (layer->panel) visible ? show_panel(layer->panel) : hide_panel(layer->panel);
    }
    paint(*layer);
  }

  void present(const CellGrid&, const CursorState& cursor) override {
    cursor_ = cursor;
    update();
  }

  std::optional<Event> next_event(int timeout_ms) override {
    if (stopped_) return Event{EventKind::kNoInput};
    int failures = 0;
    while (true) {
      std::optional<RawKey> raw = std::exchange(left_over_, std::nullopt);
      if (!raw) raw = read_raw(timeout_ms);
      if (!raw) {
        // A stop signal broke the wait off: the kit ends the run.
        if (stop_signal() != 0) return std::nullopt;
        if (timeout_ms >= 0) return std::nullopt;
        // A waiting read that fails again and again has lost its input.
        if (++failures >= 3) return Event{EventKind::kNoInput};
        continue;
      }
      std::optional<Event> ev;
      if (raw->code && (raw->value == KEY_RESIZE || raw->value == KEY_MOUSE)) {
        ev = terminal_event(raw->value);
      } else {
        ev = decode_terminal_input(
            *raw, [this] { return read_raw(0); }, left_over_);
      }
      if (!ev) {
        if (timeout_ms >= 0) return std::nullopt;
        continue;
      }
      // Nothing shows while the terminal is too small, so nothing is typed
      // blind; only Esc still closes what is open (Ctrl-C ends the run).
      if (too_small() && !ev->is_key(kKeyEsc)) continue;
      return ev;
    }
  }

  void pause(int ms) override {
    if (ms > 0) napms(ms);
  }

  void report_resizes(bool on) override { report_resizes_ = on; }

  void set_monochrome(bool on) override {
    if (monochrome_ == on) return;
    monochrome_ = on;
    repaint_all();
  }

  // With 256 colours each PC colour is drawn in the terminal colour nearest
  // its register, and the terminal's own palette stays as it is; with fewer
  // the terminal's colours are redefined where it allows (and restored at
  // the end). Other terminals show the standard colours.
  void load_palette(const std::array<int, 16>& registers) override {
    if (stopped_ || !colour_) return;
    if (colours16_ && COLORS >= 256) {
      registers_ = registers;
      for (size_t i = 0; i < shown_.size(); ++i) shown_[i] = xterm_colour_of_register(registers[i]);
      init_pairs();
      repaint_all();
      return;
    }
    if (!can_change_color()) return;
    const int count = colours16_ ? 16 : 8;
    if (!saved_palette_) {
      for (int i = 0; i < count; ++i) {
        color_content(static_cast<short>(i), &saved_[i][0], &saved_[i][1], &saved_[i][2]);
      }
      saved_palette_ = true;
    }
    for (int i = 0; i < count; ++i) {
      int reg = registers[static_cast<size_t>(i)] & 63;
      auto level = [reg](int primary_bit, int secondary_bit) {
        int v = ((reg >> primary_bit) & 1) * 2 + ((reg >> secondary_bit) & 1);
        return static_cast<short>(v * 1000 / 3);
      };
      init_color(static_cast<short>(curses_colour_of_pc(i)), level(2, 5), level(1, 4), level(0, 3));
    }
    // The terminal now draws the PC's own colours: no pair needs moving.
    registers_ = registers;
    init_pairs();
    repaint_all();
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
    // Whatever ran meanwhile left its own picture on the terminal.
    clearok(curscr, TRUE);
    update();
  }

  void stop() override {
    if (stopped_) return;
    stopped_ = true;
    for (Layer& layer : layers_) drop_curses_window(layer);
    layers_.clear();
    drop_small_message();
    if (saved_palette_) {
      for (int i = 0; i < (colours16_ ? 16 : 8); ++i) {
        init_color(static_cast<short>(i), saved_[i][0], saved_[i][1], saved_[i][2]);
      }
    }
    curs_set(1);
    endwin();
    delscreen(screen_);
  }

 private:
  bool too_small() const { return LINES < kRows || COLS < kCols; }

  // A colour pair for each PC foreground and background, in the terminal
  // colours that show them now, kept apart where the terminal would draw
  // them alike (unless its colours were redefined to the PC's).
  void init_pairs() {
    if (!colour_) return;
    const int fgs = colours16_ ? 16 : 8;
    for (int fg = 0; fg < fgs; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        const size_t f = static_cast<size_t>(fg), b = static_cast<size_t>(bg);
        TerminalPair pair{shown_[f], shown_[b]};
        if (!saved_palette_) {
          // On eight colours one pair serves a dark foreground and, in
          // bold, its bright one: the bright text is kept readable.
          const size_t wanted_fg = colours16_ ? f : f + 8;
          pair = clash_free_pair(pair.fg, !colours16_, pair.bg, ega_colour_rgb(registers_[wanted_fg]),
                                 ega_colour_rgb(registers_[b]), COLORS);
        }
        const int number = colour_pair_number(fg, bg, zero_based_pairs_);
        if (number == 0) {
          assume_default_colors(pair.fg, pair.bg);
        } else {
          init_pair(static_cast<short>(number), static_cast<short>(pair.fg), static_cast<short>(pair.bg));
        }
      }
    }
  }

  Layer* find(WindowId id) {
    for (Layer& layer : layers_) {
      if (layer.id == id) return &layer;
    }
    return nullptr;
  }

  TerminalColours colours() const {
    return colours16_ ? TerminalColours::kSixteen
           : colour_  ? TerminalColours::kEight
                      : TerminalColours::kNone;
  }

  cchar_t curses_cell(Cell cell) const {
    TerminalLook look = terminal_look(cell.attr, colours(), monochrome_);
    attr_t attrs = 0;
    if (look.bold) attrs |= A_BOLD;
    if (look.blink) attrs |= A_BLINK;
    if (look.reverse) attrs |= A_REVERSE;
    if (look.underline) attrs |= A_UNDERLINE;
    if (look.invisible) attrs |= A_INVIS;
    short pair =
        look.coloured ? static_cast<short>(colour_pair_number(look.fg, look.bg, zero_based_pairs_)) : 0;
    wchar_t wch[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
    cchar_t cc;
    setcchar(&cc, wch, attrs, pair, nullptr);
    return cc;
  }

  // Writes whole rows without moving the window's cursor, so the last cell
  // of a window at the screen's lower right corner is no problem either.
  void paint_cells(WINDOW* win, const CellGrid& cells) const {
    std::vector<cchar_t> row(static_cast<size_t>(cells.cols()) + 1);
    for (int r = 0; r < cells.rows(); ++r) {
      for (int c = 0; c < cells.cols(); ++c) row[static_cast<size_t>(c)] = curses_cell(cells.at(r, c));
      mvwadd_wchnstr(win, r, 0, row.data(), cells.cols());
    }
  }

  void paint(Layer& layer) {
    if (!layer.win || layer.painted) return;
    paint_cells(layer.win, layer.cells);
    layer.painted = true;
  }

  void make_curses_window(Layer& layer) {
    const WindowPlace& p = layer.place;
    layer.win = newwin(p.rows, p.cols, p.top, p.left);
    if (!layer.win) return;
    layer.panel = new_panel(layer.win);
    if (!layer.panel) {
      delwin(layer.win);
      layer.win = nullptr;
      return;
    }
    if (!layer.visible) hide_panel(layer.panel);
    layer.painted = false;
    paint(layer);
  }

  void drop_curses_window(Layer& layer) {
    if (layer.panel) del_panel(layer.panel);
    if (layer.win) delwin(layer.win);
    layer.panel = nullptr;
    layer.win = nullptr;
    layer.painted = false;
  }

  void drop_small_message() {
    if (small_panel_) del_panel(small_panel_);
    if (small_win_) delwin(small_win_);
    small_panel_ = nullptr;
    small_win_ = nullptr;
  }

  // The screen after a change of the terminal's size (and at the start):
  // the windows again in stack order on the PC screen's 80 x 25 cells, or,
  // while the terminal is smaller, a message over all of it. Curses windows
  // are made anew because ncurses cuts down those the terminal shrank under.
  void rebuild() {
    for (Layer& layer : layers_) drop_curses_window(layer);
    drop_small_message();
    werase(stdscr);
    if (too_small()) {
      small_win_ = newwin(LINES, COLS, 0, 0);
      if (small_win_) small_panel_ = new_panel(small_win_);
      if (small_win_) {
        std::string need = "ZEB/2 needs a terminal of at least 80 x 25.";
        std::string now = "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
        mvwaddnstr(small_win_, 0, 0, need.c_str(), COLS);
        if (LINES > 1) mvwaddnstr(small_win_, 1, 0, now.c_str(), COLS);
        if (LINES > 2) mvwaddnstr(small_win_, 2, 0, "Make it larger to go on.", COLS);
      }
      return;
    }
    // The bottom of the stack: the PC screen's empty cells.
    paint_cells(stdscr, CellGrid(kRows, kCols, Cell{' ', 0x07}));
    for (Layer& layer : layers_) make_curses_window(layer);
  }

  void repaint_all() {
    if (stopped_) return;
    for (Layer& layer : layers_) {
      layer.painted = false;
      paint(layer);
    }
    if (!too_small()) paint_cells(stdscr, CellGrid(kRows, kCols, Cell{' ', 0x07}));
    update();
  }

  // Puts the panels on the terminal: ncurses works out what shows of each
  // window and sends what differs from the terminal's picture.
  void update() {
    if (stopped_ || suspended_) return;
    update_panels();
    if (cursor_.visible && !too_small()) {
      curs_set(1);
      setsyx(cursor_.row, cursor_.col);
    } else {
      curs_set(0);
    }
    doupdate();
  }

  // The next raw key within `timeout_ms` (< 0 waits), or none.
  std::optional<RawKey> read_raw(int timeout_ms) {
    timeout(timeout_ms < 0 ? -1 : timeout_ms);
    // Reading refreshes the window read from when it was written to since
    // its last refresh, over the panels: see that it is not.
    if (is_wintouched(stdscr)) update();
    wint_t ch = 0;
    int r = wget_wch(stdscr, &ch);
    if (r == ERR) return std::nullopt;
    return RawKey{r == KEY_CODE_YES, static_cast<int>(ch)};
  }

  // The terminal's own codes: a change of size, a mouse event.
  std::optional<Event> terminal_event(int code) {
    if (code == KEY_RESIZE) {
      rebuild();
      clearok(curscr, TRUE);
      update();
      if (report_resizes_ && !too_small()) return Event{EventKind::kResized};
      return std::nullopt;
    }
    MEVENT me;
    if (getmouse(&me) != OK) return std::nullopt;
    EventKind kind = EventKind::kMouseOther;
    if (me.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) kind = EventKind::kMouseLeft;
    if (me.bstate & (BUTTON3_PRESSED | BUTTON3_CLICKED)) kind = EventKind::kMouseRight;
    return Event::mouse(kind, me.y, me.x);
  }

  SCREEN* screen_;
  bool colour_ = false;
  bool colours16_ = false;
  bool zero_based_pairs_ = false;  // pair 0 is one of the screens' pairs
  bool monochrome_ = false;
  bool suspended_ = false;
  bool stopped_ = false;
  bool report_resizes_ = false;
  bool saved_palette_ = false;
  short saved_[16][3] = {};
  std::array<int, 16> shown_{};      // the terminal colour of each PC colour
  std::array<int, 16> registers_{};  // the palette register of each PC colour
  std::vector<Layer> layers_;        // bottom to top, as the kit's windows
  WINDOW* small_win_ = nullptr;
  PANEL* small_panel_ = nullptr;
  CursorState cursor_;
  std::optional<RawKey> left_over_;  // read after an Esc, not part of an Alt key
};

}  // namespace

std::optional<Event> decode_terminal_key(const RawKey& key) {
  if (!key.code) {
    const int ch = key.value;
    switch (ch) {
      case 10:
      case 13: return Event::key_press(kKeyEnter);
      case 8:
      case 127: return Event::key_press(kKeyBackspace);
      default: break;
    }
    if (ch >= 0 && ch < 128) return Event::key_press(ch);
    int b = unicode_to_cp437(static_cast<char32_t>(ch));
    if (b < 0) return std::nullopt;
    return Event::key_press(b);
  }
  const int code = key.value;
  switch (code) {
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
  // The function keys as ncurses numbers them after xterm: F1..F12 plain,
  // then Shift (13..24), Ctrl (25..36), Ctrl+Shift (37..48) and Alt (49..60).
  if (code >= KEY_F(1) && code <= KEY_F(60)) {
    const int n = code - KEY_F(1);
    const int f = n % 12;  // 0..11
    switch (n / 12) {
      case 0: return Event::key_press(f < 10 ? kKeyF1 + f : kKeyF11 + f - 10);
      case 1: return Event::key_press(f < 10 ? kKeyShiftF1 + f : 256 + 0x87 + f - 10);
      case 2: return Event::key_press(f < 10 ? kKeyCtrlF1 + f : 256 + 0x89 + f - 10);
      case 4: return Event::key_press(f < 10 ? kKeyAltF1 + f : 256 + 0x8B + f - 10);
      default: return std::nullopt;  // the PC has no Ctrl+Shift function keys
    }
  }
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

std::optional<Event> decode_terminal_input(const RawKey& first,
                                           const std::function<std::optional<RawKey>()>& waiting,
                                           std::optional<RawKey>& left_over) {
  if (first.code || first.value != kKeyEsc) return decode_terminal_key(first);
  // A terminal sends Alt with a key as Esc and the key at once; a key
  // pressed after a lone Esc is not yet waiting when the Esc is read.
  std::optional<RawKey> next = waiting();
  if (!next) return Event::key_press(kKeyEsc);
  if (!next->code && next->value >= 32 && next->value < 127) {
    if (int alt = alt_key_of_char(next->value)) return Event::key_press(alt);
    return Event::key_press(next->value, kModAlt);
  }
  if (next->code) {
    // Alt with a function key, where the terminal sends it as Esc and the key.
    std::optional<Event> key = decode_terminal_key(*next);
    if (key && key->modifiers == 0) {
      if (int alt = alt_key_of_extended(key->key)) return Event::key_press(alt);
    }
  }
  // Esc, then a key of its own (another Esc, Enter, an arrow): both count.
  left_over = next;
  return Event::key_press(kKeyEsc);
}

namespace {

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

std::unique_ptr<Backend> make_terminal_backend_on(const char* term, std::FILE* out, std::FILE* in,
                                                  bool mouse) {
  choose_locale();
  SCREEN* screen = newterm(term, out, in);
  if (!screen) return nullptr;
  return std::make_unique<TerminalBackend>(screen, mouse);
}

}  // namespace zeb::ui
