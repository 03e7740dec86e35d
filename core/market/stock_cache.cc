/*
 * Holds the records of a window of consecutive stocks in memory and reads their files again
 * whenever the window moves. get_stock wraps the number; for a stock outside the window, move_to
 * shifts it and reload_window writes out queued files, refreshes the symbol entries and loads the
 * records. Slots and block positions are remainders by the window size, so use_conventional or
 * use_expanded must set that size before stocks are looked up. write_current saves one record, or
 * in a batch queues it with what is needed to undo it, and flush_writes settles those undo notes
 * once the batch has been committed.
 */
#include "core/market/stock_cache.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/base/text_format.h"

namespace zeb {

namespace {

// A record's symbol field up to its first blank or zero.
std::string_view record_symbol(const uint8_t* bytes) {
  std::string_view s(reinterpret_cast<const char*>(bytes), StockRecord::kSymbolLength);
  return before_blank(s);
}

}  // namespace

void prepare_record(StockRecord& record, std::string_view symbol, int year, bool numbers_only) {
  auto& b = record.bytes();
  if (!numbers_only) {
    // A zero byte ends the symbol even when more characters follow it.
    size_t zero = symbol.find('\0');
    if (zero != std::string_view::npos) symbol = symbol.substr(0, zero);
    record.set_symbol(symbol.substr(0, StockRecord::kSymbolLength));
    b[7] = 0;
    for (size_t i = 8; i < 12; ++i) b[i] = ' ';
    record.set_name("");
    b[31] = 0;
  }
  for (int i = 0; i < kEarningsElements; ++i) record.set_earnings(i, 0);
  // Set after the loop above, which clears this element with the others. Year 91 gives 1289.
  record.set_earnings(kEarningsStartCode, static_cast<int16_t>(1198 + year));
  std::fill(b.begin() + StockRecord::kDollarsOffset, b.end(), 0);
}

StockCache::StockCache() : slots_(2), current_(&slots_[0]), symbols_(260) {}
// Moving a vector hands over its storage, so current_ and the record pointers in pending_ still
// point at the same slots in the new object.
StockCache::StockCache(StockCache&&) noexcept = default;
StockCache& StockCache::operator=(StockCache&&) noexcept = default;
StockCache::~StockCache() {
  // Queued writes still reach their files.
  if (!pending_.empty()) batch_.commit();
}

void StockCache::allocate(bool expanded, int size, int symbol_capacity) {
  // Copied out first because assign below replaces every slot; the index average has to survive a
  // change of size. current_ is set again for the same reason.
  StockRecord index = slots_[0];
  expanded_ = expanded;
  // At least 1, since slot and block positions are taken as remainders by the size.
  size_ = std::max(size, 1);
  // With expanded memory only the index record and the transfer buffer.
  slots_.assign(expanded ? 2 : static_cast<size_t>(size_) + 1, StockRecord());
  slots_[0] = index;
  current_ = &slots_[0];
  symbol_capacity_ = std::max(symbol_capacity, 1);
  symbols_.assign(static_cast<size_t>(symbol_capacity_), StockListEntry());
  window_entries_.assign(static_cast<size_t>(size_), StockListEntry());
  // Both windows start over: a window the old size moved to need not be a
  // whole number of steps of the new one, and its records are gone.
  window_first_ = 1;
  symbol_first_ = 1;
  earnings_window_ = 0;
  // Lets the next read of the stock list set stock_count_ again.
  list_read_once_ = false;
}

void StockCache::use_conventional(int size, int symbol_capacity) { allocate(false, size, symbol_capacity); }

bool StockCache::use_expanded(int size, int symbol_capacity, ExpandedMemory memory) {
  allocate(true, size, symbol_capacity);
  ems_ = std::move(memory);
  // The old handles belonged to the pool just replaced and mean nothing in the new one.
  handles_.clear();
  return ems_.start();
}

Status StockCache::allocate_blocks() {
  // Size 1040 gives 1040 / 9 + 1 = 116 blocks, numbered 0 to 115. The loop starts at the first
  // block not yet held, so a call after a partial failure carries on from there.
  int blocks = size_ / kRecordsPerBlock + 1;
  for (int i = static_cast<int>(handles_.size()); i < blocks; ++i) {
    int handle = i < kMaxEmsHandles ? ems_.allocate(kBlockBytes) : -1;
    if (handle < 0)
      return Status::io_error("expanded memory block " + std::to_string(i) +
                              " could not be allocated, code " + std::to_string(ems_.last_error()));
    handles_.push_back(handle);
  }
  return Status::ok();
}

void StockCache::cut_expanded(int size, int last_block) {
  // Positions are remainders by the size, so changing it changes where a stock is looked for;
  // records stored under the old size have to be loaded again. The new size must not exceed the
  // old one, because window_entries_ is not resized.
  size_ = std::max(size, 1);
  while (static_cast<int>(handles_.size()) > last_block + 1) {
    // Freed from the back so that block i stays at handles_[i].
    ems_.free(handles_.back());
    handles_.pop_back();
  }
}

Status StockCache::ems_failure(CoreState& core, int n) {
  int code = ems_.last_error();
  if (code == 0) code = kEmsBadHandle;  // a position without a block
  // Keeps the highest code seen, not the latest.
  max_ems_error_ = std::max(max_ems_error_, code);
  if (core.log.on()) core.log.printf("\nEMS Error, Code = %d", code);
  return Status::io_error("expanded memory error " + std::to_string(code) + " at stock " + std::to_string(n));
}

namespace {

Status not_in_cache(int n) {
  return Status::not_found("stock " + std::to_string(n) + " is not in the cache");
}

}  // namespace

// ---- Record operations ----

bool StockCache::transfer(int n, Transfer direction) {
  // With size 20, stock 32 has position 31 % 20 = 11, which is block 1, record 2, byte offset 2 *
  // 1640 = 3280.
  int block = block_of(size_, n);
  if (block >= static_cast<int>(handles_.size())) return false;
  uint8_t* record = current_->bytes().data();
  // Counted before the read, because even a failed read may have overwritten part of the buffer.
  // flush_writes compares this count to tell whether a queued record is still there.
  if (direction == Transfer::kFromBlock) note_buffer_changed();
  return direction == Transfer::kFromBlock
             ? ems_.read(handles_[block], offset_of(size_, n), record, StockRecord::kSize)
             : ems_.write(handles_[block], offset_of(size_, n), record, StockRecord::kSize);
}

Status StockCache::select_slot(int n, bool& in_block) {
  in_block = false;
  if (n == 0) {
    // The index average always lives in slot 0: fetching or storing it only
    // selects that slot.
    current_ = &slots_[0];
    return Status::ok();
  }
  if (n < 0) return not_in_cache(n);
  if (!expanded_) {
    // slot_of wraps by the size, so a window's stocks get different slots wherever the window
    // starts. With size 65, stock 65 is in slot 65 and stock 66 in slot 1.
    current_ = &slots_[static_cast<size_t>(slot_of(n))];
    return Status::ok();
  }
  in_block = true;
  return Status::ok();
}

Status StockCache::fetch(CoreState& core, int n) {
  bool in_block = false;
  Status status = select_slot(n, in_block);
  if (!status || !in_block) return status;
  // Selected before the transfer, which copies into whatever current_ points to. Unlike get_stock,
  // this neither moves the window nor changes current_number_ or the symbol buffer.
  current_ = &slots_[1];
  return transfer(n, Transfer::kFromBlock) ? Status::ok() : ems_failure(core, n);
}

Status StockCache::store(CoreState& core, int n) {
  bool in_block = false;
  Status status = select_slot(n, in_block);
  // In conventional memory the work ends here: n's slot becomes current and nothing is copied,
  // since changes were made in the slot itself.
  if (!status || !in_block) return status;
  return transfer(n, Transfer::kToBlock) ? Status::ok() : ems_failure(core, n);
}

Status StockCache::prepare(CoreState& core, int n) {
  if (n == 0) {
    prepare_record(slots_[0], "", core.calendar.year, true);
    current_ = &slots_[0];
    return Status::ok();
  }
  if (n < 0) return not_in_cache(n);
  // The window's own entries come first because the window can reach past the symbol table, where
  // the remainder would pick another stock's entry.
  const StockListEntry& entry =
      in_window(n) ? window_entry(n) : symbols_[static_cast<size_t>((n - 1) % symbol_capacity_)];
  symbol_buffer_ = std::string(before_blank(entry.symbol.substr(0, 7)));
  // store copies from current_, so the buffer has to be current before the record is built and
  // stored.
  current_ = expanded_ ? &slots_[1] : &slots_[static_cast<size_t>(slot_of(n))];
  if (expanded_) note_buffer_changed();
  prepare_record(*current_, entry.symbol, core.calendar.year);
  return expanded_ ? store(core, n) : Status::ok();
}

Status StockCache::search(CoreState& core, std::string_view symbol, int& position) {
  // Cut the same way record_symbol cuts a record's symbol, so that padding cannot make equal
  // symbols differ.
  symbol = before_blank(symbol.substr(0, StockRecord::kSymbolLength));
  symbol_buffer_ = std::string(symbol);
  const Status none = Status::not_found("symbol \"" + symbol_buffer_ + "\" is not in the cache window");
  // An empty symbol names no stock (it would match the first record).
  if (symbol.empty()) return none;
  for (int c = 1; c <= size_ && window_first_ + c - 1 <= stock_count_; ++c) {
    int n = window_first_ + c - 1;
    if (!expanded_) {
      const StockRecord& r = slots_[static_cast<size_t>(c)];
      if (r.flag() != '$' && record_symbol(r.bytes().data()) == symbol) {
        current_ = &slots_[static_cast<size_t>(c)];
        position = c;
        return Status::ok();
      }
      continue;
    }
    // Only the symbol and flag byte are read to compare; the match is fetched whole.
    uint8_t head[StockRecord::kFlagOffset + 1];
    // The bytes go to a local array, so a search that finds nothing leaves the transfer buffer and
    // the current record as they were.
    int block = block_of(size_, n);
    if (block >= static_cast<int>(handles_.size()) ||
        !ems_.read(handles_[block], offset_of(size_, n), head, sizeof head))
      return ems_failure(core, n);
    if (head[StockRecord::kFlagOffset] != '$' && record_symbol(head) == symbol) {
      Status status = fetch(core, n);
      if (status) position = c;
      return status;
    }
  }
  return none;
}

int StockCache::release() {
  // Every writer commits its own batch and hears its failures there; what
  // one left queued is written here, with no one left to tell.
  if (!pending_.empty()) batch_.commit();
  pending_.clear();
  int freed = 0;
  for (int handle : handles_)
    if (ems_.free(handle)) ++freed;
  // Cleared even when a block could not be freed. From here on transfer finds no block for any
  // stock and returns false.
  handles_.clear();
  return freed;
}

// ---- Stock operations ----

Status StockCache::get_stock(CoreState& core, int n) {
  // With 500 stocks, 501 becomes 0 and -1 becomes 500.
  n = wrapped_stock(n, stock_count_);
  current_number_ = n;
  if (n != 0 && !in_window(n)) {
    // Outside the window: the window moves to it (a window that could not
    // move, without its stock list, leaves the stock out of reach).
    Status moved = move_to(core, n);
    if (!moved) return moved;
    if (!in_window(n)) return not_in_cache(n);
  }
  if (expanded_ && n != 0) {
    // Read from the block even if n is already in the buffer, so changes that were not stored are
    // lost here.
    current_ = &slots_[1];
    if (!transfer(n, Transfer::kFromBlock)) return ems_failure(core, n);
  } else {
    // A slot in conventional memory (or the index average's) only needs selecting.
    current_ = &slots_[static_cast<size_t>(slot_of(n))];
  }
  symbol_buffer_.assign(record_symbol(current_->bytes().data()));
  return Status::ok();
}

Status StockCache::get_symbol(CoreState& core, int n) {
  n = wrapped_stock(n, stock_count_);
  if (n == 0) {
    symbol_buffer_ = std::string(record_symbol(slots_[0].bytes().data()));
    return Status::ok();
  }
  // Only the symbol window moves; the current record stays. With 260 entries starting at stock 1,
  // asking for stock 300 moves the window to 261..520 and finds the symbol at entry 299 % 260 =
  // 39.
  if (n < symbol_first_ || n > symbol_first_ + symbol_capacity_ - 1) {
    if (Status status = read_symbol_window(core, n); !status) return status;
  }
  symbol_buffer_ =
      std::string(before_blank(symbols_[static_cast<size_t>((n - 1) % symbol_capacity_)].symbol));
  return Status::ok();
}

// ---- Stock-list and stock-file operations ----

Status StockCache::read_symbol_window(CoreState& core, int requested) {
  bool inside = requested >= symbol_first_ && requested <= symbol_first_ + symbol_capacity_ - 1;
  // A number below 1 asks for no particular stock: the symbol window then only has to serve the
  // cache window.
  if (requested < 1) inside = true;
  // The cache window's stocks take their symbols from this window too.
  bool covers = window_first_ >= symbol_first_ &&
                std::min(window_last(), std::max(stock_count_, 1)) <= symbol_first_ + symbol_capacity_ - 1;
  if (list_read_once_ && inside && covers) {
    // Entries past the last stock may belong to other stocks, as the remainder wraps; load_window
    // stops at stock_count_ and does not use them.
    for (int n = window_first_; n <= window_last(); ++n)
      window_entry(n) = symbols_[static_cast<size_t>((n - 1) % symbol_capacity_)];
    return Status::ok();
  }
  if (!files_) return Status::invalid_argument("no stock files");
  std::vector<StockListEntry> entries;
  Status status = files_->read_stock_list(core, entries);
  if (!status) return status;
  // Once mark_list_read has been called the count stays fixed, even if the list has since changed
  // length.
  if (!list_read_once_) stock_count_ = static_cast<int>(entries.size());
  int target = requested >= 1 ? requested : window_first_;
  // Moves in whole steps of the capacity. From 1 with capacity 260, a request for 600 goes to 261
  // and then 521, giving 521..780.
  int z = symbol_first_;
  while (target < z) z -= symbol_capacity_;
  while (target > z + symbol_capacity_ - 1) z += symbol_capacity_;
  symbol_first_ = z;
  auto entry_of = [&](int n) {
    return n >= 1 && n <= static_cast<int>(entries.size()) ? entries[static_cast<size_t>(n - 1)]
                                                           : StockListEntry();
  };
  for (int i = 0; i < symbol_capacity_; ++i) {
    int n = z + i;
    symbols_[static_cast<size_t>((n - 1) % symbol_capacity_)] = entry_of(n);
  }
  // The cache window's stocks are taken from the list itself: the window may
  // reach beyond the symbol window when K is not a multiple of S.
  for (int n = window_first_; n <= window_last(); ++n) window_entry(n) = entry_of(n);
  return Status::ok();
}

Status StockCache::load_window(CoreState& core) {
  int last = std::min(window_last(), stock_count_);
  files_->start_window(core, window_first_);
  // Slot 1 is about to be rebuilt for each stock, so no record written from it earlier can be
  // found there any more.
  if (expanded_) note_buffer_changed();
  for (int n = window_first_; n <= last; ++n) {
    const StockListEntry& entry = window_entry(n);
    StockRecord& record = expanded_ ? slots_[1] : slots_[static_cast<size_t>(slot_of(n))];
    // Run before the load, and again if the file breaks off, so both cases start from the same
    // empty record.
    auto prepare_entry = [&] {
      prepare_record(record, entry.symbol, core.calendar.year);
      if (core.run.format == StockFileFormat::kM) {
        record.set_name(entry.name);  // 16 characters; the rest stays blank
        record.set_earnings(0, static_cast<int16_t>(entry.file_number));
        record.set_earnings(1, static_cast<int16_t>(entry.field_count));
      }
    };
    prepare_entry();
    if (core.progress && !core.startup_finished)
      core.show_progress({ProgressEvent::Kind::kStockFile, n, files_->file_name(core, n, entry)});
    Status status = files_->load(core, n, entry, record);
    // A file that broke off keeps nothing of what was read, in either memory.
    if (status.kind() == Status::Kind::kCorruption) prepare_entry();
    // Must follow the load directly, because last_load_realigned speaks only of the latest one.
    note_read(core, n, status);
    note_unread(core, n, status ? std::string() : files_->file_name(core, n, entry), status);
    // store below copies from current_. A file that cannot be read does not stop the loop or
    // change the result, but a failed store ends it with the later stocks not loaded.
    current_ = &record;
    if (expanded_) {
      if (Status stored = store(core, n); !stored) return stored;
    }
  }
  return Status::ok();
}

void StockCache::note_read(const CoreState& core, int n, const Status& status) {
  ReadLayout layout = ReadLayout::kAsWritten;
  if (status) {
    if (core.run.format != StockFileFormat::kOwn) layout = ReadLayout::kPlacedByDate;
    else if (files_->last_load_realigned()) layout = ReadLayout::kRealigned;
  }
  if (read_notes_.size() <= static_cast<size_t>(n)) read_notes_.resize(static_cast<size_t>(n) + 1);
  ReadNote& note = read_notes_[static_cast<size_t>(n)];
  const bool same_calendar = note.year == core.calendar.year && note.start == core.calendar.start_cur;
  // A file saved from the realigned record reads as written the next time. Replacing the note then
  // would make the week shift move days that have already moved.
  if (layout == ReadLayout::kAsWritten && same_calendar && note.layout == ReadLayout::kRealigned) return;
  note = ReadNote{core.calendar.year, core.calendar.start_cur, layout};
}

void StockCache::note_unread(CoreState& core, int n, const std::string& file, const Status& status) {
  if (unread_.size() <= static_cast<size_t>(n)) {
    unread_.resize(static_cast<size_t>(n) + 1, false);
    told_unread_.resize(static_cast<size_t>(n) + 1, false);
  }
  // This follows the latest load and clears on success, while told_unread_ stays set. A stock that
  // fails in two loads is therefore reported and counted once.
  unread_[static_cast<size_t>(n)] = !status;
  if (status || told_unread_[static_cast<size_t>(n)]) return;
  told_unread_[static_cast<size_t>(n)] = true;
  ++unread_count_;
  if (unread_report_) {
    unread_report_(n, file, status);
  } else if (file.empty()) {
    // A refused symbol names no file; its refusal is logged already.
  } else if (status.is_not_found()) {
    core.log.printf("\nOpen failed for file %s", file.c_str());
  } else {
    core.log.printf("\nRead failed for file %s: %s", file.c_str(), status.message().c_str());
  }
}

ReadLayout StockCache::read_layout(const CalendarState& now, int n) const {
  if (n < 0 || static_cast<size_t>(n) >= read_notes_.size()) return ReadLayout::kAsWritten;
  const ReadNote& note = read_notes_[static_cast<size_t>(n)];
  // A note holds only for the calendar it was made in. read_index makes no note, so the index
  // average gets kAsWritten.
  if (note.year != now.year || note.start != now.start_cur) return ReadLayout::kAsWritten;
  return note.layout;
}

Status StockCache::reload(CoreState& core, int first) {
  bool list_read = false;
  return reload(core, first, list_read);
}

Status StockCache::reload(CoreState& core, int first, bool& list_read) {
  const int window_before = window_first_, current_before = current_number_;
  // Set before the reading, because read_symbol_window fills the window's entries for whatever
  // window_first_ says. The window starts exactly at `first`, not at a whole step as in move_to.
  window_first_ = first;
  current_number_ = first;
  Status status = reload_window(core, first, list_read);
  // Without the stock list nothing was loaded: the slots still hold the
  // window that was loaded, which stays with them.
  if (!list_read) {
    window_first_ = window_before;
    current_number_ = current_before;
  }
  return status;
}

Status StockCache::reload_window(CoreState& core, int requested, bool& list_read) {
  // Goes first for two reasons: the files must hold the queued records before they are read back,
  // and a failed write can only be undone while its record is still in its slot.
  flush_writes_early(core);
  Status status = read_symbol_window(core, requested);
  list_read = status.is_ok();
  if (!status) return status;
  status = load_window(core);
  data_changed_ = false;
  return status;
}

Status StockCache::move_to(CoreState& core, int n) {
  n = std::clamp(n, 1, std::max(stock_count_, 1));
  current_number_ = n;
  // Kept for the case of an unreadable list. With size 65 and the window at 1, stock 200 moves it
  // through 66 and 131 to 196, giving 196..260.
  int before = window_first_;
  while (n < window_first_) window_first_ -= size_;
  while (n > window_last()) window_first_ += size_;
  bool list_read = false;
  Status status = reload_window(core, n, list_read);
  // Without the stock list nothing was loaded and the slots still hold the
  // old window's records: the window stays with them.
  if (!list_read) window_first_ = before;
  return status;
}

Status StockCache::read_index(CoreState& core) {
  // The index average's own file may be among the queued writes, and slot 0 is about to be
  // cleared.
  flush_writes_early(core);
  StockRecord& record = slots_[0];
  prepare_record(record, "", core.calendar.year, true);
  current_ = &record;
  if (!files_) return Status::invalid_argument("no stock files");
  StockListEntry entry;
  // The index average is not taken from the stock list, so an entry is made up for it.
  entry.symbol = kIndexSymbol;
  files_->start_window(core, 0);
  if (core.progress && !core.startup_finished)
    core.show_progress({ProgressEvent::Kind::kStockFile, 0, files_->file_name(core, 0, entry)});
  Status status = files_->load(core, 0, entry, record);
  if (status.kind() == Status::Kind::kCorruption) prepare_record(record, "", core.calendar.year, true);
  return status;
}

Status StockCache::write_current(CoreState& core) {
  const int number = current_number_;
  bool index = number == 0;
  // In other formats a stock is not written at all, and that counts as success.
  if (!index && core.run.format != StockFileFormat::kOwn) return Status::ok();
  if (!files_) return Status::invalid_argument("no stock files");
  // Changes go to a copy, so a refused or failed save leaves the current record untouched.
  StockRecord written = *current_;
  written.set_earnings(kWriteCounter, 0);
  const size_t queued = batch_.size();
  Status status = batching_ ? files_->queue_save(core, index ? 0 : number, written, batch_)
                            : files_->save(core, index ? 0 : number, written);
  if (!status) return status;
  // Files that cannot queue have already written and add nothing to the batch. Noting only real
  // additions keeps pending_ in step with the batch's results.
  if (batch_.size() > queued) {
    // Taken as written; commit_writes undoes it if the write fails.
    if (pending_.empty()) counter_before_batch_ = core.params.stock_file_counter;
    // The counter and flag come from the current record, which still has its old values; the
    // copy's counter is already 0.
    pending_.push_back({index ? 0 : number, current_, buffer_generation_, current_->earnings(kWriteCounter),
                        current_->flag()});
  }
  core.params.stock_file_counter = 0;
  // Blanked after the save, so the file received the old flag. With expanded memory only the
  // transfer buffer is updated here; the block changes when the caller stores the record.
  written.set_flag(' ');
  *current_ = written;
  return Status::ok();
}

Status StockCache::commit_writes(CoreState& core, std::vector<FailedWrite>* failures) {
  batching_ = false;
  Status status = flush_writes(core);
  // An early failure came before anything the last flush met, so it is the one returned. Both
  // exchanges also empty the state for the next batch.
  Status early = std::exchange(early_failure_, Status::ok());
  std::vector<FailedWrite> failed = std::exchange(failed_, {});
  if (failures) failures->insert(failures->end(), failed.begin(), failed.end());
  return early ? status : early;
}

void StockCache::flush_writes_early(CoreState& core) {
  // Only the first failure is kept as the status; flush_writes collects each failed write in
  // failed_.
  if (Status status = flush_writes(core); !status && early_failure_) early_failure_ = std::move(status);
}

Status StockCache::flush_writes(CoreState& core) {
  if (pending_.empty()) return Status::ok();
  const std::vector<Status> results = batch_.commit(&core.dos.listings());
  std::vector<PendingWrite> pending = std::move(pending_);
  pending_.clear();
  Status first = Status::ok();
  bool any_written = false;
  // Result i belongs to pending write i, as both follow the order of queuing.
  for (size_t i = 0; i < pending.size() && i < results.size(); ++i) {
    if (results[i]) {
      any_written = true;
      continue;
    }
    if (first) first = results[i];
    PendingWrite& p = pending[i];
    failed_.push_back({p.stock, results[i]});
    // A record still where it was written from gets back what the write changed.
    const bool in_buffer = expanded_ && p.record == &slots_[1];
    if (!in_buffer || p.buffer_generation == buffer_generation_) {
      p.record->set_earnings(kWriteCounter, p.write_counter);
      p.record->set_flag(p.flag);
    }
  }
  // If the counter was 7 before the batch and every write failed, it returns to 7; a single
  // success leaves it as write_current set it.
  if (!any_written) core.params.stock_file_counter = counter_before_batch_;
  return first;
}

Status for_each_stock(CoreState& core, StockCache& cache, int first, int last,
                      const std::function<bool(int number, const StockRecord& record)>& visit) {
  // Both ends are limited because get_stock would wrap a number past the last stock to the index
  // average and a negative one to the last stock. With 500 stocks, -3 to 900 visits 1 to 500.
  last = std::min(last, cache.stock_count());
  for (int n = std::max(first, 1); n <= last; ++n) {
    if (Status status = cache.get_stock(core, n); !status) return status;
    // The record is lent for this call only: the next get_stock may overwrite the buffer or reload
    // the slots.
    if (!visit(n, cache.current())) return Status::ok();
  }
  return Status::ok();
}

}  // namespace zeb
