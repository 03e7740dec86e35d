/*
 * Carries out the start-up display calls on the text-window kit. One window lives from
 * open_startup_window to destroy_startup_window, and hiding it in between keeps the object for a
 * later show. print reads the attributes from the shared session at each call, so set_attributes
 * affects only text printed after it.
 */
#include "core/screens/text_frame_screen.h"

#include <chrono>

#include "core/files/help_files.h"

namespace zeb {

SaveDialogScreen TextFrameScreen::save_dialog() {
  // The callback refers to the kit and the session, so it must not outlive them.
  return save_dialog_on(kit_, session_.screen, &session_.core.memory);
}

bool TextFrameScreen::open_startup_window() {
  window_ = kit_.create_window({.top = 10,
                                .left = 6,
                                .bottom = 14,
                                .right = 73,
                                .title = "  INITIALIZATION IN PROGRESS  ",
                                .frame_style = 1,
                                .colour_set = 1});
  if (!window_) kit_.fatal("OUT OF MEMORY");
  kit_.refresh();
  return true;
}

void TextFrameScreen::destroy_startup_window() {
  window_.reset();
  kit_.refresh();
}

void TextFrameScreen::hide_startup_window() {
  if (window_) window_->hide();
  kit_.refresh();
}

void TextFrameScreen::show_startup_window() {
  if (window_) window_->show();
  kit_.refresh();
}

void TextFrameScreen::print(int row, int column, std::string_view text, ProgressStyle style) {
  // Text sent while no window exists is dropped, without a refresh.
  if (!window_) return;
  const TextAttributes& a = session_.screen.attributes;
  window_->print(row, column, text, style == ProgressStyle::kTitle ? a.title : a.label);
  kit_.refresh();
}

void TextFrameScreen::clear_startup_window() {
  if (window_) window_->clear();
  kit_.refresh();
}

void TextFrameScreen::pause(int milliseconds) {
  // Without a terminal, reading here could take scripted events meant for a later screen, so the
  // kit does the waiting.
  if (!kit_.is_terminal()) {
    kit_.pause(milliseconds);
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (true) {
    // The wait is worked out again after each event. In a 6000 ms pause, a mouse event at 2000 ms
    // leaves 4000 ms, not a fresh 6000.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    // This must stop at zero, because a negative timeout would make the read wait without limit.
    if (left.count() <= 0) return;
    std::optional<ui::Event> ev = kit_.read_event(static_cast<int>(left.count()));
    if (ev && ev->kind == ui::EventKind::kKey) return;
  }
}

void TextFrameScreen::name_help_files(const std::string& messages, const std::string& index) {
  HelpFiles help;
  // Missing help files leave the index empty: F4 then shows "NO HELP FOUND".
  help.open(session_.core.dos.host_path(messages), session_.core.dos.host_path(index));
  // The local HelpFiles is moved into the lookup, which the kit keeps using after this call
  // returns.
  kit_.set_help(help_lookup(std::move(help)));
}

void TextFrameScreen::close_help_files() { kit_.set_help(nullptr); }

void TextFrameScreen::set_attributes(bool monochrome) {
  if (monochrome) {
    session_.screen.set_monochrome();
  } else {
    // A fresh TextAttributes brings back 110, 31 and 15 after a monochrome setting had made all
    // three 7.
    session_.screen.attributes = TextAttributes();
  }
  kit_.set_monochrome(monochrome);
}

void TextFrameScreen::set_hot_key(std::function<void()> action) {
  kit_.set_hot_key(ui::kKeyF5, std::move(action));
}

void TextFrameScreen::clear_screen() { kit_.refresh(); }

}  // namespace zeb
