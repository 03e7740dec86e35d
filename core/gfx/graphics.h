// A small pixel-graphics layer in the manner of the PC graphics libraries
// the programs were drawn for: drivers are registered, a driver and mode are
// started with a result code, the screen switches between graphics and text
// mode, and the system is closed. Pixels go into a framebuffer of the
// mode's size; a presenter shows it (nothing, PNG files, or a window).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/ega_colours.h"

namespace zeb::gfx {

// Driver numbers as the display-type table of the start list names them.
enum class Driver : int { kDetect = 0, kCga = 1, kEga = 3, kEgaMono = 5, kHercules = 7, kVga = 9 };

// The three drivers linked into a program; each serves some of the above.
enum class DriverFamily : int { kEgaVga = 0, kCga = 1, kHercules = 2 };
inline constexpr int kDriverFamilies = 3;

// Result codes of starting and registering (0 is success).
enum class Result : int {
  kOk = 0,
  kNoInit = -1,          // the system was not started
  kNotDetected = -2,     // no such hardware
  kDriverNotFound = -3,  // the driver was not registered
  kInvalidDriver = -4,
  kInvalidMode = -10,
};

struct ModeInfo {
  int width = 0;
  int height = 0;
  int colours = 0;  // number of colour indexes the mode draws with
};

// The size of a driver's mode, or nullptr when the driver has no such mode.
// CGA 4: 640 x 200; EGA 1 and EGA monochrome 0: 640 x 350; VGA 2:
// 640 x 480; Hercules 0: 720 x 348.
const ModeInfo* mode_info(Driver driver, int mode);

// The family whose registration a driver needs.
DriverFamily family_of(Driver driver);

// The 64 colours of the EGA palette as 0xRRGGBB (colour bits rgbRGB).
using zeb::ega_colour_rgb;

// The colours of the 16 palette entries as a fresh EGA palette holds them.
inline constexpr std::array<uint8_t, 16> kDefaultPalette = zeb::kDefaultEgaPalette;

// Pixels as colour indexes 0..15, and the palette that maps each index to
// one of the 64 EGA colours.
struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 16> palette = kDefaultPalette;

  void resize(int w, int h);
  void clear(uint8_t colour = 0);
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t at(int x, int y) const { return contains(x, y) ? pixels[size_t(y) * width + x] : 0; }
  void set(int x, int y, uint8_t colour) {
    if (contains(x, y)) pixels[size_t(y) * width + x] = colour & 15;
  }
  // The framebuffer as 0xRRGGBB pixels through the palette.
  std::vector<uint32_t> to_rgb() const;
};

// Input from a presenter that has its own (a window): key codes as the
// text-window kit reports them (characters, 256 + scan code for extended
// keys, Alt-F1..Alt-F10 as 360..369), and the mouse buttons.
struct InputEvent {
  enum class Kind {
    kKey,
    kLeft,
    kDoubleLeft,
    kRight,
    kMiddle,
    kMoveOrRelease,  // mouse movement or a button let go
    kClose,          // the window was closed
    kRedraw,         // the picture is to be shown again (the terminal changed size)
  };
  Kind kind = Kind::kKey;
  int key = 0;
  int modifiers = 0;  // 0x01 Shift, 0x04 Ctrl, 0x08 Alt, where the code does not carry them
  static InputEvent key_press(int code, int mods = 0) { return {Kind::kKey, code, mods}; }
  static InputEvent of(Kind kind) { return {kind, 0, 0}; }
};

// Shows the framebuffer. Graphics mode begins with enter_graphics() and ends
// with leave_graphics(); present() shows what has been drawn.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void enter_graphics(const Framebuffer&) {}
  virtual void present(const Framebuffer&) {}
  virtual void leave_graphics() {}
  // Whether anything the user can see (or keep) comes out; a presenter that
  // shows nothing makes the graph display return at once.
  virtual bool shows() const { return true; }
  // Whether showing graphics switches a display's mode (as a CRT monitor
  // did), which takes a moment to settle when graphics mode begins and
  // ends; the graph display then waits for it. A window, the terminal and
  // PNG files show a frame when it is drawn: none of them switches.
  virtual bool switches_mode() const { return false; }
  // Whether input comes from the presenter (a window) rather than from the
  // text screens' keyboard.
  virtual bool has_input() const { return false; }
  // The next input event; `timeout_ms` < 0 waits. Nothing when none came.
  virtual std::optional<InputEvent> next_event(int /*timeout_ms*/) { return std::nullopt; }
  // Whether the frames are drawn on the terminal the text screens use, which
  // must then be drawn again afterwards.
  virtual bool uses_terminal() const { return false; }
  // Where the last frame went, for presenters that write files rather than
  // show them; nothing otherwise (and before the first frame).
  struct WrittenFrame {
    std::string path;
    bool written = false;  // false: it could not be written there
  };
  virtual std::optional<WrittenFrame> written_frame() const { return std::nullopt; }
  // For a presenter standing in for the graphics output asked for, which
  // could not be had: why, in a line for the screens; empty otherwise.
  virtual std::string why_nothing_shows() const { return {}; }
};

