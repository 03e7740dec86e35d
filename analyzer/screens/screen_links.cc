#include "analyzer/screens/screen_links.h"

#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {

// Until the data screens are built their entries return at once.
void enter_historical_data(ui::Kit&, Session&) {}
void enter_daily_data(ui::Kit&, Session&) {}
void enter_earnings(ui::Kit&, Session&) {}

int enter_graph_display(ui::Kit& kit, Session& s) { return run_graph_display(s, kit); }

}  // namespace zeb
