#include "updater/cache_quote_store.h"

#include <algorithm>

namespace zeb {

Status CacheQuoteStore::load_window(int first) {
  cache_.set_window_first(first);
  cache_.requested_stock = first;
  cache_.current_stock = first;
  return cache_.reload(core_);
}

void CacheQuoteStore::build_index() {
  indexed_ = true;
  for (int n = 1; n <= cache_.stock_count(); ++n) {
    if (cache_.get_symbol(core_, n) != n) continue;
    index_[cache_.symbol_buffer()].push_back(n);
  }
}

int CacheQuoteStore::find_symbol(std::string_view symbol, int first, int last) {
  if (!indexed_) build_index();
  auto it = index_.find(std::string(symbol));
  if (it == index_.end()) return 0;
  first = std::max(first, 1);
  last = std::min(last, cache_.stock_count());
  for (int n : it->second) {
    if (n < first || n > last) continue;
    if (cache_.get_stock(core_, n) != n) continue;
    if (cache_.current().flag() == '$') continue;
    return n;
  }
  return 0;
}

int CacheQuoteStore::first_with_symbol(std::string_view symbol, int& count) {
  if (!indexed_) build_index();
  auto it = index_.find(std::string(symbol));
  count = it == index_.end() ? 0 : static_cast<int>(it->second.size());
  return count ? it->second.front() : 0;
}

StockRecord& CacheQuoteStore::fetch(int stock) {
  cache_.get_stock(core_, stock);
  return cache_.current();
}

void CacheQuoteStore::store(int stock) { cache_.store(core_, stock); }

Status CacheQuoteStore::write_stock_file(int stock) {
  if (cache_.current_stock != stock && cache_.get_stock(core_, stock) != stock)
    return Status::not_found("stock not in the stock list");
  return cache_.write_current(core_);
}

}  // namespace zeb
