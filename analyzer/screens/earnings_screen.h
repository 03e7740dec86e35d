// The earnings screen: one stock's sixteen quarters of earnings with their
// four-quarter sums and growth rates, and its valuation over the trading
// year in memory (low, high and last price, earnings per share and
// price/earnings ratios). NEXT and PREVIOUS SYMBOL step through the stocks.
// The earnings file is read for the cache window first; nothing is written.
#pragma once

#include "core/market/stock_records.h"
#include "core/screens/program_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

// What the screen reads and changes: the stock records (their earnings
// loaded), the user's current stock (stepped), the screen state and the
// core state.
struct EarningsRun {
  StockRecords& stocks;
  int& current_stock;
  ScreenState& screen;
  CoreState& core;
};

// Runs the screen for the current stock until Esc or the right mouse
// button; the stock stepped to stays current.
void run_earnings_screen(ui::Kit& kit, const EarningsRun& run);

}  // namespace zeb
