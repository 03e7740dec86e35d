// Writing imported quotes: puts the quotes the capture import collected into
// the stock records and stock files (at the end of each daily cache window
// and of each historical stock), performs the holiday update and reports the
// totals of a run.
#pragma once

#include "updater/capture_import.h"

namespace zeb {

// Sets the update day of every stock to price 0 and volume 0 and writes
// every stock file; afterwards next_stock is above the number of stocks.
void holiday_update(ImportState& state, ImportContext& context);

// End of the capture log in a daily update: writes the window's quotes into
// the update day of each of its stocks, then moves on to the next window.
void write_daily_window(ImportState& state, ImportContext& context);

// End of a historical stock: writes the days collected for the stock being
// filled (nothing when no day was collected).
void write_historical_stock(ImportState& state, ImportContext& context);

// Summary lines at the end of a historical update.
void report_totals(ImportState& state, ImportContext& context);

}  // namespace zeb
