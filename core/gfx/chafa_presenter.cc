// Presents frames on the terminal through libchafa: at full resolution by
// sixel or kitty graphics where the terminal has them, else as Unicode block
// and line symbols in the 16 colours every terminal knows. Keys are read by
// the text screens' keyboard as usual; the text screens are drawn again
// when graphics mode ends. libchafa (and glib with it) is loaded with the
// first frame.
#include <chafa.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/gfx/graphics.h"
#include "core/gfx/loaded_library.h"

extern char** environ;

namespace zeb::gfx {
namespace {

// clang-format off
#define ZEB_CHAFA_FUNCTIONS(X)             \
  X(chafa_calc_canvas_geometry)            \
  X(chafa_canvas_config_new)               \
  X(chafa_canvas_config_set_canvas_mode)   \
  X(chafa_canvas_config_set_cell_geometry) \
  X(chafa_canvas_config_set_dither_mode)   \
  X(chafa_canvas_config_set_geometry)      \
  X(chafa_canvas_config_set_pixel_mode)    \
  X(chafa_canvas_config_set_symbol_map)    \
  X(chafa_canvas_config_set_work_factor)   \
  X(chafa_canvas_config_unref)             \
  X(chafa_canvas_draw_all_pixels)          \
  X(chafa_canvas_new)                      \
  X(chafa_canvas_print)                    \
  X(chafa_canvas_unref)                    \
  X(chafa_symbol_map_add_by_tags)          \
  X(chafa_symbol_map_new)                  \
  X(chafa_symbol_map_unref)                \
  X(chafa_term_db_detect)                  \
  X(chafa_term_db_get_default)             \
  X(chafa_term_db_get_fallback_info)       \
  X(chafa_term_info_have_seq)
// clang-format on

// The libchafa functions used here, and glib's g_string_free (found
// through libchafa, which depends on glib).
struct ChafaFunctions {
  ZEB_CHAFA_FUNCTIONS(ZEB_LIBRARY_FUNCTION)
  decltype(&::g_string_free) string_free = nullptr;
};

// libchafa, loaded on the first call; nothing when it cannot be loaded.
const ChafaFunctions* load_chafa() {
  return load_functions<ChafaFunctions>({"libchafa.so.0", "libchafa.so"},
                                        [](LoadedLibrary& library, ChafaFunctions& table) {
                                          ZEB_CHAFA_FUNCTIONS(ZEB_BIND_LIBRARY_FUNCTION)
                                          library.bind(table.string_free, "g_string_free");
                                        });
}
// Only reached once load_chafa() has succeeded.
const ChafaFunctions& chafa() { return *load_chafa(); }

// Cell size assumed when the terminal does not tell its pixel size.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

void write_stdout(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

struct TermSize {
  int columns = 80, rows = 25, cell_width = kDefaultCellWidth, cell_height = kDefaultCellHeight;
};

// The terminal's answer, asked for once a run with the first graph.
std::optional<TerminalAnswer>& asked_answer() {
  static std::optional<TerminalAnswer> answer;
  return answer;
}

TermSize terminal_size(const TerminalOptions& o) {
  TermSize t;
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    t.columns = ws.ws_col;
    t.rows = ws.ws_row;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      t.cell_width = ws.ws_xpixel / ws.ws_col;
      t.cell_height = ws.ws_ypixel / ws.ws_row;
    } else if (const auto& a = asked_answer(); a && a->cell_width > 0 && a->cell_height > 0) {
      // An image of a wrongly guessed height could reach past the screen.
      t.cell_width = a->cell_width;
      t.cell_height = a->cell_height;
    }
  }
  if (o.columns > 0) t.columns = o.columns;
  if (o.rows > 0) t.rows = o.rows;
  if (o.cell_width > 0) t.cell_width = o.cell_width;
  if (o.cell_height > 0) t.cell_height = o.cell_height;
  return t;
}

ChafaTermInfo* term_info() {
  static ChafaTermInfo* info =
      load_chafa() ? chafa().chafa_term_db_detect(chafa().chafa_term_db_get_default(), environ) : nullptr;
  return info;
}

// The sequences of a terminal known to have the pixel mode asked for, when
// the mode is chosen rather than found in this terminal's entry.
ChafaTermInfo* term_info_for(TerminalGraphics mode) {
  const ChafaTermSeq seq = mode == TerminalGraphics::kSixel ? CHAFA_TERM_SEQ_BEGIN_SIXELS
                                                            : CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1;
  if (term_info() && chafa().chafa_term_info_have_seq(term_info(), seq)) return term_info();
  static ChafaTermInfo* sixel = [] {
    char term[] = "TERM=mlterm";
    char* env[] = {term, nullptr};
    return chafa().chafa_term_db_detect(chafa().chafa_term_db_get_default(), env);
  }();
  static ChafaTermInfo* kitty = [] {
    char term[] = "TERM=xterm-kitty";
    char* env[] = {term, nullptr};
    return chafa().chafa_term_db_detect(chafa().chafa_term_db_get_default(), env);
  }();
  return mode == TerminalGraphics::kSixel ? sixel : kitty;
}

// The fallback terminal knows the 16 colours; used for symbols so that the
// output does not depend on what TERM names.
ChafaTermInfo* symbol_term_info() {
  static ChafaTermInfo* info = chafa().chafa_term_db_get_fallback_info(chafa().chafa_term_db_get_default());
  return info;
}

TerminalGraphics database_graphics() {
  ChafaTermInfo* info = term_info();
  if (info && chafa().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    return TerminalGraphics::kKitty;
  if (info && chafa().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    return TerminalGraphics::kSixel;
  return TerminalGraphics::kSymbols;
}

bool has_text(const char* name, const char* part) {
  const char* value = std::getenv(name);
  return value && std::strstr(value, part) != nullptr;
}

// Terminals that may speak kitty graphics, as their environment shows them.
// Others are not sent the query: a terminal that does not know its kind of
// sequence (the Linux console) would print it, and screen would take it for
// its status line. tmux and screen inside such a terminal pass no images on.
bool may_speak_kitty(TerminalGraphics from_database) {
  if (from_database == TerminalGraphics::kKitty) return true;
  const char* term = std::getenv("TERM");
  if (term && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0)) return false;
  return std::getenv("KITTY_WINDOW_ID") || std::getenv("KONSOLE_VERSION") ||
         std::getenv("WEZTERM_EXECUTABLE") || std::getenv("GHOSTTY_RESOURCES_DIR") ||
         has_text("TERM", "kitty") || has_text("TERM", "ghostty") || has_text("TERM_PROGRAM", "WezTerm");
}

long now_ms() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The numbers of a reply's parameters ("62;4;6" from "\x1b[?62;4;6c").
std::vector<int> reply_numbers(std::string_view params) {
  std::vector<int> numbers;
  int n = 0;
  bool digits = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      digits = true;
      if (n > 1000000) n = 1000000;
    } else if (c == ';') {
      numbers.push_back(digits ? n : 0);
      n = 0;
      digits = false;
    }
  }
  numbers.push_back(digits ? n : 0);
  return numbers;
}

