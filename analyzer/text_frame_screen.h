// The frame screen of real runs: start-up window, status texts and pauses on
// the terminal.
#pragma once

#include "analyzer/frame_screen.h"
#include "core/save_dialog.h"

namespace zeb {

class TextFrameScreen : public FrameScreen {
 public:
  void start();
  void stop();
  SaveDialogScreen save_dialog();

  bool open_startup_window() override;
  void destroy_startup_window() override;
  void hide_startup_window() override {}
  void show_startup_window() override {}
  void print(int row, int column, std::string_view text, ProgressStyle style) override;
  void clear_startup_window() override {}
  void pause(int milliseconds) override;
};

}  // namespace zeb
