// Start-up of the stock cache shared by both programs: allocating the
// record slots and expanded-memory blocks (cutting the cache when memory runs
// short) and naming the index average's record.
#pragma once

#include <string>

#include "core/files/run_state.h"
#include "core/files/startup_failure.h"
#include "core/market/expanded_memory.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_record.h"

namespace zeb {

// Limits for allocating record slots (tests and trials of small machines):
// the environment variable ZEB_RECORD_SLOTS sets how many slots can exist.
inline constexpr const char* kRecordSlotsVariable = "ZEB_RECORD_SLOTS";
struct MemoryLimits {
  int record_slots = -1;  // -1: no limit
  static MemoryLimits from_environment();
};

// Allocates the record slots and, with expanded memory, its blocks; cuts the
// cache size when memory runs short (the run settings' cache size follows),
// reporting the expanded-memory failure as a notice when start-up goes on.
// `memory` is the expanded-memory pool to use.
StartupFailure allocate_stock_cache(CoreState& core, StockCache& cache, const MemoryLimits& limits,
                                    ExpandedMemory memory);

// Gives the index average's record (slot 0) its symbol "INDEX" and its name,
// each with its terminating zero.
void name_index_record(StockRecord& index);

}  // namespace zeb