// The parameters of each control sequence ESC [ <prefix> ... <final> in
// `bytes`, in turn.
template <typename F>
void each_reply(std::string_view bytes, char prefix, char final, F f) {
  for (size_t i = 0; (i = bytes.find("\x1b[", i)) != std::string_view::npos; ++i) {
    size_t j = i + 2;
    if (prefix != 0) {
      if (j >= bytes.size() || bytes[j] != prefix) continue;
      ++j;
    }
    size_t k = j;
    while (k < bytes.size() && ((bytes[k] >= '0' && bytes[k] <= '9') || bytes[k] == ';')) ++k;
    if (k < bytes.size() && bytes[k] == final) f(bytes.substr(j, k - j));
  }
}

}  // namespace

TerminalAnswer parse_terminal_answer(std::string_view bytes) {
  TerminalAnswer a;
  each_reply(bytes, '?', 'c', [&a](std::string_view params) {
    a.answered = true;
    const std::vector<int> n = reply_numbers(params);
    // The first number is the terminal's class; from the VT220's class
    // (62) on, the features follow.
    for (size_t i = 1; i < n.size() && n[0] >= 62; ++i) a.sixel = a.sixel || n[i] == 4;
  });
  each_reply(bytes, 0, 't', [&a](std::string_view params) {
    const std::vector<int> n = reply_numbers(params);
    if (n.size() == 3 && n[0] == 6 && n[1] > 0 && n[2] > 0 && n[1] < 1000 && n[2] < 1000) {
      a.cell_height = n[1];
      a.cell_width = n[2];
    }
  });
  // The kitty reply: ESC _ G i=<id> ; OK ESC \ (an error says why instead).
  for (size_t i = 0; (i = bytes.find("\x1b_G", i)) != std::string_view::npos; ++i) {
    const size_t end = bytes.find("\x1b\\", i);
    const std::string_view reply = bytes.substr(i, end == std::string_view::npos ? end : end - i);
    if (reply.find("i=31") != std::string_view::npos && reply.find(";OK") != std::string_view::npos)
      a.kitty = true;
  }
  return a;
}

