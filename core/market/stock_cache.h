// The stock cache: the stock records of one window of consecutive stock
// numbers, held in conventional memory (at most 65 records) or in expanded
// memory (up to 1040, reached through one transfer buffer), with the symbol
// table of a second window and the index average (stock 0) beside them.
// Every screen and analysis function reaches stock data through it.
//
// Exactly one record is current. With expanded memory it is a copy in the
// transfer buffer, so a caller that changes a record must store it back
// (store) before it fetches another one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/status.h"
#include "core/files/run_state.h"
#include "core/market/calendar.h"
#include "core/market/expanded_memory.h"
#include "core/market/stock_list.h"
#include "core/market/stock_record.h"
#include "core/market/stock_records.h"

namespace zeb {

inline constexpr int kConventionalCacheLimit = 65;
inline constexpr int kRecordsPerBlock = 9;
inline constexpr size_t kBlockBytes = kRecordsPerBlock * StockRecord::kSize;  // 14760
inline constexpr int kMaxEmsHandles = 150;
inline constexpr const char* kIndexSymbol = "INDEX";
inline constexpr const char* kIndexName = "NUV/ZEB INDEX AVG  ";

// How the cache reaches the stock list and the stock files. The installation
// form reads the files of the run's format; tests put fakes in its place.
class StockFiles {
 public:
  virtual ~StockFiles() = default;
  // Reads the whole stock list of the run's layout. A list that cannot be
  // opened is a not_found status.
  virtual Status read_stock_list(CoreState& core, std::vector<StockListEntry>& entries) = 0;
  // The DOS file name of stock `number`'s file (0: the index average's
  // "INDEX.DAT"), as the loading progress line shows it.
  virtual std::string file_name(const CoreState& core, int number, const StockListEntry& entry) = 0;
  // Fills `record`, already prepared, from the stock's file. A file that
  // cannot be opened is a not_found status and leaves the prepared record; a
  // file that was opened but is incomplete is a corruption status (the
  // cache then keeps the prepared record).
  virtual Status load(CoreState& core, int number, const StockListEntry& entry, StockRecord& record) = 0;
  // Writes `record` as stock `number`'s own stock file, replacing it atomically.
  virtual Status save(CoreState& core, int number, const StockRecord& record) = 0;
  // The same write queued into `batch`, which replaces the file when it is
  // committed; a status that is not ok is a write refused before queuing.
  // Files that cannot queue write at once (what save does) and queue nothing.
  virtual Status queue_save(CoreState& core, int number, const StockRecord& record, AtomicWriteBatch&) {
    return save(core, number, record);
  }
  // Called before the files of a window are loaded, one after another
  // (`first_stock` is the window's first stock, 0 for the index average
  // alone): what was learnt about the directories while loading the last
  // one is forgotten, or checked against what changed since.
  virtual void start_window(const CoreState&, int /*first_stock*/) {}
  // Whether the last load moved the record's days one week because its own
  // stock file was written before its trading year's start moved.
  virtual bool last_load_realigned() const { return false; }
};

// Fills `record` as a freshly prepared record for `symbol` in the two-digit
// year `year`: blank symbol padding and name, empty earnings with the start
// code 1198 + year, no prices. With `numbers_only` (the index average) the
// symbol and name are kept.
void prepare_record(StockRecord& record, std::string_view symbol, int year, bool numbers_only = false);

// The one wrap rule of stock numbers 0 (the index average) .. stock_count:
// a number above the last stock is the index average, one below 0 the last
// stock. Stepping the user's current stock and fetching a stock both use it.
inline int wrapped_stock(int n, int stock_count) {
  if (n > stock_count) return 0;
  if (n < 0) return stock_count;
  return n;
}

class StockCache {
 public:
  StockCache();
  StockCache(StockCache&&) noexcept;
  StockCache& operator=(StockCache&&) noexcept;
  ~StockCache();

  // ---- Set-up (start-up allocates; see core/stock_cache_startup.h) ----
  // Uses conventional memory for `size` stocks (slots 0..size).
  void use_conventional(int size, int symbol_capacity);
  // Uses expanded memory: `size` stocks in blocks of nine records, after
  // starting the pool's driver (false when that fails; see ems_error()). The
  // blocks are allocated by allocate_blocks().
  bool use_expanded(int size, int symbol_capacity, ExpandedMemory memory);
  // Allocates blocks 0 .. size / 9. A failure names the first block that
  // could not be allocated; block_count() blocks exist then.
  Status allocate_blocks();
  // Cuts an expanded-memory cache to `size` stocks, keeping blocks 0 .. last_block.
  void cut_expanded(int size, int last_block);
  void set_files(std::shared_ptr<StockFiles> files) { files_ = std::move(files); }
  // Where a stock file that could not be read (missing, unreadable or
  // broken: its stock's record is left empty) is told, once a run for each
  // stock. Without one the log is told: "\nOpen failed for file %s", or for
  // a file that broke off "\nRead failed for file %s: %s".
  using UnreadFileReport = std::function<void(int stock, const std::string& file, const Status& why)>;
  void set_unread_report(UnreadFileReport report) { unread_report_ = std::move(report); }

