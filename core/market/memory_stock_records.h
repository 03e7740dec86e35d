// Stock records held in memory, for tests, fuzz targets and benchmarks: the
// records of a stock list (records()[0] the index average) with a cache
// window over them, a copy of each record as its stock file was last
// written, and what was stored and written, in order.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/market/stock_records.h"

namespace zeb {

class MemoryStockRecords : public StockRecords {
 public:
  // `records`: the index average, then stocks 1..N (an empty list gets an
  // index average). A cache size of 0 holds the whole list in one window.
  explicit MemoryStockRecords(std::vector<StockRecord> records = {StockRecord()}, int cache_size = 0)
      : records_(std::move(records)), cache_size_(cache_size) {
    if (records_.empty()) records_.emplace_back();
  }

  int count() const override { return static_cast<int>(records_.size()) - 1; }
  int cache_size() const override { return cache_size_ > 0 ? cache_size_ : std::max(count(), 1); }
  int window_first() const override { return window_first_; }
  Status load_window(int first) override {
    if (first < 1 || first > count()) return Status::invalid_argument("no such stock");
    if (failing_loads_) return Status::not_found("stock list not found");
    window_first_ = first;
    return Status::ok();
  }
  StockRecord* get(int n) override {
    current_ = n;
    ++fetches_;
    if (n < 0 || n > count()) return nullptr;
    if (n > 0) move_window_to(n);
    return &records_[static_cast<size_t>(n)];
  }
  int current() const override { return current_; }
  Status store(int n) override {
    stores_.push_back(n);
    return Status::ok();
  }
  Status write_file(int n) override {
    if (n < 0 || n > count()) return Status::not_found("no such stock");
    if (failing_writes_.count(n)) return Status::io_error("cannot write stock file");
    writes_.push_back(n);
    if (files_.empty()) files_.resize(records_.size());
    files_[static_cast<size_t>(n)] = records_[static_cast<size_t>(n)];
    return Status::ok();
  }
  bool data_changed() const override { return data_changed_; }
  void set_data_changed(bool changed) override { data_changed_ = changed; }
  ReadLayout read_layout(int n) const override {
    auto it = read_layouts_.find(n);
    return it == read_layouts_.end() ? ReadLayout::kAsWritten : it->second;
  }
  void forget_read_layouts() override { read_layouts_.clear(); }
  // How stock n's record was read, for the week shift.
  void set_read_layout(int n, ReadLayout layout) { read_layouts_[n] = layout; }
  int find_symbol(std::string_view symbol, int first, int last) override {
    if (index_.empty()) build_index();
    first = std::max(first, 1);
    last = std::min(last, count());
    auto it = index_.find(std::string(symbol));
    if (it == index_.end()) return 0;
    for (int s : it->second) {
      if (s < first || s > last) continue;
      if (records_[static_cast<size_t>(s)].flag() == '$') continue;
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

  // What tests set up and look at.
  std::vector<StockRecord>& records() { return records_; }
  const StockRecord& record(int n) const { return records_.at(static_cast<size_t>(n)); }
  // The stock file as last written; nullptr when never written.
  const StockRecord* file(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= files_.size()) return nullptr;
    const auto& f = files_[static_cast<size_t>(n)];
    return f ? &*f : nullptr;
  }
  void fail_writes_of(int n) { failing_writes_.insert(n); }
  // Every load_window fails from now on (a stock list gone from the disk).
  void fail_loads() { failing_loads_ = true; }
  const std::vector<int>& stores() const { return stores_; }
  const std::vector<int>& writes() const { return writes_; }
  int fetches() const { return fetches_; }

 private:
  void build_index() {
    for (int s = 1; s <= count(); ++s) index_[records_[static_cast<size_t>(s)].symbol_trimmed()].push_back(s);
  }
  void move_window_to(int n) {
    if (n >= window_first_ && n < window_first_ + cache_size()) return;
    window_first_ = ((n - 1) / cache_size()) * cache_size() + 1;
  }

  std::vector<StockRecord> records_;
  int cache_size_;
  int window_first_ = 1;
  int current_ = 0;
  int fetches_ = 0;
  bool data_changed_ = false;
  std::unordered_map<std::string, std::vector<int>> index_;
  std::vector<std::optional<StockRecord>> files_;
  std::set<int> failing_writes_;
  bool failing_loads_ = false;
  std::map<int, ReadLayout> read_layouts_;
  std::vector<int> stores_, writes_;
};

// Memory records that note every stock asked for, in order.
class NotingStockRecords : public MemoryStockRecords {
 public:
  using MemoryStockRecords::MemoryStockRecords;
  StockRecord* get(int n) override {
    fetched.push_back(n);
    return MemoryStockRecords::get(n);
  }
  std::vector<int> fetched;
};

}  // namespace zeb
