// The stock universe of a real run: table evaluation reaching the stocks
// through the stock cache, the earnings file and the run's core state.
#pragma once

#include "analyzer/engine/stock_universe.h"
#include "core/files/run_state.h"
#include "core/market/stock_cache.h"

namespace zeb {

class CacheUniverse : public StockUniverse {
 public:
  CacheUniverse(CoreState& core, StockCache& cache) : core_(core), cache_(cache) {}

  int count() const override { return cache_.stock_count(); }
  // A stock that cannot be fetched reads as a record without data, so that
  // its rows show no data rather than another stock's values.
  StockRecord& fetch(int number) override;
  void store(int number) override;
  int current() const override { return current_; }
  void for_each(int first, int last,
                const std::function<void(int, StockRecord&)>& fn) override;
  std::string symbol(int number) override;
  Status load_earnings() override;

 private:
  CoreState& core_;
  StockCache& cache_;
  StockRecord missing_;
  int current_ = -1;
};

}  // namespace zeb
