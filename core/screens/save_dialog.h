// The save dialog: before a modified colour or table file is written back at
// the end of a run, the user may choose not to save it. A non-interactive run
// never asks and always saves.
#pragma once

#include <functional>
#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"

namespace zeb {

enum class SaveNote { kColourFile, kTableFile };

// The note the dialog shows for each kind of file.
std::string_view save_note_text(SaveNote note);

// The answer of the dialog window: the command of the button that ended
// it. Closing it otherwise (Esc, the right mouse button) saves.
enum class SaveAnswer { kSave = 1, kDoNotSave = 2 };

// Shows the dialog for `note` and returns its answer. The text-window
// screen provides one (run_save_dialog below); tests and runs without a
// terminal provide their own.
using SaveDialogScreen = std::function<SaveAnswer(std::string_view note)>;

// True unless the dialog was answered with "DO NOT SAVE CHANGES".
bool confirm_save(const CoreState& state, SaveNote note, const SaveDialogScreen& screen);

// Asks, then writes the colour file; returns ok without writing when the
// answer was not to save.
Status save_colour_file(CoreState& state, const SaveDialogScreen& screen);

}  // namespace zeb

namespace zeb::ui {
class Kit;
}

namespace zeb {

struct ScreenState;
struct MemoryMark;

// The dialog window "  SAVE DATA FILE  " on the kit: the note and the two
// buttons, run under the program-wide key hook. A window that cannot be
// created ends the program ("OUT OF MEMORY"). Returns the answer.
SaveAnswer run_save_dialog(ui::Kit& kit, ScreenState& screen, std::string_view note,
                           MemoryMark* memory = nullptr);

// The dialog as a SaveDialogScreen over `kit`.
SaveDialogScreen save_dialog_on(ui::Kit& kit, ScreenState& screen, MemoryMark* memory = nullptr);

}  // namespace zeb
