// CacheUniverse: table evaluation's view of the stocks (StockUniverse) over
// the run's stock cache. Fetches go through the cache, so walking the stocks
// in ascending order loads each cache window once; with expanded memory the
// record handed out is the transfer buffer, valid until the next fetch.
#pragma once

#include "analyzer/engine/stock_universe.h"
#include "core/run_state.h"
#include "core/stock_cache.h"

namespace zeb {

class CacheUniverse final : public StockUniverse {
 public:
  CacheUniverse(CoreState& core, StockCache& cache) : core_(core), cache_(cache) {}

  int count() const override { return cache_.stock_count(); }
  // A stock that cannot be fetched (an expanded-memory failure, a stock list
  // gone missing) reads as an empty record.
  StockRecord& fetch(int number) override;
  void store(int number) override;
  int current() const override { return cache_.current_stock; }
  Status load_earnings() override;

 private:
  CoreState& core_;
  StockCache& cache_;
  StockRecord empty_;
};

}  // namespace zeb
