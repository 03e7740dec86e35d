// A small pixel-graphics layer in the manner of the PC graphics libraries
// the programs were drawn for: drivers are registered, a driver and mode are
// started with a result code, the screen switches between graphics and text
// mode, and the system is closed. Pixels go into a framebuffer of the
// mode's size; a presenter shows it (nothing, PNG files, or a window).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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

// Pixels as colour indexes 0..15, and the palette that maps each index to
// one of the 64 EGA colours.
struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::array<uint8_t, 16> palette = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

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

// Shows the framebuffer. Graphics mode begins with enter_graphics() and ends
// with leave_graphics(); present() shows what has been drawn.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void enter_graphics(const Framebuffer&) {}
  virtual void present(const Framebuffer&) {}
  virtual void leave_graphics() {}
};

// Shows nothing: runs without a display, and tests.
std::unique_ptr<Presenter> make_headless_presenter();
// Writes every presented frame to DIR/GRAPHnnn.PNG (nnn counting from 001).
std::unique_ptr<Presenter> make_png_presenter(std::string directory);
// Shows frames in a window (SDL2); nullptr when no window can be had.
std::unique_ptr<Presenter> make_window_presenter();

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
