/*
 * Forwards each entry call to the screen that does the work, so callers depend on these four
 * functions and not on the screens' own headers. Only the graph display hands back a result, its
 * closing key.
 */
#include "analyzer/screens/screen_links.h"

#include "analyzer/screens/daily_data_screen.h"
#include "analyzer/screens/earnings_screen.h"
#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/historical_data_screen.h"
#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {

void enter_historical_data(ui::Kit& kit, Session& s) { run_historical_data_screen(kit, s); }
void enter_daily_data(ui::Kit& kit, Session& s) { run_daily_data_screen(kit, s); }
void enter_earnings(ui::Kit& kit, Session& s) { run_earnings_screen(kit, s); }

int enter_graph_display(ui::Kit& kit, Session& s) { return run_graph_display(s, kit); }

}  // namespace zeb
