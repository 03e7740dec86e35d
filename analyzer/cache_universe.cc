/*
 * Passes stock records from the shared cache to table evaluation, writing back only the cache's
 * current stock.
 */
#include "analyzer/cache_universe.h"

#include "core/earnings_file.h"

namespace zeb {

StockRecord& CacheUniverse::fetch(int number) {
  if (cache_.get_stock(core_, number) < 0) {
    // Clears whatever an earlier caller wrote.
    empty_ = StockRecord();
    return empty_;
  }
  return cache_.current();
}

void CacheUniverse::store(int number) {
  if (cache_.current_stock == number) cache_.store(core_, number);
}

Status CacheUniverse::load_earnings() { return read_earnings_file(core_, cache_); }

}  // namespace zeb
