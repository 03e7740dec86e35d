// A quote store held in memory: the stock records of a stock list with a
// cache window over them and a copy of each record as its stock file was
// last written. Tests and the fuzz target drive the import through it; a
// symbol index keeps searches cheap for long stock lists.
#pragma once

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "updater/capture_import.h"

namespace zeb {

class MemoryQuoteStore : public QuoteStore {
 public:
  MemoryQuoteStore(std::vector<StockRecord> records, int cache_size)
      : records_(std::move(records)), cache_size_(std::max(cache_size, 1)) {}

  int stock_count() const override { return static_cast<int>(records_.size()); }
  int cache_size() const override { return cache_size_; }
  int window_first() const override { return window_first_; }
  Status load_window(int first) override {
    if (first < 1 || first > stock_count()) return Status::invalid_argument("no such stock");
    window_first_ = first;
    ++window_loads_;
    return Status::ok();
  }
  int find_symbol(std::string_view symbol, int first, int last) override {
    if (index_.empty()) build_index();
    first = std::max(first, 1);
    last = std::min(last, stock_count());
    auto it = index_.find(std::string(symbol));
    if (it == index_.end()) return 0;
    for (int s : it->second) {
      if (s < first || s > last) continue;
      if (records_[static_cast<size_t>(s - 1)].flag() == '$') continue;
      move_window_to(s);
      return s;
    }
    return 0;
  }
  int first_with_symbol(std::string_view symbol, int& count) override {
    if (index_.empty()) build_index();
    auto it = index_.find(std::string(symbol));
    count = it == index_.end() ? 0 : static_cast<int>(it->second.size());
    return count ? it->second.front() : 0;
  }
  StockRecord& fetch(int stock) override {
    move_window_to(stock);
    return records_.at(static_cast<size_t>(stock - 1));
  }
  void store(int) override {}
  Status write_stock_file(int stock) override {
    if (failing_writes_.count(stock)) return Status::io_error("cannot write stock file");
    if (files_.empty()) files_.resize(records_.size());
    files_[static_cast<size_t>(stock - 1)] = records_.at(static_cast<size_t>(stock - 1));
    return Status::ok();
  }

  // What tests look at.
  const StockRecord& record(int stock) const { return records_.at(static_cast<size_t>(stock - 1)); }
  // The stock file as last written; nullptr when never written.
  const StockRecord* file(int stock) const {
    if (stock < 1 || static_cast<size_t>(stock) > files_.size()) return nullptr;
    const auto& f = files_[static_cast<size_t>(stock - 1)];
    return f ? &*f : nullptr;
  }
  void fail_writes_of(int stock) { failing_writes_.insert(stock); }

 private:
  void build_index() {
    for (int s = 1; s <= stock_count(); ++s)
      index_[records_[static_cast<size_t>(s - 1)].symbol_trimmed()].push_back(s);
  }
  void move_window_to(int stock) {
    if (stock >= window_first_ && stock < window_first_ + cache_size_) return;
    window_first_ = ((stock - 1) / cache_size_) * cache_size_ + 1;
    ++window_loads_;
  }

  std::vector<StockRecord> records_;
  int cache_size_;
  int window_first_ = 1;
  int window_loads_ = 0;
  std::unordered_map<std::string, std::vector<int>> index_;
  std::vector<std::optional<StockRecord>> files_;
  std::set<int> failing_writes_;
};

}  // namespace zeb