bool has_device_attributes(std::string_view bytes) { return parse_terminal_answer(bytes).answered; }

TerminalAnswer ask_terminal(int in, int out, bool ask_kitty, int timeout_ms) {
  termios saved{};
  const bool tty = ::tcgetattr(in, &saved) == 0;
  if (tty) {
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(in, TCSANOW, &raw);
  }
  std::string query;
  // A one-pixel image only queried, never shown.
  if (ask_kitty) query += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  query += "\x1b[16t\x1b[c";
  std::string_view left = query;
  while (!left.empty()) {
    const ssize_t n = ::write(out, left.data(), left.size());
    if (n <= 0) break;
    left.remove_prefix(static_cast<size_t>(n));
  }
  std::string replies;
  const long end = now_ms() + timeout_ms;
  while (!has_device_attributes(replies)) {
    const long wait = end - now_ms();
    if (wait <= 0) break;
    pollfd p{in, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(wait));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[256];
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n <= 0) break;
    replies.append(buf, static_cast<size_t>(n));
    if (replies.size() > 65536) break;
  }
  if (tty) ::tcsetattr(in, TCSANOW, &saved);
  return parse_terminal_answer(replies);
}

TerminalGraphics graphics_of_answer(const TerminalAnswer& answer, TerminalGraphics from_database) {
  if (!answer.answered) return from_database;
  if (answer.kitty) return TerminalGraphics::kKitty;
  if (answer.sixel) return TerminalGraphics::kSixel;
  return TerminalGraphics::kSymbols;
}

TerminalGraphics detect_terminal_graphics() {
  if (const char* forced = std::getenv(kTerminalGraphicsVariable)) {
    if (std::strcmp(forced, "sixel") == 0) return TerminalGraphics::kSixel;
    if (std::strcmp(forced, "kitty") == 0) return TerminalGraphics::kKitty;
    if (std::strcmp(forced, "symbols") == 0) return TerminalGraphics::kSymbols;
  }
  const TerminalGraphics from_database = database_graphics();
  std::optional<TerminalAnswer>& answer = asked_answer();
  if (!answer) {
    answer = TerminalAnswer{};
    // Terminals answer at once; one that is far away gets a moment more.
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
      answer = ask_terminal(STDIN_FILENO, STDOUT_FILENO, may_speak_kitty(from_database), 500);
    }
  }
  return graphics_of_answer(*answer, from_database);
}

