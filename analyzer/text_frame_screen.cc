/*
 * Reduces the start-up window to plain lines on standard error: text for row 2 is printed, other
 * rows are dropped, and a pause blocks the calling thread.
 */
#include "analyzer/text_frame_screen.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace zeb {

void TextFrameScreen::start() {}
void TextFrameScreen::stop() {}
SaveDialogScreen TextFrameScreen::save_dialog() { return nullptr; }
bool TextFrameScreen::open_startup_window() { return true; }
void TextFrameScreen::destroy_startup_window() {}

void TextFrameScreen::print(int row, int, std::string_view text, ProgressStyle) {
  // A string_view need not end in a null character, so the precision limits the output to its
  // length.
  if (row == 2) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void TextFrameScreen::pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zeb
