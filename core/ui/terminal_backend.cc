#include "core/ui/terminal_backend.h"

namespace zeb::ui {

int curses_colour_of_pc(int pc_colour) {
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[pc_colour & 7] + (pc_colour & 8);
}

std::unique_ptr<Backend> make_terminal_backend(bool mouse) {
  (void)mouse;
  return nullptr;
}

}  // namespace zeb::ui
