// The historical data screen: the current stock's year of closes and
// volumes day by day or week by week. The user corrects a day (MODIFY
// VALUES), adjusts the prices up to the selected day for a split or a
// distribution, writes the list to the log, and steps to the next or
// previous stock. Changes go into a working copy that is written to the
// stock record and its stock file when the stock is left (CANCEL CHANGES
// leaves without writing).
#pragma once

#include "analyzer/screens/data_screen_parts.h"
#include "core/ui/kit.h"

namespace zeb {

// Runs the screen for the current stock; NEXT and PREVIOUS SYMBOL leave
// another stock current.
void run_historical_data_screen(ui::Kit& kit, const DataScreenRun& run);

}  // namespace zeb