// Shows nothing: runs without a display, and tests; `why` says why when it
// stands in for an output that could not be had.
std::unique_ptr<Presenter> make_headless_presenter(std::string why = {});
// Writes every presented frame to DIR/GRAPHnnn.PNG (nnn counting from 001).
std::unique_ptr<Presenter> make_png_presenter(std::string directory);
// Shows frames in a window (SDL2); nullptr when no window can be had.
std::unique_ptr<Presenter> make_window_presenter();
// Whether a window could be opened: a display is named (or SDL was told
// which video driver to use) and the program was built with SDL2.
bool window_available();
// The pixels a window presenter shows now (0xRRGGBB, the window's size);
// false for other presenters and before the first frame.
bool read_window_pixels(Presenter& presenter, std::vector<uint32_t>& out, int& w, int& h);

// How the terminal presenter draws: full resolution by sixel or kitty
// graphics, or Unicode symbols in 16 colours; kAuto takes the
// ZEB_TERMINAL_GRAPHICS variable (sixel, kitty, symbols), else asks the
// terminal, else the terminal database.
enum class TerminalGraphics { kAuto, kSymbols, kSixel, kKitty };
inline constexpr const char* kTerminalGraphicsVariable = "ZEB_TERMINAL_GRAPHICS";

// What a terminal says about itself when asked.
struct TerminalAnswer {
  bool answered = false;  // its primary device attributes came back
  bool sixel = false;     // they include 4, sixel graphics
  bool kitty = false;     // the kitty graphics query was answered OK
  int cell_width = 0;     // pixels of a cell, when it told them (else 0)
  int cell_height = 0;
};
// The replies in `bytes` (what the terminal sent back; other bytes are
// passed over).
TerminalAnswer parse_terminal_answer(std::string_view bytes);
// Whether `bytes` hold the reply to the primary device attributes, which is
// asked last and so ends the replies.
bool has_device_attributes(std::string_view bytes);
// Asks the terminal on the file descriptors `in` and `out`: the kitty
// graphics query when `ask_kitty`, the cell size, then the primary device
// attributes, waiting at most `timeout_ms` for their reply. The replies are
// read here, with echo off, so that they show nowhere and never reach the
// keys. Nothing answered when the terminal says nothing in time.
TerminalAnswer ask_terminal(int in, int out, bool ask_kitty, int timeout_ms);
// The kind an answer asks for: kitty graphics when answered OK, sixel when
// the attributes have them, else symbols; the database's kind when the
// terminal did not answer.
TerminalGraphics graphics_of_answer(const TerminalAnswer& answer, TerminalGraphics from_database);

struct TerminalOptions {
  TerminalGraphics mode = TerminalGraphics::kAuto;
  int columns = 0;  // character cells; 0 asks the terminal
  int rows = 0;
  int cell_width = 0;  // pixels of a cell, for sixel and kitty; 0 asks the terminal
  int cell_height = 0;
  // Where the output goes; empty writes to standard output.
  std::function<void(std::string_view)> write;
};
// Shows frames on the terminal through libchafa; nullptr when the program
// was built without it.
std::unique_ptr<Presenter> make_terminal_presenter(TerminalOptions options = {});
// The mode kAuto comes to on this terminal; the terminal is asked once a
// run, when standard input and output are a terminal.
TerminalGraphics detect_terminal_graphics();
// The terminal output of one frame, from the top left cell (no cursor
// homing), in the options' mode (kAuto as detected) and size. An image
// leaves the terminal's last row free: one that reaches it makes the
// terminal scroll.
std::string terminal_frame(const Framebuffer& frame, const TerminalOptions& options);
// The output that clears the terminal to the frame's background (colour 0
// of its palette) in the mode's colours, the cursor hidden.
std::string terminal_clear(const Framebuffer& frame, TerminalGraphics mode);

// The drawing state: colour, line style and the current position.
struct Pen {
  int colour = 15;
  uint16_t pattern = 0xFFFF;
  int width = 1;
  int x = 0;
  int y = 0;
};

// The graphics system of one program run.
struct Graphics {
  std::array<bool, kDriverFamilies> registered{};
  bool started = false;
  bool in_graphics = false;
  Driver driver = Driver::kVga;
  int mode = 2;
  Result last_result = Result::kNoInit;
  Framebuffer frame;
  Pen pen;
  std::unique_ptr<Presenter> presenter = make_headless_presenter();
};

// Registers a linked driver; a negative result is a failure.
int register_driver(Graphics& g, DriverFamily family);

// Starts the system with a driver and mode; `driver_path` names where
// drivers would be loaded from (all are linked in, so it is not used). On
// success the screen is in graphics mode. The result is also kept as
// `last_result`.
Result init_graph(Graphics& g, Driver driver, int mode, std::string_view driver_path);
Result graph_result(const Graphics& g);

// Switches to graphics mode in `mode` (clearing the screen), and back.
Result set_graph_mode(Graphics& g, int mode);
void restore_text_mode(Graphics& g);
// Shows what has been drawn since the last call.
void present(Graphics& g);
// Leaves graphics mode and stops the system.
void close_graph(Graphics& g);

// How the start-up try of the graphics went.
enum class StartTry { kOk, kRegisterFailed, kStartFailed };

// The programs' start-up try of the graphics: registers the three linked
// drivers (EGA/VGA, CGA, Hercules); when all register, starts the system with
// `driver` and `mode` (empty driver path), reads the result, enters the
// graphics mode when `enter_mode` asks for it and restores text mode.
StartTry try_graphics_start(Graphics& g, Driver driver, int mode, bool enter_mode);

// The start-up window's message for a failed try; empty for kOk.
std::string_view start_try_message(StartTry result);

}  // namespace zeb::gfx
