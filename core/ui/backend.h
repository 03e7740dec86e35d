// Where the kit's screen goes and where its input comes from. Two backends
// exist: the terminal (ncursesw) and memory. The memory backend keeps the
// last screen as a grid and plays a scripted queue of events; tests drive
// screens through it, and runs without a terminal use it with an empty
// queue, so that a screen waiting for the user ends instead of blocking.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "core/ui/cell_grid.h"
#include "core/ui/event.h"

namespace zeb::ui {

struct CursorState {
  bool visible = false;
  int row = 0;
  int col = 0;
};

// Names one kit window to the backend for as long as it is open.
using WindowId = const void*;

// Where a kit window lies on the 80 x 25 screen.
struct WindowPlace {
  int top = 0;
  int left = 0;
  int rows = 1;
  int cols = 1;
  bool operator==(const WindowPlace&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // True for a real terminal that a user sits at.
  virtual bool is_terminal() const = 0;
  // The kit's stack of windows, for a backend that keeps a layer of its own
  // for each one (the terminal). A window opens on top of the others;
  // closing it shows again what lay below. draw_window() hands over the
  // window's cells (rows x cols of its place) and whether it shows; nothing
  // reaches the output before the next present(). A backend that only shows
  // the whole screen leaves these alone.
  virtual void open_window(WindowId /*id*/, const WindowPlace& /*place*/) {}
  virtual void close_window(WindowId /*id*/) {}
  virtual void draw_window(WindowId /*id*/, const CellGrid& /*cells*/, bool /*visible*/) {}
  // Shows `screen` (80 x 25, the open windows composed) at the top left of
  // the output. A backend that keeps windows shows those instead and takes
  // only the cursor from here.
  virtual void present(const CellGrid& screen, const CursorState& cursor) = 0;
  // The next event. `timeout_ms` < 0 waits for one; otherwise waits at most
  // that long and gives nothing when none came. A backend that can never
  // deliver input again gives an event of kind kNoInput to a waiting read.
  virtual std::optional<Event> next_event(int timeout_ms) = 0;
  // Waits `ms` milliseconds while the screen shows (memory: returns at once).
  virtual void pause(int ms) = 0;
  // Monochrome attributes instead of colours.
  virtual void set_monochrome(bool on) = 0;
  // Sixteen EGA palette register values (0..63), one for each of the 16 text
  // colours; terminals that can redefine colours show them.
  virtual void load_palette(const std::array<int, 16>& registers) = 0;
  // Whether a change of the terminal's size to one the screen fits comes
  // as an event of kind kResized (for a picture drawn past the backend,
  // which only its owner can draw again); off, the backend redraws alone.
  virtual void report_resizes(bool /*on*/) {}
  // Gives the terminal up for a while (graphics) and takes it back.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Restores the terminal for good.
  virtual void stop() = 0;
};

class MemoryBackend : public Backend {
 public:
  bool is_terminal() const override { return false; }
  void present(const CellGrid& screen, const CursorState& cursor) override;
  std::optional<Event> next_event(int timeout_ms) override;
  void pause(int ms) override;
  void set_monochrome(bool on) override { monochrome_ = on; }
  void load_palette(const std::array<int, 16>& registers) override { palette_ = registers; }
  void suspend() override { suspended_ = true; }
  void resume() override { suspended_ = false; }
  void stop() override {}

  // The script of input.
  void push(const Event& event) { script_.push_back(event); }
  void push_key(int key, int modifiers = 0) { push(Event::key_press(key, modifiers)); }
  // Each character of `text` as a key.
  void push_text(std::string_view text);
  void push_mouse(EventKind kind, int row, int col) { push(Event::mouse(kind, row, col)); }
  bool script_empty() const { return script_.empty(); }
  size_t script_left() const { return script_.size(); }

  // Called before each event of the script is delivered, with the screen
  // as it shows then (tests look at screens that wait for a key).
  void set_before_event(std::function<void(const MemoryBackend&)> observer) {
    before_event_ = std::move(observer);
  }

  // What the screen showed last, and the cursor.
  const CellGrid& screen() const { return screen_; }
  const CursorState& cursor() const { return cursor_; }
  bool monochrome() const { return monochrome_; }
  const std::array<int, 16>& palette() const { return palette_; }

 private:
  std::deque<Event> script_;
  std::function<void(const MemoryBackend&)> before_event_;
  CellGrid screen_{25, 80};
  CursorState cursor_;
  bool monochrome_ = false;
  bool suspended_ = false;
  std::array<int, 16> palette_{};
};

}  // namespace zeb::ui
