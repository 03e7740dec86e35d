// The screen an interactive analyzer run shows once start-up has finished:
// what was loaded (stocks, system date, tables) and how to get at the
// tables from here, with END to finish the run. It stands where the main
// screen will be.
#pragma once

#include <string>
#include <vector>

#include "analyzer/session.h"
#include "core/ui/kit.h"

namespace zeb {

// The summary lines the screen shows, one string per row.
std::vector<std::string> ready_summary(const Session& session);

// Every table by number and name, as the list shows them ("01 NAME").
std::vector<std::string> ready_table_items(const Session& session);

// Runs the screen until END, Esc or the right mouse button.
void run_ready_screen(ui::Kit& kit, Session& session);

}  // namespace zeb
