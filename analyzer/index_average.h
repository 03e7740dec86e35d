// Start-up of the index average (stock 0): reading the index record and
// recomputing it from all stocks when the current trading day has moved.
// The slot and block allocation before it lives in core/market/stock_cache_startup.h.
#pragma once

#include <cstdint>

#include "core/files/run_state.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_startup.h"

namespace zeb {

// Prepares the index record, reads its stock file, then either recomputes
// the index average (its last-update day is not the current trading day) or
// loads the first cache window (a missing or broken index file is
// recomputed). Afterwards the stock list has been read and the cache loaded.
StartupFailure bring_index_average_up_to_date(CoreState& core, StockCache& cache);

// Recomputes the index record from stocks 1 .. min(N, index stock count) and
// writes its stock file, unless no stock had data on any day or a stock
// file of the range could not be read (then it is logged, kept for the run
// and computed again at the next start). A stored index without any day of
// data is computed again too.
StartupFailure recompute_index_average(CoreState& core, StockCache& cache);

// The index average's price ratio of one day's price against the stock's
// reference price, in hundredths of a percent (10000 = at the reference).
int64_t index_price_ratio(int32_t price, int32_t reference);

}  // namespace zeb
