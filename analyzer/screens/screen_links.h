// The screens the main screen and its option list enter that are built in
// their own files: the data screens and the graph display. Every entry goes
// through here, so that each screen is connected in one place.
#pragma once

#include "analyzer/session.h"
#include "core/ui/kit.h"

namespace zeb {

void enter_historical_data(ui::Kit& kit, Session& session);
void enter_daily_data(ui::Kit& kit, Session& session);
void enter_earnings(ui::Kit& kit, Session& session);

// The graph display of the current table for the current stock; returns
// the key that ended it (F2 asks for the table display).
int enter_graph_display(ui::Kit& kit, Session& session);

}  // namespace zeb
