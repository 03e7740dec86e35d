// The state both programs hold for a whole run: the core state of the
// system files, the screen state every text screen and the key hook share,
// the stock cache, the graphics, and the last trading day shown on graphs
// (the system date screen keeps it in step with the date). Each program's
// session struct extends it with what only that program needs (the
// analyzer's current stock among it). The stock cache owns its own state
// and is changed only through its operations.
#pragma once

#include "core/files/run_state.h"
#include "core/gfx/graphics.h"
#include "core/market/stock_cache.h"
#include "core/screens/screen_state.h"

namespace zeb {

struct ProgramState {
  CoreState core;
  ScreenState screen;
  StockCache cache;
  gfx::Graphics graphics;
  int last_graph_day = 0;  // the last trading day shown on graphs
};

}  // namespace zeb
