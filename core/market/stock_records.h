// StockRecords: the one view of the stock records that everything above the
// cache works through: the table evaluation, the capture import and the
// quote writer, the week shift of the system date screen and the data
// screens. A run uses CacheStockRecords (core/market/cache_stock_records.h)
// over the stock cache; tests, fuzz targets and benchmarks use
// MemoryStockRecords (core/market/memory_stock_records.h).
//
// Stock numbers are 1-based positions in the stock list; 0 is the index
// average. Exactly one record is current: a record got from get() or fetch()
// stays valid only until the next call into the view, and a caller that
// changes it stores it back (store) before it gets another one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/status.h"
#include "core/market/read_layout.h"
#include "core/market/stock_record.h"

namespace zeb {

// A stock file that a batch of writes could not write: its stock and why.
struct FailedWrite {
  int stock = 0;
  Status status;
};

class StockRecords {
 public:
  virtual ~StockRecords() = default;

  // Number of stocks in the stock list (stock numbers 1..count).
  virtual int count() const = 0;
  // Stocks per cache window (S) and the first stock of the window now loaded.
  virtual int cache_size() const = 0;
  virtual int window_first() const = 0;
  // Loads the cache window that begins with `first`.
  virtual Status load_window(int first) = 0;

  // Makes stock n (0..count) current, moving the cache window when needed,
  // and returns its record; nullptr when it could not be fetched.
  virtual StockRecord* get(int n) = 0;
  // get(), with a record without data in place of one that could not be
  // fetched, so that its rows show no data rather than another stock's.
  StockRecord& fetch(int n);
  // Number of the current stock (the last one asked for).
  virtual int current() const = 0;
  // Stores the current record back as stock n's (nothing when stock n is
  // not current).
  virtual Status store(int n) = 0;
  // Writes stock n's own stock file, atomically (format R and the index
  // average only; nothing for the read-only formats).
  virtual Status write_file(int n) = 0;
  // Writes of files between these two may be queued and done together,
  // their waits for the disk overlapped, at the commit (see
  // StockCache::begin_write_batch); the outcome is that of writing each at
  // once. Views without files write at once.
  // `failures`, when given, receives every file the batch could not write.
  virtual void begin_file_batch() {}
  virtual Status commit_files(std::vector<FailedWrite>* failures = nullptr) {
    (void)failures;
    return Status::ok();
  }
  // Whether stock n's record was left empty because its file could not be
  // read (missing, unreadable or broken); views without files have none.
  virtual bool file_unread(int n) const {
    (void)n;
    return false;
  }
  // Whether write_file writes the installation's stock files (the view over
  // the stock cache), so that a change of them all is recorded first.
  virtual bool writes_installation_files() const { return false; }
  // Whether the stock data changed under the data screens (the week shift
  // and the screens' own edits set it; a load of the window clears it).
  virtual bool data_changed() const = 0;
  virtual void set_data_changed(bool changed) = 0;
  void mark_data_changed() { set_data_changed(true); }
  // How stock n's record, as its read left it, stands to the calendar's
  // current year start (see StockCache::read_layout): the week shift after
  // a roll that moved the year start moves only what the read did not.
  virtual ReadLayout read_layout(int n) const = 0;
  // The week shift is done: every record has the current layout.
  virtual void forget_read_layouts() = 0;

  // The symbol of stock n without its padding; may make it current.
  virtual std::string symbol(int n) { return fetch(n).symbol_trimmed(); }
  // The first stock in first..last (clipped to the stock list) whose whole
  // symbol equals `symbol` and whose flag byte is not "$"; 0 when none. May
  // move the cache window.
  virtual int find_symbol(std::string_view symbol, int first, int last) = 0;
  // The first stock whose whole symbol equals `symbol`, whatever its window
  // and flag byte, and how many stocks carry it; 0 when none. Never moves
  // the cache window.
  virtual int first_with_symbol(std::string_view symbol, int& count) = 0;

  // Walks stock numbers first..last (0 included when asked, then at most
  // the last stock) in ascending order, each record fetched once, so that a
  // cache window is loaded once per walk. The record passed is valid during
  // the call only.
  void for_each(int first, int last, const std::function<void(int, StockRecord&)>& fn);
  // Merges the earnings file into the records (earnings at a day need it);
  // records without an earnings file have nothing to merge.
  virtual Status load_earnings() { return Status::ok(); }

 private:
  StockRecord missing_;
};

}  // namespace zeb
