// The quote store of a real run: the import and the quote writer reach the
// stock cache through it. Symbol searches go through an index of the stock
// list's symbols, built once, so that a search does not load cache windows
// until the stock is found. The index is one sorted array of packed symbols
// and stock numbers: a symbol's stocks lie side by side in ascending order.
// (Stock-list symbols have at most 7 characters; a longer one goes to a map
// of its own.)
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/files/run_state.h"
#include "core/market/stock_cache.h"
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
  // The stocks carrying `symbol`, in ascending order.
  std::pair<const int*, const int*> stocks_of(std::string_view symbol);

  CoreState& core_;
  StockCache& cache_;
  bool indexed_ = false;
  struct Entry {
    uint64_t key = 0;   // the symbol's characters, first one highest
    int stock = 0;
  };
  std::vector<Entry> index_;
  std::vector<int> stocks_;   // index_'s stock numbers, side by side
  std::unordered_map<std::string, std::vector<int>> long_symbols_;
};

}  // namespace zeb
