// The daily stock data screen: the close and volume of the current
// trading day for a group of up to 260 consecutive stocks, so that one
// day's data can be checked and corrected across the stock list. Changed
// stocks are written back (record and stock file) when the group is left;
// CANCEL CHANGES leaves without writing.
#pragma once

#include "analyzer/screens/data_screen_parts.h"
#include "core/ui/kit.h"

namespace zeb {

inline constexpr int kGroupSize = 260;

// Runs the screen from the group that starts after `run.page_start`
// stocks; the group start stays where the user moved it.
void run_daily_data_screen(ui::Kit& kit, const DataScreenRun& run);

}  // namespace zeb