  // ---- Record operations ----
  // Each returns not_found when the stock is not where the operation looks
  // (a negative number, a stock outside the window) and io_error for an
  // expanded-memory failure (its code logged and kept in max_ems_error()).

  // Makes stock n's record current.
  Status fetch(CoreState& core, int n);
  // Stores the current record as stock n's.
  Status store(CoreState& core, int n);
  // Prepares stock n's record empty (symbol from the symbol table) and makes it current.
  Status prepare(CoreState& core, int n);
  // Looks through the window's stocks for the record whose symbol (up to its
  // first blank) equals `symbol`, passing over records flagged "$"; the found
  // record is left current and `position` is its window position 1..S. No
  // match is not_found.
  Status search(CoreState& core, std::string_view symbol, int& position);
  // Frees every expanded-memory block; returns how many were freed.
  int release();

  // ---- Stock operations ----
  // Makes stock n current, moving the window when needed. n is wrapped
  // (wrapped_stock); current_number() tells which stock that was.
  Status get_stock(CoreState& core, int n);
  // The stock get_stock (or reload) last made current: the one whose file
  // write_current writes.
  int current_number() const { return current_number_; }
  // Puts stock n's symbol (n wrapped as above) into the symbol buffer,
  // re-reading the stock list when n lies outside the symbol window.
  Status get_symbol(CoreState& core, int n);

  // ---- System-file operations on the stock files ----
  // Makes `first` the cache window's first stock and the current stock,
  // re-reads the stock list (moving the symbol window to `first`) and loads
  // every stock of the cache window. A stock list that cannot be opened
  // changes neither window; its status names the list.
  Status reload(CoreState& core, int first);
  // The same; `list_read` tells whether the stock list could be read (a
  // failure with the list read is an expanded-memory failure, logged).
  Status reload(CoreState& core, int first, bool& list_read);
  // Reads the index average's stock file into slot 0.
  Status read_index(CoreState& core);
  // Writes the current record to its own stock file (only in format R, or
  // for the index average). A failed write leaves the file and the record
  // unchanged.
  Status write_current(CoreState& core);
  // Between these two, write_current queues the files it writes and reports
  // only refusals; commit_writes writes them all at once, overlapping their
  // waits for the disk, and then leaves the records, the stock-file counter
  // and the files as the same writes done one after another would have
  // (a failed write undone in its record). Every file is on the disk when it
  // returns, before anything written later (the parameter file). Loading,
  // moving the window and releasing write what is queued first (the batch
  // going on); so does destruction.
  void begin_write_batch() { batching_ = true; }
  // The first failure among the queued writes (those a load or a move of
  // the window wrote early included), or ok.
  // `failures`, when given, receives every write that failed, by stock.
  Status commit_writes(CoreState& core, std::vector<FailedWrite>* failures = nullptr);

  // ---- State ----
  StockRecord& current() { return *current_; }
  const StockRecord& current() const { return *current_; }
  // The index average's record (slot 0), always in conventional memory.
  StockRecord& index_record() { return slots_[0]; }
  const StockRecord& index_record() const { return slots_[0]; }
  // The symbol looked up, prepared or just fetched, without its blank padding.
  const std::string& symbol_buffer() const { return symbol_buffer_; }

  int size() const { return size_; }                  // S
  int stock_count() const { return stock_count_; }    // N
  int window_first() const { return window_first_; }  // W
  int window_last() const { return window_first_ + size_ - 1; }
  bool in_window(int n) const { return n >= window_first_ && n <= window_last(); }
  int symbol_capacity() const { return symbol_capacity_; }   // K
  int symbol_window_first() const { return symbol_first_; }  // Z
  bool expanded() const { return expanded_; }
  int block_count() const { return static_cast<int>(handles_.size()); }
  int max_ems_error() const { return max_ems_error_; }
  int ems_error() const { return ems_.last_error(); }
  const ExpandedMemory& expanded_memory() const { return ems_; }
  // Where stock n lives in expanded memory: block and byte offset.
  static int block_of(int size, int n) { return ((n - 1) % size) / kRecordsPerBlock; }
  static size_t offset_of(int size, int n) {
    return static_cast<size_t>(((n - 1) % size) % kRecordsPerBlock) * StockRecord::kSize;
  }

  // ---- The week shift after a roll that moved the trading year's start ----
  // The cache notes, for every stock it reads, how the read laid out its
  // record and in which calendar (year and year start): an own stock file
  // written before its year's start moved is realigned by the read, a
  // binary file is placed by its dates, any other file is taken as written.
  // A stock read in an earlier calendar (before the roll) counts as taken
  // as written. A realigned stock read again in the same calendar keeps its
  // note: its file, if written since, was written from the realigned record.
  ReadLayout read_layout(const CalendarState& now, int n) const;
  void forget_read_layouts() { read_notes_.clear(); }

