/*
 * Shows the nine options in a list and returns the picked row as a MainOption. The row number is
 * cast directly, so the item texts and the enum must keep the same order.
 */
#include "analyzer/screens/option_list.h"

#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

const ui::WindowSpec kWindow{.top = 6, .left = 25, .bottom = 20, .right = 55, .title = "  ZEB OPTIONS  "};

}  // namespace

// Row 4, MODIFY SYMBOL, becomes kModifySymbol = 4. The texts are built on the first call and stay
// valid for later ones.
const std::vector<std::string>& option_items() {
  static const std::vector<std::string> items = {
      " SYSTEM PARAMETERS ", " DAILY DATA        ", " HISTORICAL DATA   ",
      " MODIFY SYMBOL     ", " MODIFY FUNCTION   ", " DISPLAY TABLE     ",
      " DISPLAY GRAPH     ", " LOG TABLE TO DISK ", " END PROGRAM       ",
  };
  return items;
}

MainOption run_option_list(ui::Kit& kit, ScreenState& screen, CoreState& core) {
  std::unique_ptr<ui::Window> w = open_window(kit, kWindow);
  int option = 1;
  w->add_list({.row = 1,
               .col = 4,
               .width = 19,
               .rows = 9,
               .items = option_items(),
               .bound = &option,
               .help_key = "H09",
               .ends = true,
               .on_pick = [&](ui::ListBox&) { screen.screen_number = ScreenNumber::kMain; }});
  screen.screen_number = ScreenNumber::kMain;
  // Must be tested first: option starts at 1, so Esc would otherwise count as SYSTEM PARAMETERS.
  if (run_window(kit, *w, screen, core, ScreenKind::kForm).closed()) return MainOption::kNone;
  if (option < 1 || option > 9) return MainOption::kNone;
  return static_cast<MainOption>(option);
}

}  // namespace zeb
