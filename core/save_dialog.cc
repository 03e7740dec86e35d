/*
 * Asks whether a changed file is to be saved, and writes the colour file unless the answer is no;
 * declining counts as success.
 */
#include "core/save_dialog.h"

#include "core/colour_file.h"

namespace zeb {

std::string_view save_note_text(SaveNote note) {
  return note == SaveNote::kColourFile ? "   NOTE - COLOR FILE HAS BEEN MODIFIED   "
                                       : "   NOTE - TABLE FILE HAS BEEN MODIFIED   ";
}

bool confirm_save(const CoreState& state, SaveNote note, const SaveDialogScreen& screen) {
  // Without a user or a dialog to ask, the answer is to save.
  if (!state.run.interactive || !screen) return true;
  return screen(save_note_text(note)) != kDoNotSaveAnswer;
}

Status save_colour_file(CoreState& state, const SaveDialogScreen& screen) {
  if (!confirm_save(state, SaveNote::kColourFile, screen)) return Status::ok();
  return write_colour_file(state);
}

}  // namespace zeb
