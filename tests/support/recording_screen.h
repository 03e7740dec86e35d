// A start-up window that records what it is asked to show ("row,column:text"
// for each text), and a progress sink that shows loading events on it as
// start-up does.
#pragma once

#include <string>
#include <vector>

#include "core/screens/frame_screen.h"
#include "core/screens/program_startup.h"

namespace zeb::testing {

class RecordingScreen : public FrameScreen {
 public:
  std::vector<std::string> events;    // "open", "1,7:READING START LIST ...", ...
  std::vector<ProgressStyle> styles;  // of each text printed
  std::vector<int> pauses;
  bool window_open = false;
  bool monochrome = false;
  bool hot_key = false;

  bool open_startup_window() override {
    window_open = true;
    events.push_back("open");
    return true;
  }
  void destroy_startup_window() override {
    window_open = false;
    events.push_back("destroy");
  }
  void hide_startup_window() override { events.push_back("hide"); }
  void show_startup_window() override { events.push_back("show"); }
  void print(int row, int column, std::string_view text, ProgressStyle style) override {
    events.push_back(std::to_string(row) + "," + std::to_string(column) + ":" + std::string(text));
    styles.push_back(style);
  }
  void clear_startup_window() override { events.push_back("clear"); }
  void pause(int ms) override { pauses.push_back(ms); }
  void set_attributes(bool mono) override { monochrome = mono; }
  void set_hot_key(std::function<void()>) override { hot_key = true; }

  bool shows(const std::string& event) const {
    for (const std::string& e : events)
      if (e == event) return true;
    return false;
  }
};

// Progress for `core` shown on `screen` in the start-up window's formats.
inline ProgressSink record_progress(RecordingScreen& screen, const CoreState& core) {
  return [&screen, &core](const ProgressEvent& e) { show_startup_progress(screen, core, e); };
}

}  // namespace zeb::testing