std::string terminal_frame(const Framebuffer& frame, const TerminalOptions& options) {
  if (frame.width <= 0 || frame.height <= 0 || !load_chafa()) return {};
  const TerminalGraphics mode =
      options.mode == TerminalGraphics::kAuto ? detect_terminal_graphics() : options.mode;
  const TermSize t = terminal_size(options);
  // The mode's aspect kept: pixel rows of low-resolution modes count double.
  const int shown_height = frame.height <= 200 ? frame.height * 2 : frame.height;
  // The cursor ends below an image: one on the last row would scroll the
  // screen by a line, taking the picture's top with it.
  gint cols = t.columns, rows = mode == TerminalGraphics::kSymbols ? t.rows : std::max(1, t.rows - 1);
  const gfloat font_ratio = static_cast<gfloat>(t.cell_width) / static_cast<gfloat>(t.cell_height);
  chafa().chafa_calc_canvas_geometry(frame.width, shown_height, &cols, &rows, font_ratio, TRUE, FALSE);

  ChafaCanvasConfig* config = chafa().chafa_canvas_config_new();
  chafa().chafa_canvas_config_set_geometry(config, cols, rows);
  ChafaSymbolMap* symbols = nullptr;
  ChafaTermInfo* info = nullptr;
  if (mode == TerminalGraphics::kSymbols) {
    chafa().chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa().chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_16);
    symbols = chafa().chafa_symbol_map_new();
    chafa().chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                              CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_DIAGONAL));
    chafa().chafa_canvas_config_set_symbol_map(config, symbols);
    chafa().chafa_canvas_config_set_work_factor(config, 0.2f);
    info = symbol_term_info();
  } else {
    chafa().chafa_canvas_config_set_pixel_mode(
        config, mode == TerminalGraphics::kSixel ? CHAFA_PIXEL_MODE_SIXELS : CHAFA_PIXEL_MODE_KITTY);
    chafa().chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa().chafa_canvas_config_set_cell_geometry(config, t.cell_width, t.cell_height);
    chafa().chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    info = term_info_for(mode);
  }
  ChafaCanvas* canvas = chafa().chafa_canvas_new(config);

  std::vector<uint8_t> rgba(size_t(frame.width) * size_t(frame.height) * 4);
  const std::vector<uint32_t> rgb = frame.to_rgb();
  for (size_t i = 0; i < rgb.size(); ++i) {
    rgba[i * 4] = static_cast<uint8_t>(rgb[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(rgb[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(rgb[i]);
    rgba[i * 4 + 3] = 255;
  }
  chafa().chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), frame.width,
                                       frame.height, frame.width * 4);
  GString* printed = chafa().chafa_canvas_print(canvas, info);
  std::string out(printed->str, printed->len);
  chafa().string_free(printed, TRUE);
  chafa().chafa_canvas_unref(canvas);
  chafa().chafa_canvas_config_unref(config);
  if (symbols) chafa().chafa_symbol_map_unref(symbols);
  if (mode != TerminalGraphics::kSymbols) return out;
  // Rows go to their own lines by cursor position: the terminal may be in
  // a mode where a line feed does not return the carriage.
  std::string placed = "\x1b[1;1H";
  int row = 1;
  for (char c : out) {
    if (c == '\n') {
      placed += "\x1b[0m\x1b[" + std::to_string(++row) + ";1H";
    } else {
      placed += c;
    }
  }
  return placed + "\x1b[0m";
}

std::string terminal_clear(const Framebuffer& frame, TerminalGraphics mode) {
  const uint32_t rgb = ega_colour_rgb(frame.palette[0]);
  std::string background;
  if (mode == TerminalGraphics::kSymbols) {
    // The nearest of the 16 colours, as the symbols are drawn in them.
    static constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    int best = 0;
    long best_distance = -1;
    for (int pc = 0; pc < 16; ++pc) {
      const uint32_t c = ega_colour_rgb(kDefaultPalette[static_cast<size_t>(pc)]);
      long d = 0;
      for (int shift : {16, 8, 0}) {
        const long x = static_cast<long>((c >> shift) & 0xFF) - static_cast<long>((rgb >> shift) & 0xFF);
        d += x * x;
      }
      if (best_distance < 0 || d < best_distance) {
        best = kAnsiOfPc[pc];
        best_distance = d;
      }
    }
    background = best < 8 ? std::to_string(40 + best) : std::to_string(100 + best - 8);
  } else {
    background = "48;2;" + std::to_string((rgb >> 16) & 0xFF) + ";" + std::to_string((rgb >> 8) & 0xFF) +
                 ";" + std::to_string(rgb & 0xFF);
  }
  // Erasing fills with the background colour set: the graph's, not the
  // terminal's (a light one would frame the picture and flash before it).
  return "\x1b[?25l\x1b[0m\x1b[" + background + "m\x1b[2J";
}

namespace {

class TerminalPresenter : public Presenter {
 public:
  explicit TerminalPresenter(TerminalOptions options) : options_(std::move(options)) {
    if (!options_.write) options_.write = write_stdout;
  }
  void enter_graphics(const Framebuffer&) override { shown_ = false; }
  void present(const Framebuffer& frame) override {
    // Found with the first frame, so that libchafa loads only when a graph is shown.
    if (options_.mode == TerminalGraphics::kAuto) options_.mode = detect_terminal_graphics();
    // A terminal of another size leaves parts of the last picture.
    const TermSize size = terminal_size(options_);
    if (!shown_ || size.columns != size_.columns || size.rows != size_.rows)
      options_.write(terminal_clear(frame, options_.mode));
    shown_ = true;
    size_ = size;
    options_.write("\x1b[H" + terminal_frame(frame, options_));
  }
  void leave_graphics() override {
    if (!shown_) return;
    shown_ = false;
    // Kitty keeps its images apart from the text: they are deleted too.
    if (options_.mode == TerminalGraphics::kKitty) options_.write("\x1b_Ga=d\x1b\\");
    options_.write("\x1b[0m\x1b[2J\x1b[H");
  }
  bool uses_terminal() const override { return true; }

 private:
  TerminalOptions options_;
  bool shown_ = false;
  TermSize size_;  // the terminal's size at the last frame
};

}  // namespace

std::unique_ptr<Presenter> make_terminal_presenter(TerminalOptions options) {
  return std::make_unique<TerminalPresenter>(std::move(options));
}

}  // namespace zeb::gfx
