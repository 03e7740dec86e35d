// The screen state every text screen and the key hook share: which screen
// is shown, what kind of window runs, how the last screen was closed, and
// the four text attributes of the screens.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace zeb {

// Screen numbers: they also select the colour map of the screen.
inline constexpr int kScreenStartup = 0;
inline constexpr int kScreenMain = 1;
inline constexpr int kScreenGraph = 2;
inline constexpr int kScreenTableDisplay = 3;
inline constexpr int kScreenSystemDate = 4;
inline constexpr int kScreenEarnings = 5;
inline constexpr int kScreenHistorical = 6;
inline constexpr int kScreenDailyData = 7;
inline constexpr int kScreenFunctionEditor = 8;
inline constexpr int kScreenRunWindow = 9;

// Screen kinds, for the key hook.
inline constexpr int kKindNone = 0;
inline constexpr int kKindTable = 1;          // table display, editor value windows
inline constexpr int kKindSelectionList = 2;  // editor selection lists
inline constexpr int kKindEditorMain = 3;     // editor main window
inline constexpr int kKindNameEntry = 4;      // save dialog, editor name entries
inline constexpr int kKindButtons = 5;        // screens of push buttons
inline constexpr int kKindForm = 6;           // option lists, data forms, selection windows
inline constexpr int kKindRunWindow = 7;      // system date, updater run window

// Step codes.
inline constexpr int kStepNext = 1;
inline constexpr int kStepPrevious = -1;
inline constexpr int kStepClosed = 0;
inline constexpr int kStepTab = 9;
inline constexpr int kStepShiftTab = 10;

struct TextAttributes {
  uint8_t header = 110;
  uint8_t fourth = 76;
  uint8_t label = 31;
  uint8_t title = 15;
};

struct ScreenState {
  int screen_number = kScreenStartup;
  int screen_kind = kKindNone;
  int step_code = 0;
  int closing_key = 0;
  int enter_accepts = 0;
  bool colour_screen_open = false;  // F5 does not open a second colour screen
  TextAttributes attributes;

  // Monochrome screens show all four attributes as 7.
  void set_monochrome() { attributes = {7, 7, 7, 7}; }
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
