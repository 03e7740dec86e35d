// What the start-up and shutdown of both programs need of the text screen: the
// start-up window with its status texts, the mouse pointer, the help files,
// the colour attributes, and the pause that keeps a message readable. The
// text-window screen implements it for real runs; tests record what it is
// asked to do.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/files/run_state.h"

namespace zeb {

class FrameScreen {
 public:
  virtual ~FrameScreen() = default;

  // The start-up window "  INITIALIZATION IN PROGRESS  " (rows 10..14,
  // columns 6..73). False when it cannot be created.
  virtual bool open_startup_window() = 0;
  virtual void destroy_startup_window() = 0;
  // Takes the window off the screen and puts it back, keeping its contents.
  virtual void hide_startup_window() = 0;
  virtual void show_startup_window() = 0;
  // Prints inside the window (row and column count from 0 inside the frame).
  virtual void print(int row, int column, std::string_view text, ProgressStyle style) = 0;
  // Blanks the window's inside.
  virtual void clear_startup_window() = 0;

  virtual void show_mouse(bool /*shown*/) {}
  virtual void place_mouse(int /*row*/, int /*column*/) {}

  // Keeps what is shown for `milliseconds` (tests make this instant).
  virtual void pause(int milliseconds) = 0;

  virtual void name_help_files(const std::string& /*messages*/, const std::string& /*index*/) {}
  virtual void close_help_files() {}
  // The text attributes and colour sets: monochrome or colour.
  virtual void set_attributes(bool /*monochrome*/) {}
  // F5 on every screen calls `action` (colour settings under palette programming).
  virtual void set_hot_key(std::function<void()> /*action*/) {}
  // The end of the run: clear the screen and restore the normal cursor.
  virtual void clear_screen() {}
};

}  // namespace zeb
