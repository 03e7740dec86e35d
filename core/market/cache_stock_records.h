// The stock records of a run: the view over the stock cache, its stock
// files and the earnings file. Symbol searches go through an index of the
// stock list's symbols, built at the first search, so that a search loads
// no cache window until the stock is found. The index is one sorted array of
// packed symbols and stock numbers: a symbol's stocks lie side by side in
// ascending order. (Stock-list symbols have at most 7 characters; a longer
// one goes to a map of its own.)
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/files/run_state.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_records.h"

namespace zeb {

class CacheStockRecords : public StockRecords {
 public:
  CacheStockRecords(CoreState& core, StockCache& cache) : core_(core), cache_(cache) {}

  int count() const override { return cache_.stock_count(); }
  int cache_size() const override { return cache_.size(); }
  int window_first() const override { return cache_.window_first(); }
  Status load_window(int first) override;
  StockRecord* get(int n) override;
  int current() const override { return current_; }
  Status store(int n) override;
  Status write_file(int n) override;
  void begin_file_batch() override { cache_.begin_write_batch(); }
  Status commit_files(std::vector<FailedWrite>* failures = nullptr) override {
    return cache_.commit_writes(core_, failures);
  }
  bool file_unread(int n) const override { return cache_.file_unread(n); }
  bool writes_installation_files() const override { return true; }
  bool data_changed() const override { return cache_.data_changed(); }
  void set_data_changed(bool changed) override { cache_.set_data_changed(changed); }
  ReadLayout read_layout(int n) const override { return cache_.read_layout(core_.calendar, n); }
  void forget_read_layouts() override { cache_.forget_read_layouts(); }
  std::string symbol(int n) override;
  int find_symbol(std::string_view symbol, int first, int last) override;
  int first_with_symbol(std::string_view symbol, int& count) override;
  Status load_earnings() override;

 private:
  void build_index();
  // The stocks carrying `symbol`, in ascending order.
  std::pair<const int*, const int*> stocks_of(std::string_view symbol);

  CoreState& core_;
  StockCache& cache_;
  int current_ = -1;
  bool indexed_ = false;
  struct Entry {
    uint64_t key = 0;  // the symbol's characters, first one highest
    int stock = 0;
  };
  std::vector<Entry> index_;
  std::vector<int> stocks_;  // index_'s stock numbers, side by side
  std::unordered_map<std::string, std::vector<int>> long_symbols_;
};

}  // namespace zeb
