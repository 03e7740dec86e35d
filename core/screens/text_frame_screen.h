// The frame screen on the text-window kit, as both programs run it: the
// start-up window and its texts, the help files, the colour attributes and
// the F5 hot key.
#pragma once

#include <memory>
#include <string>

#include "core/screens/frame_screen.h"
#include "core/screens/program_state.h"
#include "core/screens/save_dialog.h"
#include "core/ui/kit.h"

namespace zeb {

class TextFrameScreen : public FrameScreen {
 public:
  TextFrameScreen(ui::Kit& kit, ProgramState& session) : kit_(kit), session_(session) {}

  // The save dialog of this screen.
  SaveDialogScreen save_dialog();

  bool open_startup_window() override;
  void destroy_startup_window() override;
  void hide_startup_window() override;
  void show_startup_window() override;
  void print(int row, int column, std::string_view text, ProgressStyle style) override;
  void clear_startup_window() override;
  // Waits, or less when a key is pressed: a message can be dismissed.
  void pause(int milliseconds) override;
  void name_help_files(const std::string& messages, const std::string& index) override;
  void close_help_files() override;
  void set_attributes(bool monochrome) override;
  void set_hot_key(std::function<void()> action) override;
  void clear_screen() override;

 private:
  ui::Kit& kit_;
  ProgramState& session_;
  std::unique_ptr<ui::Window> window_;
};

}  // namespace zeb
