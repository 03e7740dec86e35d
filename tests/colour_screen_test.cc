#include "core/screens/colour_screen.h"

#include <gtest/gtest.h>

#include "core/screens/palette.h"

namespace zeb {
namespace {

TEST(ColourStep, WrapsAtTheEndsOfTheRange) {
  struct Case {
    bool palette;
    int before;
    int step;
    int after;
  } cases[] = {
      {true, 63, +1, 0},
      {true, 0, -1, 63},
      {true, 15, +1, 16},
      {true, 7, -1, 6},
      {false, 15, +1, 0},
      {false, 0, -1, 15},
      {false, 14, +1, 15},
      // A value out of the smaller range (read with palette programming) wraps to 0.
      {false, 40, +1, 0},
  };
  for (const auto& c : cases) {
    ColourTable colours;
    colours.maps[4][3] = static_cast<int16_t>(c.before);
    EXPECT_EQ(step_colour(colours, 4, 3, c.step, c.palette), c.after);
    EXPECT_EQ(colours.maps[4][3], c.after);
    EXPECT_TRUE(colours.changed);
  }
}

TEST(ColourStep, ChangedEvenWhenSteppedBack) {
  ColourTable colours;
  step_colour(colours, 1, 0, +1, true);
  step_colour(colours, 1, 0, -1, true);
  EXPECT_EQ(colours.maps[1][0], 0);
  EXPECT_TRUE(colours.changed);
}

TEST(ColourScreenTexts, ItemsAndHelpKeys) {
  EXPECT_EQ(colour_item_text(0, 0), "COLOR 00=00");
  EXPECT_EQ(colour_item_text(15, 63), "COLOR 15=63");
  EXPECT_STREQ(colour_help_key(2), "H27");
  EXPECT_STREQ(colour_help_key(9), "H26");
}

TEST(Palette, RegistersAreTheLowBytesAndABlackBorder) {
  ColourTable colours;
  for (int i = 0; i < 16; ++i) colours.maps[9][static_cast<size_t>(i)] = static_cast<int16_t>(i * 4 + 300);
  auto regs = palette_registers(colours, 9);
  EXPECT_EQ(regs[1], static_cast<uint8_t>(304 & 0xFF));
  EXPECT_EQ(regs[16], 0);
}

}  // namespace
}  // namespace zeb

