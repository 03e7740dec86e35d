// What the analyzer's text screens share: opening a window or ending the
// program when it cannot be created, entering a screen (its number and its
// colour map), running a window's event loop under the key hook, and the
// numbered lines of the screens' lists.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/screens/program_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

// The top corners of a list frame that continues the box above it (double
// vertical lines with single horizontal junctions, code page 437).
inline constexpr uint8_t kJunctionLeft = 199, kJunctionRight = 182;

// A push button of a screen's layout table.
template <class Command>
struct ButtonPlace {
  Command command;
  const char* label;
  int row, col;
  const char* help_key;
  bool group_start;
};

// The window, or the fatal error `message` when it cannot be created.
std::unique_ptr<ui::Window> open_window(ui::Kit& kit, const ui::WindowSpec& spec,
                                        std::string_view message = "OUT OF MEMORY");

// Sets the screen number and loads its colour map into the palette.
void enter_screen(ui::Kit& kit, ScreenState& state, const CoreState& core, ScreenNumber screen);

// Runs the window's event loop with screen kind `kind` under the key hook
// (the kind before it again afterwards) and returns how it ended: command
// or closing key, and the key hook's step code. Closing measures the
// memory low-water mark of `core`.
ui::Ending run_window(ui::Kit& kit, ui::Window& window, ScreenState& state, CoreState& core, ScreenKind kind);

// "[%2.2d]  " with `number`, overwritten from its sixth character on by
// `text`, blank-padded (or cut) to `width`.
std::string numbered_line(int number, std::string_view text, size_t width);

// `text` blank-padded or cut to `width` characters.
std::string padded(std::string_view text, size_t width);

}  // namespace zeb
