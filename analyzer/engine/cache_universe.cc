/*
 * Serves stocks by number through the cache and remembers the last number asked for, which decides
 * whether store writes and which stock is brought back after the earnings are read.
 */
#include "analyzer/engine/cache_universe.h"

#include "core/market/earnings_file.h"

namespace zeb {

StockRecord& CacheUniverse::fetch(int number) {
  // Set before the lookup, so a failed fetch counts as current too.
  current_ = number;
  if (cache_.get_stock(core_, number) < 0) {
    missing_ = StockRecord();
    return missing_;
  }
  return cache_.current();
}

void CacheUniverse::store(int number) {
  if (current_ == number) (void)cache_.store(core_, number);
}

void CacheUniverse::for_each(int first, int last,
                             const std::function<void(int, StockRecord&)>& fn) {
  // Stock 0 lives beside the window; the rest in ascending order loads each
  // cache window once.
  if (first <= 0 && last >= 0) fn(0, fetch(0));
  for (int n = std::max(first, 1); n <= last && n <= count(); ++n) fn(n, fetch(n));
}

std::string CacheUniverse::symbol(int number) {
  if (cache_.get_symbol(core_, number) < 0) return std::string();
  return cache_.symbol_buffer();
}

Status CacheUniverse::load_earnings() {
  const int before = current_;
  Status st = read_earnings_file(core_, cache_);
  // Reading works through the same cache; -1 means nothing was fetched yet.
  if (before >= 0) fetch(before);
  return st;
}

}  // namespace zeb
