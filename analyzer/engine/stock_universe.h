// StockUniverse: the narrow view of the stock cache that table evaluation
// uses. The real adapter sits over StockCache; tests use VectorUniverse, a
// plain vector of records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/base/status.h"
#include "core/market/stock_record.h"

namespace zeb {

class StockUniverse {
 public:
  virtual ~StockUniverse() = default;

  // Number of stocks in the stock list (stock numbers 1..count).
  virtual int count() const = 0;
  // Makes stock `number` current and returns its record (0 = index average).
  // The reference stays valid only until the next call into the universe.
  // Numbers outside 0..count() are the caller's to avoid.
  virtual StockRecord& fetch(int number) = 0;
  // Stores back a record changed through fetch() (target prices).
  virtual void store(int number) { (void)number; }
  // Number of the current stock (the one the last fetch made current).
  virtual int current() const = 0;
  // Walks stock numbers first..last in ascending order, each record fetched
  // once, so that a cache window is loaded once per walk. The record passed
  // is valid during the call only.
  virtual void for_each(int first, int last, const std::function<void(int, StockRecord&)>& fn) {
    for (int n = first; n <= last; ++n) fn(n, fetch(n));
  }
  // The symbol of stock `number` without its padding (the display labels
  // stock rows with it); may make that stock current.
  virtual std::string symbol(int number) { return fetch(number).symbol_trimmed(); }
  // Loads the earnings file into the stock records (earnings at a day need
  // it). A universe without an earnings file does nothing.
  virtual Status load_earnings() { return Status::ok(); }
};

// A universe over records held in memory: records[0] is the index average.
class VectorUniverse : public StockUniverse {
 public:
  explicit VectorUniverse(std::vector<StockRecord> records = {StockRecord()})
      : records_(std::move(records)) {
    if (records_.empty()) records_.emplace_back();
  }
  int count() const override { return static_cast<int>(records_.size()) - 1; }
  StockRecord& fetch(int number) override {
    current_ = number;
    ++fetches_;
    return records_.at(number);
  }
  int current() const override { return current_; }
  std::vector<StockRecord>& records() { return records_; }
  int fetches() const { return fetches_; }

 private:
  std::vector<StockRecord> records_;
  int current_ = 0;
  int fetches_ = 0;
};

}  // namespace zeb
