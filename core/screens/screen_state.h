// The screen state every text screen and the key hook share: which screen
// is shown, what kind of window runs, whether Enter ends it, and the text
// attributes of the screens. How a screen was left is not kept here: its
// event loop returns it (ui::Ending, with the key hook's step code).
#pragma once

#include <cstdint>
#include <cstdlib>

namespace zeb {

// The screen shown; the number also selects the colour map the screen
// loads into the palette (colour_map_of).
enum class ScreenNumber : int {
  kStartup = 0,  // start-up; also what the key hook leaves when it closes a screen
  kMain = 1,
  kGraph = 2,
  kTableDisplay = 3,
  kSystemDate = 4,
  kEarnings = 5,
  kHistorical = 6,
  kDailyData = 7,
  kFunctionEditor = 8,
  kRunWindow = 9,  // the updater's run window and selection windows
};

constexpr int colour_map_of(ScreenNumber screen) { return static_cast<int>(screen); }

// What kind of window runs, for the key hook.
enum class ScreenKind : int {
  kNone = 0,
  kTable = 1,          // table display, function editor value windows
  kSelectionList = 2,  // function editor selection lists
  kEditorMain = 3,     // function editor main window
  kNameEntry = 4,      // save dialog, function editor name entries
  kButtons = 5,        // screens of push buttons (main, earnings, historical, daily data)
  kForm = 6,           // option lists, data forms, the updater's selection windows
  kRunWindow = 7,      // system date screen, updater run window
};

// Step codes: the step the key hook gives a key (Ending::step), and the
// NEXT and PREVIOUS buttons' direction.
inline constexpr int kStepNext = 1;
inline constexpr int kStepPrevious = -1;
inline constexpr int kStepClosed = 0;
inline constexpr int kStepTab = 9;
inline constexpr int kStepShiftTab = 10;

struct TextAttributes {
  uint8_t header = 110;
  uint8_t label = 31;
  uint8_t title = 15;
};

struct ScreenState {
  ScreenNumber screen_number = ScreenNumber::kStartup;
  ScreenKind screen_kind = ScreenKind::kNone;
  int enter_accepts = 0;
  bool colour_screen_open = false;  // F5 does not open a second colour screen
  TextAttributes attributes;

  // Monochrome screens show every attribute as 7.
  void set_monochrome() { attributes = {7, 7, 7}; }
};

// Whether the text screens use the monochrome attributes: when the start
// list asks for a monochrome display, or when the user's NO_COLOR
// environment variable is set and not empty (the common convention for
// "no colours, please"). Graphs keep their colours either way.
inline bool monochrome_text_screens(bool start_list_monochrome,
                                    const char* no_color = std::getenv("NO_COLOR")) {
  return start_list_monochrome || (no_color != nullptr && no_color[0] != '\0');
}

}  // namespace zeb
