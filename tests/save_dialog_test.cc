// The save dialog on the in-memory screen: what the user's keys answer.
#include "core/screens/save_dialog.h"

#include <gtest/gtest.h>

#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {
namespace {

TEST(SaveDialogTest, KeysGiveTheirAnswers) {
  struct Case {
    const char* name;
    std::vector<ui::Event> keys;
    SaveAnswer answer;
  } cases[] = {
      {"Enter on the first button", {ui::Event::key_press(ui::kKeyEnter)}, SaveAnswer::kSave},
      {"Tab, then Enter",
       {ui::Event::key_press(ui::kKeyTab), ui::Event::key_press(ui::kKeyEnter)},
       SaveAnswer::kDoNotSave},
      {"Right, then Enter",
       {ui::Event::key_press(ui::kKeyRight), ui::Event::key_press(ui::kKeyEnter)},
       SaveAnswer::kDoNotSave},
      {"Esc", {ui::Event::key_press(ui::kKeyEsc)}, SaveAnswer::kSave},
      {"Esc with a modifier", {ui::Event::key_press(ui::kKeyEsc, 8)}, SaveAnswer::kSave},
      {"right mouse button", {ui::Event::mouse(ui::EventKind::kMouseRight, 9, 40)}, SaveAnswer::kSave},
      // "-" is handed on unchanged here: it neither presses nor moves.
      {"minus, then Esc", {ui::Event::key_press('-'), ui::Event::key_press(ui::kKeyEsc)}, SaveAnswer::kSave},
      {"Tab, minus, then Esc",
       {ui::Event::key_press(ui::kKeyTab), ui::Event::key_press('-'), ui::Event::key_press(ui::kKeyEsc)},
       SaveAnswer::kSave},
      {"no input at all", {}, SaveAnswer::kSave},
  };
  for (const Case& c : cases) {
    auto backend = std::make_unique<ui::MemoryBackend>();
    ui::MemoryBackend& memory = *backend;
    ui::Kit kit(std::move(backend));
    for (const ui::Event& e : c.keys) memory.push(e);
    ScreenState screen;
    EXPECT_EQ(run_save_dialog(kit, screen, save_note_text(SaveNote::kTableFile)), c.answer) << c.name;
    EXPECT_EQ(screen.screen_kind, ScreenKind::kNone) << c.name;
    EXPECT_TRUE(memory.script_empty()) << c.name;
  }
}

TEST(SaveDialogTest, ShowsTitleNoteAndButtons) {
  auto backend = std::make_unique<ui::MemoryBackend>();
  ui::MemoryBackend& memory = *backend;
  ui::Kit kit(std::move(backend));
  ScreenState screen;
  ScreenKind kind_while_running = ScreenKind::kNone;
  // F5 is handed on to the hot key, which looks at the screen while the dialog runs.
  ui::CellGrid shown;
  // The callback is the only chance to see the dialog, as run_save_dialog returns after it has
  // closed. It copies the screen into a local that is checked later.
  kit.set_hot_key(ui::kKeyF5, [&] {
    kind_while_running = screen.screen_kind;
    shown = kit.screen();
  });
  memory.push_key(ui::kKeyF5);
  // Needed to end the dialog after F5, which does not close it.
  memory.push_key(ui::kKeyEsc);
  run_save_dialog(kit, screen, save_note_text(SaveNote::kColourFile));
  EXPECT_EQ(kind_while_running, ScreenKind::kNameEntry);
  EXPECT_NE(shown.row_text(5).find("  SAVE DATA FILE  "), std::string::npos) << shown.row_text(5);
  // Inside the frame: the note at row 1, column 6; the buttons on row 4.
  EXPECT_EQ(shown.text_at(7, 19, 41), "   NOTE - COLOR FILE HAS BEEN MODIFIED   ");
  // The inside of the frame starts at screen row 6 and column 13, so the note is at row 7, column
  // 19, and button row 4 is screen row 10.
  EXPECT_NE(shown.row_text(10).find("SAVE CHANGES"), std::string::npos) << shown.row_text(10);
  EXPECT_NE(shown.row_text(10).find("DO NOT SAVE CHANGES"), std::string::npos);
}

}  // namespace
}  // namespace zeb
