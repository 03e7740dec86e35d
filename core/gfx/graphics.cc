/*
 * Runs a small state machine over one `Graphics` object. Registration marks a driver family,
 * `init_graph` checks that mark and the mode table, and `set_graph_mode` sizes the framebuffer and
 * tells the presenter. Frames reach the presenter only while `in_graphics` is set, and
 * `restore_text_mode` clears it. `started` is separate: it outlasts a return to text mode, so
 * graphics can be entered again without a new start.
 */
#include "core/gfx/graphics.h"

namespace zeb::gfx {
namespace {

struct ModeEntry {
  Driver driver;
  int mode;
  ModeInfo info;
};

// The modes the programs use, one table for all drivers.
constexpr ModeEntry kModes[] = {
    {Driver::kCga, 4, {640, 200, 2}},      {Driver::kEga, 1, {640, 350, 16}},
    {Driver::kEgaMono, 0, {640, 350, 2}},  {Driver::kVga, 2, {640, 480, 16}},
    {Driver::kHercules, 0, {720, 348, 2}},
};

// Separates a bad mode from a bad driver when `mode_info` finds nothing: VGA with mode 5 gives
// `kInvalidMode`, a driver with no row gives `kInvalidDriver`.
bool known_driver(Driver driver) {
  for (const ModeEntry& e : kModes)
    if (e.driver == driver) return true;
  return false;
}

}  // namespace

const ModeInfo* mode_info(Driver driver, int mode) {
  for (const ModeEntry& e : kModes)
    if (e.driver == driver && e.mode == mode) return &e.info;
  return nullptr;
}

DriverFamily family_of(Driver driver) {
  switch (driver) {
    case Driver::kCga: return DriverFamily::kCga;
    case Driver::kHercules: return DriverFamily::kHercules;
    default: return DriverFamily::kEgaVga;
  }
}

void Framebuffer::resize(int w, int h) {
  width = w;
  height = h;
  // `assign` zeroes every pixel even when the size stays the same, so setting a mode again clears
  // the picture. The palette is kept.
  pixels.assign(size_t(w) * size_t(h), 0);
}

void Framebuffer::clear(uint8_t colour) { pixels.assign(pixels.size(), colour & 15); }

std::vector<uint32_t> Framebuffer::to_rgb() const {
  std::vector<uint32_t> out(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) out[i] = ega_colour_rgb(palette[pixels[i] & 15]);
  return out;
}

namespace {
class HeadlessPresenter : public Presenter {
 public:
  explicit HeadlessPresenter(std::string why) : why_(std::move(why)) {}
  bool shows() const override { return false; }
  std::string why_nothing_shows() const override { return why_; }

 private:
  std::string why_;
};
}  // namespace

std::unique_ptr<Presenter> make_headless_presenter(std::string why) {
  return std::make_unique<HeadlessPresenter>(std::move(why));
}

// Returns the family's index, so 0 is a success (EGA/VGA) and callers must test for a negative
// value.
int register_driver(Graphics& g, DriverFamily family) {
  const int i = static_cast<int>(family);
  if (i < 0 || i >= kDriverFamilies) return static_cast<int>(Result::kInvalidDriver);
  g.registered[i] = true;
  return i;
}

Result init_graph(Graphics& g, Driver driver, int mode, std::string_view /*driver_path*/) {
  // Cleared first, so a failed start also ends an earlier one.
  g.started = false;
  if (driver == Driver::kDetect) {
    driver = Driver::kVga;
    mode = 2;
  }
  const ModeInfo* info = mode_info(driver, mode);
  // Registration is tested before the mode: an unregistered driver gives `kDriverNotFound` even
  // when its mode is wrong too.
  if (!g.registered[static_cast<int>(family_of(driver))]) {
    g.last_result = Result::kDriverNotFound;
  } else if (!info) {
    g.last_result = known_driver(driver) ? Result::kInvalidMode : Result::kInvalidDriver;
  } else {
    g.driver = driver;
    g.mode = mode;
    // Must be set before `set_graph_mode`, which otherwise returns `kNoInit` and leaves the screen
    // alone.
    g.started = true;
    g.last_result = Result::kOk;
    set_graph_mode(g, mode);
  }
  return g.last_result;
}

Result graph_result(const Graphics& g) { return g.last_result; }

// Failures are only returned: `last_result`, the frame and the pen stay as they were.
Result set_graph_mode(Graphics& g, int mode) {
  if (!g.started) return Result::kNoInit;
  const ModeInfo* info = mode_info(g.driver, mode);
  if (!info) return Result::kInvalidMode;
  g.mode = mode;
  g.frame.resize(info->width, info->height);
  g.pen = Pen();
  g.in_graphics = true;
  if (g.presenter) g.presenter->enter_graphics(g.frame);
  return Result::kOk;
}

void restore_text_mode(Graphics& g) {
  // Makes a repeated call harmless: the presenter is told to leave only once.
  if (!g.in_graphics) return;
  g.in_graphics = false;
  if (g.presenter) g.presenter->leave_graphics();
}

void present(Graphics& g) {
  if (g.in_graphics && g.presenter) g.presenter->present(g.frame);
}

void close_graph(Graphics& g) {
  restore_text_mode(g);
  g.started = false;
  g.last_result = Result::kNoInit;
}

StartTry try_graphics_start(Graphics& g, Driver driver, int mode, bool enter_mode) {
  bool registered = true;
  for (DriverFamily f : {DriverFamily::kEgaVga, DriverFamily::kCga, DriverFamily::kHercules})
    registered = register_driver(g, f) >= 0 && registered;
  if (!registered) return StartTry::kRegisterFailed;
  init_graph(g, driver, mode, "");
  const Result result = graph_result(g);
  // After a failed start this does nothing, as `started` is false.
  if (enter_mode) set_graph_mode(g, mode);
  restore_text_mode(g);
  return result == Result::kOk ? StartTry::kOk : StartTry::kStartFailed;
}

std::string_view start_try_message(StartTry result) {
  switch (result) {
    case StartTry::kOk: return {};
    case StartTry::kRegisterFailed: return "**** GRAPHICS DRIVER INITIALIZATION FAILED";
    case StartTry::kStartFailed: return "**** GRAPHICS DRIVER INITIALIZATION ERROR";
  }
  return {};
}

}  // namespace zeb::gfx
