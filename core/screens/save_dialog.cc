/*
 * Decides whether a modified file is written back, and runs the window that asks the user.
 * confirm_save passes the note's text to a callback and reads the answer, and save_colour_file
 * writes only after that. save_dialog_on wraps run_save_dialog as such a callback, so the deciding
 * code needs no kit or window of its own.
 */
#include "core/screens/save_dialog.h"

#include "core/base/memory_mark.h"
#include "core/files/colour_file.h"
#include "core/screens/key_hook.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

std::string_view save_note_text(SaveNote note) {
  return note == SaveNote::kColourFile ? "   NOTE - COLOR FILE HAS BEEN MODIFIED   "
                                       : "   NOTE - TABLE FILE HAS BEEN MODIFIED   ";
}

bool confirm_save(const CoreState& state, SaveNote note, const SaveDialogScreen& screen) {
  // An empty callback counts as consent. Calling an empty std::function below would throw
  // std::bad_function_call.
  if (!state.run.interactive || !screen) return true;
  return screen(save_note_text(note)) != SaveAnswer::kDoNotSave;
}

Status save_colour_file(CoreState& state, const SaveDialogScreen& screen) {
  // A declined save and a successful write can both return ok, so the status does not tell them
  // apart.
  if (!confirm_save(state, SaveNote::kColourFile, screen)) return Status::ok();
  return write_colour_file(state);
}

}  // namespace zeb

namespace zeb {

SaveAnswer run_save_dialog(ui::Kit& kit, ScreenState& screen, std::string_view note, MemoryMark* memory) {
  std::unique_ptr<ui::Window> w =
      kit.create_window({.top = 5, .left = 12, .bottom = 13, .right = 67, .title = "  SAVE DATA FILE  "});
  if (!w) kit.fatal("OUT OF MEMORY");
  w->print(1, 6, note, screen.attributes.label);
  w->add_button({.row = 4,
                 .col = 3,
                 .label = "    SAVE CHANGES     ",
                 .command = SaveAnswer::kSave,
                 .help_key = "O01",
                 .group_start = true,
                 .ends = true});
  w->add_button({.row = 4,
                 .col = 29,
                 .label = " DO NOT SAVE CHANGES ",
                 .command = SaveAnswer::kDoNotSave,
                 .help_key = "O02",
                 .ends = true});
  std::function<void()> measure;
  if (memory) measure = [memory] { memory->measure(); };
  const ui::Ending ending = run_screen(kit, *w, screen, ScreenKind::kNameEntry, measure);
  // Losing the changes takes the second button; every other ending becomes kSave.
  return ending.is(SaveAnswer::kDoNotSave) ? SaveAnswer::kDoNotSave : SaveAnswer::kSave;
}

SaveDialogScreen save_dialog_on(ui::Kit& kit, ScreenState& screen, MemoryMark* memory) {
  // The kit, the screen state and the memory mark are not copied, so they must outlive the
  // returned function.
  return
      [&kit, &screen, memory](std::string_view note) { return run_save_dialog(kit, screen, note, memory); };
}

}  // namespace zeb
