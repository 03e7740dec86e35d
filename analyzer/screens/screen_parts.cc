/*
 * Gathers the steps the screens share: opening a window or stopping with a message, switching
 * number and palette, running the event loop with a memory measurement hooked in, and fitting text
 * to a width.
 */
#include "analyzer/screens/screen_parts.h"

#include <cstdio>

#include "core/screens/key_hook.h"
#include "core/screens/palette.h"

namespace zeb {

std::unique_ptr<ui::Window> open_window(ui::Kit& kit, const ui::WindowSpec& spec, std::string_view message) {
  std::unique_ptr<ui::Window> w = kit.create_window(spec);
  if (!w) kit.fatal(message);
  return w;
}

void enter_screen(ui::Kit& kit, ScreenState& state, const CoreState& core, ScreenNumber screen) {
  state.screen_number = screen;
  load_palette(kit, core, screen);
}

ui::Ending run_window(ui::Kit& kit, ui::Window& window, ScreenState& state, CoreState& core,
                      ScreenKind kind) {
  return run_screen(kit, window, state, kind, [&core] { core.memory.measure(); });
}

std::string padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// The head is cut to 5 characters so that names line up: 7 gives "[07] " and 100 gives "[100]"
// with no blank.
std::string numbered_line(int number, std::string_view text, size_t width) {
  char head[16];
  std::snprintf(head, sizeof head, "[%2.2d]  ", number);
  std::string line = head;
  line.resize(5);
  line += text;
  return padded(line, width);
}

}  // namespace zeb
