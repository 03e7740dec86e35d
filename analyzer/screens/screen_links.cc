#include "analyzer/screens/screen_links.h"

#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {

// Until the data screens are built their entries return at once.
void enter_historical_data(ui::Kit&, Session&) {}
void enter_daily_data(ui::Kit&, Session&) {}
void enter_earnings(ui::Kit&, Session&) {}

int enter_graph_display(ui::Kit& kit, Session& s) {
  // Without a graph display the screen goes back to text mode at once, as a
  // display type without a graphics driver does, and ends as Esc would.
  enter_screen(kit, s, ScreenNumber::kGraph);
  kit.pause(300);
  s.screen.closing_key = ui::kKeyEsc;
  s.screen.step_code = kStepClosed;
  return ui::kKeyEsc;
}

}  // namespace zeb