#include "core/screens/key_hook.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {
namespace {

struct ColourScreenTest : ::testing::Test {
  ColourScreenTest() : kit(std::make_unique<ui::MemoryBackend>()) {}
  ui::MemoryBackend& input() { return *kit.memory(); }
  ui::Kit kit;
  CoreState core;
  ScreenState screen;
};

TEST_F(ColourScreenTest, StepsEntriesAndShowsSwatchesAndPalette) {
  core.run.palette_programming = true;
  for (int i = 0; i < 16; ++i) core.colours.maps[9][static_cast<size_t>(i)] = static_cast<int16_t>(i);
  core.colours.maps[9][0] = 63;
  screen.screen_number = ScreenNumber::kRunWindow;
  screen.screen_kind = ScreenKind::kRunWindow;
  // Entry 1 (63) up wraps to 0; Down, then "-" twice steps entry 2 from 1 to 63.
  input().push_key('+');
  input().push_key(ui::kKeyDown);
  input().push_key('-');
  input().push_key('-');
  input().push_key(ui::kKeyEsc);
  run_colour_screen(kit, core, screen, 9);
  EXPECT_EQ(core.colours.maps[9][0], 0);
  EXPECT_EQ(core.colours.maps[9][1], 63);
  EXPECT_TRUE(core.colours.changed);
  EXPECT_EQ(input().palette()[1], 63);
  EXPECT_EQ(input().palette()[0], 0);
}

TEST_F(ColourScreenTest, WithoutPaletteProgrammingTheRangeIs15AndThePaletteStays) {
  core.colours.maps[2][0] = 15;
  input().push_key('+');
  input().push_key(ui::kKeyEsc);
  run_colour_screen(kit, core, screen, 2);
  EXPECT_EQ(core.colours.maps[2][0], 0);
  EXPECT_EQ(input().palette(), (std::array<int, 16>{}));
}

// Each entry's swatch stands on its item's row and shows the entry's value:
// under palette programming as text colour i, whose palette register holds
// the value; without it the value is a colour number and drawn as such.
TEST_F(ColourScreenTest, EachSwatchStandsBesideItsEntryAndShowsItsValue) {
  for (bool palette : {true, false}) {
    core.run.palette_programming = palette;
    const int largest = largest_colour_value(palette);
    for (int i = 0; i < 16; ++i)
      core.colours.maps[2][static_cast<size_t>(i)] = static_cast<int16_t>((i * 7 + 3) % (largest + 1));
    // Step entry 4 up twice and entry 5 down once; the swatches follow.
    for (int k : {int(ui::kKeyDown), int(ui::kKeyDown), int(ui::kKeyDown), int(ui::kKeyDown), int('+'),
                  int('+'), int(ui::kKeyDown), int('-'), int(ui::kKeyEsc)})
      input().push_key(k);
    run_colour_screen(kit, core, screen, 2);
    const ui::CellGrid grid = input().screen();
    // Window rows 2..21, columns 29..50: the list's frame, then its items
    // from screen row 4 and column 31; the swatches at column 44.
    for (int i = 0; i < 16; ++i) {
      const int value = core.colours.maps[2][static_cast<size_t>(i)];
      const int row = 4 + i;
      EXPECT_EQ(grid.text_at(row, 31, 11), colour_item_text(i, value)) << palette << " " << i;
      for (int c = 44; c < 49; ++c) EXPECT_EQ(grid.at(row, c).ch, 178) << i;
      const int attr = grid.at(row, 44).attr;
      const int shown = palette ? input().palette()[static_cast<size_t>(attr & 15)] : attr & 15;
      EXPECT_EQ(shown, value) << "palette " << palette << ", entry " << i;
    }
    EXPECT_EQ(core.colours.maps[2][4], (4 * 7 + 3 + 2) % (largest + 1));
    EXPECT_EQ(core.colours.maps[2][5], (5 * 7 + 3 - 1) % (largest + 1));
    // Nothing of the list or the swatches lies beyond the last entry's row.
    EXPECT_EQ(grid.text_at(20, 31, 11), std::string(11, '\xCD')) << palette;
    EXPECT_NE(grid.at(20, 44).ch, 178);
  }
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// Any keys and clicks: the screen ends and every entry stays in its range.
TEST_F(ColourScreenTest, SurvivesAnyKeys) {
  const int keys[] = {'+',           '-',          ui::kKeyEnter, ui::kKeyUp,  ui::kKeyDown,     ui::kKeyPgUp,
                      ui::kKeyPgDn,  ui::kKeyHome, ui::kKeyEnd,   ui::kKeyTab, ui::kKeyShiftTab, ui::kKeyLeft,
                      ui::kKeyRight, ui::kKeyF4,   ui::kKeyF5,    'x',         ui::kKeyAltF2};
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (bool palette : {true, false}) {
    core.run.palette_programming = palette;
    for (int i = 0; i < 16; ++i) core.colours.maps[2][static_cast<size_t>(i)] = static_cast<int16_t>(i);
    install_colour_hot_key(kit, core, screen);
    for (int i = 0; i < 600; ++i) {
      if (next() % 9 == 0) {
        input().push_mouse(next() % 2 ? ui::EventKind::kMouseLeft : ui::EventKind::kMouseOther,
                           static_cast<int>(next() % 25), static_cast<int>(next() % 80));
      } else {
        input().push_key(keys[next() % (sizeof keys / sizeof keys[0])]);
      }
    }
    input().push_key(ui::kKeyEsc);
    // An Esc closes the screen early, or the help window that F4 opened:
    // the screen runs again until the keys are used up (the last run may
    // find none left and close as without a terminal, which it notes).
    ::testing::internal::CaptureStderr();
    while (!input().script_empty()) run_colour_screen(kit, core, screen, 2);
    ::testing::internal::GetCapturedStderr();
    const int largest = largest_colour_value(palette);
    for (int i = 0; i < 16; ++i) {
      const int value = core.colours.maps[2][static_cast<size_t>(i)];
      EXPECT_GE(value, 0);
      EXPECT_LE(value, largest);
    }
  }
}

TEST_F(ColourScreenTest, F5OpensTheColourScreenForTheScreenShownOnce) {
  core.run.palette_programming = true;
  screen.screen_number = ScreenNumber::kSystemDate;
  screen.screen_kind = ScreenKind::kRunWindow;
  install_colour_hot_key(kit, core, screen);
  auto window = kit.create_window({.top = 5, .left = 7, .bottom = 16, .right = 72, .title = "X"});
  window->add_button({.row = 1, .col = 1, .label = " OK ", .command = 1, .ends = true});
  kit.set_key_hook(make_key_hook(screen));
  input().push_key(ui::kKeyF5);
  input().push_key(ui::kKeyF5);   // on the colour screen: nothing
  input().push_key('+');          // entry 0 of map 4
  input().push_key(ui::kKeyEsc);  // closes the colour screen
  input().push_key('+');          // presses OK on the screen below, step next
  EXPECT_EQ(kit.run(*window), ui::Ending::with_command(1).with_step(kStepNext));
  EXPECT_EQ(core.colours.maps[4][0], 1);
  EXPECT_EQ(screen.screen_number, ScreenNumber::kSystemDate);
  EXPECT_EQ(screen.screen_kind, ScreenKind::kRunWindow);
  EXPECT_TRUE(input().script_empty());
}

// Without palette programming F5 opens no colour settings but says why; the
// screen below goes on as itself.
TEST_F(ColourScreenTest, F5WithoutPaletteProgrammingSaysWhy) {
  screen.screen_number = ScreenNumber::kSystemDate;
  screen.screen_kind = ScreenKind::kRunWindow;
  install_colour_hot_key(kit, core, screen);
  auto window = kit.create_window({.top = 5, .left = 7, .bottom = 16, .right = 72, .title = "X"});
  window->add_button({.row = 1, .col = 1, .label = " OK ", .command = 1, .ends = true});
  kit.set_key_hook(make_key_hook(screen));
  std::vector<std::string> seen;
  input().set_before_event([&](const ui::MemoryBackend& m) {
    std::string text;
    for (int row = 0; row < 25; ++row) text += m.screen().row_text(row) + "\n";
    seen.push_back(text);
  });
  input().push_key(ui::kKeyF5);
  input().push_key(ui::kKeyEnter);  // CONTINUE on the note
  input().push_key('+');            // presses OK on the screen below, step next
  EXPECT_EQ(kit.run(*window), ui::Ending::with_command(1).with_step(kStepNext));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[1].find("COLOR SETTINGS"), std::string::npos) << seen[1];
  EXPECT_NE(seen[1].find("NO COLOR SETTINGS: PALETTE PROGRAMMING IS OFF."), std::string::npos) << seen[1];
  EXPECT_NE(seen[1].find("START LIST KEY 23 TURNS IT ON (#23=6)."), std::string::npos) << seen[1];
  EXPECT_EQ(seen[2].find("PALETTE PROGRAMMING IS OFF"), std::string::npos);
  EXPECT_FALSE(core.colours.changed);
  EXPECT_EQ(screen.screen_number, ScreenNumber::kSystemDate);
  EXPECT_EQ(screen.screen_kind, ScreenKind::kRunWindow);
  EXPECT_FALSE(screen.colour_screen_open);
}

}  // namespace
}  // namespace zeb
