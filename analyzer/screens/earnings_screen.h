// The earnings screen: one stock's sixteen quarters of earnings with their
// four-quarter sums and growth rates, and its valuation over the trading
// year in memory (low, high and last price, earnings per share and
// price/earnings ratios). NEXT and PREVIOUS SYMBOL step through the stocks.
// The earnings file is read for the cache window first; nothing is written.
#pragma once

#include "analyzer/session.h"
#include "core/ui/kit.h"

namespace zeb {

// Runs the screen for the current stock until Esc or the right mouse
// button; the stock stepped to stays current.
void run_earnings_screen(ui::Kit& kit, Session& session);

}  // namespace zeb
