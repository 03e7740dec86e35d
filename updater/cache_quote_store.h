// The quote store of a real run: the import and the quote writer reach the
// stock cache through it. Symbol searches go through an index of the stock
// list's symbols, built once, so that a search does not load cache windows
// until the stock is found. The index is one sorted array (symbol, then
// stock number): a symbol's stocks lie side by side in ascending order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/run_state.h"
#include "core/stock_cache.h"
#include "updater/capture_import.h"

namespace zeb {

class CacheQuoteStore : public QuoteStore {
 public:
  CacheQuoteStore(CoreState& core, StockCache& cache) : core_(core), cache_(cache) {}

  int stock_count() const override { return cache_.stock_count(); }
  int cache_size() const override { return cache_.size(); }
  int window_first() const override { return cache_.window_first(); }
  Status load_window(int first) override;
  int find_symbol(std::string_view symbol, int first, int last) override;
  int first_with_symbol(std::string_view symbol, int& count) override;
  StockRecord& fetch(int stock) override;
  void store(int stock) override;
  Status write_stock_file(int stock) override;

 private:
  void build_index();
  // The index entries of `symbol`, in ascending stock order.
  std::pair<size_t, size_t> entries_of(std::string_view symbol);

  CoreState& core_;
  StockCache& cache_;
  bool indexed_ = false;
  struct Entry {
    std::string symbol;
    int stock = 0;
  };
  std::vector<Entry> index_;
};

}  // namespace zeb
