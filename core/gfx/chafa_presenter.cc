// Presents frames on the terminal through libchafa: at full resolution by
// sixel or kitty graphics where the terminal has them, else as Unicode block
// and line symbols in the 16 colours every terminal knows. Keys are read by
// the text screens' keyboard as usual; the text screens are drawn again
// when graphics mode ends. libchafa (and glib with it) is loaded with the
// first frame.
#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/gfx/graphics.h"
#include "core/gfx/loaded_library.h"

extern char** environ;

namespace zeb::gfx {
namespace {

#define ZEB_CHAFA_FUNCTIONS(X)                                                                    \
  X(chafa_calc_canvas_geometry) X(chafa_canvas_config_new) X(chafa_canvas_config_set_canvas_mode) \
  X(chafa_canvas_config_set_cell_geometry) X(chafa_canvas_config_set_dither_mode)                 \
  X(chafa_canvas_config_set_geometry) X(chafa_canvas_config_set_pixel_mode)                       \
  X(chafa_canvas_config_set_symbol_map) X(chafa_canvas_config_set_work_factor)                    \
  X(chafa_canvas_config_unref) X(chafa_canvas_draw_all_pixels) X(chafa_canvas_new)                \
  X(chafa_canvas_print) X(chafa_canvas_unref) X(chafa_symbol_map_add_by_tags)                     \
  X(chafa_symbol_map_new) X(chafa_symbol_map_unref) X(chafa_term_db_detect)                       \
  X(chafa_term_db_get_default) X(chafa_term_db_get_fallback_info) X(chafa_term_info_have_seq)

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

TermSize terminal_size(const TerminalOptions& o) {
  TermSize t;
  winsize ws {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    t.columns = ws.ws_col;
    t.rows = ws.ws_row;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
      t.cell_width = ws.ws_xpixel / ws.ws_col;
      t.cell_height = ws.ws_ypixel / ws.ws_row;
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
  const ChafaTermSeq seq = mode == TerminalGraphics::kSixel
                               ? CHAFA_TERM_SEQ_BEGIN_SIXELS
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

}  // namespace

TerminalGraphics detect_terminal_graphics() {
  if (const char* forced = std::getenv(kTerminalGraphicsVariable)) {
    if (std::strcmp(forced, "sixel") == 0) return TerminalGraphics::kSixel;
    if (std::strcmp(forced, "kitty") == 0) return TerminalGraphics::kKitty;
    if (std::strcmp(forced, "symbols") == 0) return TerminalGraphics::kSymbols;
  }
  ChafaTermInfo* info = term_info();
  if (info && chafa().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    return TerminalGraphics::kKitty;
  if (info && chafa().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    return TerminalGraphics::kSixel;
  return TerminalGraphics::kSymbols;
}

std::string terminal_frame(const Framebuffer& frame, const TerminalOptions& options) {
  if (frame.width <= 0 || frame.height <= 0 || !load_chafa()) return {};
  const TerminalGraphics mode =
      options.mode == TerminalGraphics::kAuto ? detect_terminal_graphics() : options.mode;
  const TermSize t = terminal_size(options);
  // The mode's aspect kept: pixel rows of low-resolution modes count double.
  const int shown_height = frame.height <= 200 ? frame.height * 2 : frame.height;
  gint cols = t.columns, rows = t.rows;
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
    chafa().chafa_canvas_config_set_pixel_mode(config, mode == TerminalGraphics::kSixel
                                                   ? CHAFA_PIXEL_MODE_SIXELS
                                                   : CHAFA_PIXEL_MODE_KITTY);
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
    if (!shown_) options_.write("\x1b[?25l\x1b[0m\x1b[2J");
    shown_ = true;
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
};

}  // namespace

std::unique_ptr<Presenter> make_terminal_presenter(TerminalOptions options) {
  return std::make_unique<TerminalPresenter>(std::move(options));
}

}  // namespace zeb::gfx
