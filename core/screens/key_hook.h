// The program-wide key hook: turns a few keys into the program's own
// navigation (next and previous, paging, closing) by the screen state, and
// gives the event its step, which the window's ending carries (the closing
// key is the ending's key). Every text screen installs it.
#pragma once

#include <functional>

#include "core/screens/screen_state.h"
#include "core/ui/event.h"
#include "core/ui/kit.h"

namespace zeb {

// What the hook does to the window whose loop runs.
class HookActions {
 public:
  virtual ~HookActions() = default;
  virtual void post(ui::WindowMessage message) = 0;
  // Gives the event being handled a step code (kStepNext ...): the ending
  // of the window carries it when this event ends it.
  virtual void set_step(int step) = 0;
  // Commits the window's list (the editor's selection list or column list).
  virtual void commit_list() = 0;
  // Measures free memory and lowers the low-water mark.
  virtual void measure_memory() = 0;
  // Whether the focused control is a list on one of its blank filler
  // lines, where Enter chooses nothing.
  virtual bool on_blank_list_line() const { return false; }
};

// Applies the rules to one event; the key may be rewritten.
ui::HookResult apply_key_hook(ScreenState& state, ui::Event& event, HookActions& actions);

// Closes the screen: screen number 0, memory measured, the editor's list
// committed (kinds 2 and 3), accept posted (kinds above 0), end posted.
void close_screen(ScreenState& state, HookActions& actions);

// The hook for Kit::set_key_hook over `state`; closing a screen calls
// `measure_memory` (the memory low-water mark's measure) when given.
ui::KeyHook make_key_hook(ScreenState& state, std::function<void()> measure_memory = {});

// What every text screen does around its event loop: set the screen kind,
// focus the first control (unless one has the focus), install the hook over
// `state`, run the loop, give the whole screen state back as it was before
// the loop (the hook's close sets screen number 0, callbacks set numbers and
// kinds; a screen run over another leaves it as it found it) and return how
// the window ended: command or closing key, and the step. The caller sets
// the screen number and the Enter-accepts flag before and destroys the
// window after. The colour settings screen runs with the kind of the screen
// it was opened from.
ui::Ending run_screen(ui::Kit& kit, ui::Window& window, ScreenState& state, ScreenKind kind,
                      std::function<void()> measure_memory = {});

}  // namespace zeb
