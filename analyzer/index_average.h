// Start-up of the stock cache and the index average (stock 0): allocating
// the record slots and expanded-memory blocks, reading the index record, and
// recomputing it from all stocks when the current trading day has moved.
#pragma once

#include <cstdint>
#include <string>

#include "core/expanded_memory.h"
#include "core/run_state.h"
#include "core/status.h"
#include "core/stock_cache.h"

namespace zeb {

// How a start-up step of the cache ended. Messages are the start-up window's.
struct CacheStartup {
  enum class Outcome {
    kOk,
    kMemory,              // "**** MEMORY ALLOCATION FAILED" (or the EMS start text): failure B
    kExpandedBlocks,      // the EMS allocation message is already shown: pause, then fail
    kOpenFailed,          // a file could not be opened: failure A naming `file`
  };
  Outcome outcome = Outcome::kOk;
  std::string message;    // for kMemory: the text to show at row 2, column 2
  SystemFile file = SystemFile::kStockList;  // for kOpenFailed
  bool ok() const { return outcome == Outcome::kOk; }
};

// Limits for allocating record slots (tests and trials of small machines):
// the environment variable ZEB_RECORD_SLOTS sets how many slots can exist.
inline constexpr const char* kRecordSlotsVariable = "ZEB_RECORD_SLOTS";
struct MemoryLimits {
  int record_slots = -1;          // -1: no limit
  static MemoryLimits from_environment();
};

// Allocates the record slots and, with expanded memory, its blocks; cuts the
// cache size when memory runs short (the run settings' cache size follows),
// shows the expanded-memory failure at row 2, column 2 and logs the memory
// line. `memory` is the expanded-memory pool to use.
CacheStartup allocate_stock_cache(CoreState& core, StockCache& cache, const MemoryLimits& limits,
                                  ExpandedMemory memory);

// Prepares the index record, reads its stock file, then either recomputes
// the index average (its last-update day is not the current trading day) or
// loads the first cache window. Afterwards the stock list has been read and
// the cache loaded.
CacheStartup bring_index_average_up_to_date(CoreState& core, StockCache& cache);

// Recomputes the index record from stocks 1 .. min(N, index stock count) and
// writes its stock file.
CacheStartup recompute_index_average(CoreState& core, StockCache& cache);

// The index average's price ratio of one day's price against the stock's
// reference price, in hundredths of a percent (10000 = at the reference).
int64_t index_price_ratio(int32_t price, int32_t reference);

}  // namespace zeb