  // Whether stock n's record was left empty at its last load because its
  // file could not be read, and how many stocks' files could not be read
  // at some load of the run.
  bool file_unread(int n) const {
    return n > 0 && static_cast<size_t>(n) < unread_.size() && unread_[static_cast<size_t>(n)];
  }
  int unread_files() const { return unread_count_; }

  // After the first loading at start-up the stock count is kept and the
  // stock list is re-read only when the symbol window must move.
  bool list_read_once() const { return list_read_once_; }
  void mark_list_read() { list_read_once_ = true; }
  // Whether the stock data changed under the data screens (set by them and
  // by the week shift, cleared by every reload, which reads the files again).
  bool data_changed() const { return data_changed_; }
  void set_data_changed(bool changed) { data_changed_ = changed; }
  // The window start the earnings file was last merged for (0: never).
  int earnings_window() const { return earnings_window_; }
  void set_earnings_window(int first) { earnings_window_ = first; }

 private:
  // Re-reads the stock list, moving the symbol window to `requested`, and
  // loads the cache window as it stands.
  Status reload_window(CoreState& core, int requested, bool& list_read);
  // Moves the cache window in whole steps to contain stock n (1..N), then reloads.
  Status move_to(CoreState& core, int n);
  // Sets up the slots, the symbol table and both windows for a new size.
  void allocate(bool expanded, int size, int symbol_capacity);
  int slot_of(int n) const { return n == 0 ? 0 : (n - 1) % size_ + 1; }
  // Logs an expanded-memory failure at stock n and returns its status.
  Status ems_failure(CoreState& core, int n);
  // Copies the current record (the transfer buffer) between it and stock n's
  // block position; false when the copy failed or the block does not exist.
  enum class Transfer { kFromBlock, kToBlock };
  bool transfer(int n, Transfer direction);
  // Makes slot 0 or stock n's conventional slot current; with expanded
  // memory sets `in_block` instead, the record then moving through the
  // transfer buffer. A negative n is not_found.
  Status select_slot(int n, bool& in_block);
  Status read_symbol_window(CoreState& core, int requested);
  Status load_window(CoreState& core);
  void note_read(const CoreState& core, int n, const Status& status);

  // A write queued in the batch, with what undoes it in its record.
  struct PendingWrite {
    int stock;
    StockRecord* record;
    uint64_t buffer_generation;  // of the transfer buffer when it was written from it
    int16_t write_counter;
    char flag;
  };
  void note_buffer_changed() { ++buffer_generation_; }
  // Writes what is queued; the batch goes on.
  Status flush_writes(CoreState& core);
  // The same before a load: a failure waits for commit_writes.
  void flush_writes_early(CoreState& core);

  std::shared_ptr<StockFiles> files_;
  bool batching_ = false;
  AtomicWriteBatch batch_;
  std::vector<PendingWrite> pending_;
  int counter_before_batch_ = 0;
  Status early_failure_;             // of a flush before a load, for the commit
  std::vector<FailedWrite> failed_;  // every write of the batch that failed so far
  uint64_t buffer_generation_ = 0;
  std::vector<StockRecord> slots_;  // conventional: 0..S; expanded: 0 and 1
  StockRecord* current_;
  bool expanded_ = false;
  ExpandedMemory ems_;
  std::vector<int> handles_;  // block handles, block i at handles_[i]
  int max_ems_error_ = 0;

  int current_number_ = 0;
  bool list_read_once_ = false;
  bool data_changed_ = false;
  int earnings_window_ = 0;

  int size_ = 0;
  int stock_count_ = 0;
  int window_first_ = 1;
  int symbol_capacity_ = 260;
  int symbol_first_ = 1;
  std::vector<StockListEntry> symbols_;         // entry (n - 1) mod K for stocks Z .. Z + K - 1
  std::vector<StockListEntry> window_entries_;  // entry (n - 1) mod S for stocks W .. W + S - 1
  StockListEntry& window_entry(int n) { return window_entries_[static_cast<size_t>((n - 1) % size_)]; }
  std::string symbol_buffer_;
  struct ReadNote {
    int year = -1;  // the calendar of the read: year and year start
    int start = -1;
    ReadLayout layout = ReadLayout::kAsWritten;
  };
  std::vector<ReadNote> read_notes_;  // by stock number
  void note_unread(CoreState& core, int n, const std::string& file, const Status& status);
  std::vector<bool> unread_;       // by stock number: at the last load
  std::vector<bool> told_unread_;  // by stock number: told this run
  int unread_count_ = 0;
  UnreadFileReport unread_report_;
};

// Walks stocks `first` .. `last` (at most the last stock) in ascending
// order, making each current and handing it to `visit`; each cache window is
// loaded once. Returns ok when the walk ended (all visited, or `visit`
// returned false) and the status of a stock that could not be fetched
// otherwise.
Status for_each_stock(CoreState& core, StockCache& cache, int first, int last,
                      const std::function<bool(int number, const StockRecord& record)>& visit);

}  // namespace zeb
