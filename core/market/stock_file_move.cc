/*
 * Moves the stock files from one calendar to another so that a move stopped halfway can be
 * completed. A record beside the parameter file is written first, with both calendars, the new
 * parameter text and a hash of each file's old contents; the stock files follow, then the
 * parameter file, and the record is removed last. Recovery moves just the files that still match
 * their old hash, then closes the record in the same way. run_stock_file_move goes through the
 * whole sequence, while begin_stock_file_move and finish_stock_file_move stand around stock files
 * written by the caller.
 */
#include "core/market/stock_file_move.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <set>
#include <sstream>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/files/parameter_file.h"
#include "core/market/calendar.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"
#include "core/market/stock_list.h"

namespace zeb {

namespace {

// parse_record wants this exact first line, so changing it makes records already on disk
// unreadable.
constexpr const char* kRecordTitle = "ZEB/2 stock file move";
// Files written per batch: a full disk shows after a bounded amount of
// temporaries, and a move needs free space for that many files only.
constexpr size_t kFilesPerBatch = 64;

// One stock file of the move: its stock, its DOS name, and its contents
// before the move ("-": no file).
struct MoveEntry {
  std::string symbol;
  std::string name;
  // Held as content_hash text, not as the bytes; entries_of leaves it blank for its caller to fill
  // in.
  std::string before;
};

// Gives the size in decimal, a colon and 16 hex digits, with no blanks because the record is split
// at blanks. An empty file gives "0:cbf29ce484222325", which stays distinct from the "-" of no
// file.
std::string content_hash(const std::string* bytes) {
  if (!bytes) return "-";
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : *bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%zu:%016" PRIx64, bytes->size(), h);
  return text;
}

// The file's bytes, or false when there is no file to read.
bool read_stock_bytes(const CoreState& core, const std::string& name, std::string& bytes) {
  std::filesystem::path path;
  if (!core.dos.resolve(name, path)) return false;
  return static_cast<bool>(read_file(path, bytes));
}

// A file that cannot be resolved or read counts as no file, "-".
std::string file_hash(const CoreState& core, const std::string& name) {
  std::string bytes;
  return read_stock_bytes(core, name, bytes) ? content_hash(&bytes) : content_hash(nullptr);
}

// Two symbols that lead to the same file name give one entry, under the first symbol; a second
// entry would have the file moved and written twice.
void entries_of(const CoreState& core, const std::vector<std::string>& symbols, std::vector<MoveEntry>& out) {
  out.clear();
  std::set<std::string> seen;
  for (const std::string& symbol : symbols) {
    std::string name = own_stock_file_name(core.files[SystemFile::kDataDirectory], symbol);
    if (name.empty() || !seen.insert(name).second) continue;  // refused, or the same file again
    out.push_back({symbol, std::move(name), {}});
  }
}

Status list_stocks(CoreState& core, std::vector<MoveEntry>& out) {
  out.clear();
  // The other formats have no own stock files to move, so the list is empty and a move then
  // changes the parameter file only.
  if (core.run.format != StockFileFormat::kOwn) return Status::ok();
  std::vector<StockListEntry> entries;
  auto files = make_installation_stock_files(KeepReads::kReadEveryTime);
  if (Status s = files->read_stock_list(core, entries); !s) return s;
  std::vector<std::string> symbols;
  for (const StockListEntry& e : entries) symbols.push_back(e.symbol);
  entries_of(core, symbols, out);
  return Status::ok();
}

std::string calendar_text(const CalendarState& c) {
  return std::to_string(c.year) + " " + std::to_string(c.start_prev) + " " + std::to_string(c.start_cur) +
         " " + std::to_string(c.start_next) + " " + std::to_string(c.current_day);
}

// Takes the five numbers in the order calendar_text writes them. The ranges are checked before
// set_up_calendar runs, since current_day is used as a slot number in the ring of kTradingDays.
bool parse_calendar(std::istringstream& in, CalendarState& c) {
  c = CalendarState{};
  if (!(in >> c.year >> c.start_prev >> c.start_cur >> c.start_next >> c.current_day)) return false;
  if (c.year < 0 || c.year > 99 || c.current_day < 0 || c.current_day >= kTradingDays) return false;
  set_up_calendar(c);
  return true;
}

// The parameter text has line ends and blanks of its own; as hex it stays one word on one line of
// the record. "A" and a line feed become "410a".
std::string hex_of(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Takes lower-case digits only, as hex_of writes them. On false, out may hold the part decoded so
// far.
bool unhex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  auto value = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = value(hex[i]), lo = value(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

std::string format_record(const StockFileMove& m, const std::vector<MoveEntry>& entries) {
  std::string out = std::string(kRecordTitle) + "\n";
  out += std::string("kind ") + (m.kind == StockMoveKind::kWeekShift ? "week-shift" : "by-date") + "\n";
  out += "days " + std::to_string(m.days) + "\n";
  out += "from " + calendar_text(m.from) + "\n";
  out += "to " + calendar_text(m.to) + "\n";
  out += std::string("year-line ") + (m.year_line ? "1" : "0") + "\n";
  out += "parameters " + hex_of(m.parameters) + "\n";
  // The hash goes first and is never blank, so a stock without a file still has its three words.
  for (const MoveEntry& e : entries) out += "stock " + e.before + " " + e.symbol + " " + e.name + "\n";
  out += "end\n";
  return out;
}

// Strict on purpose of recovery: an unknown key, a blank line before "end" or a bad value refuses
// the whole record, because stock files are rewritten from what it says. Entries are appended, so
// the caller hands in an empty list.
bool parse_record(const std::string& text, StockFileMove& m, std::vector<MoveEntry>& entries) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kRecordTitle) return false;
  bool ended = false;
  int fields = 0;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "end") {
      ended = true;
      break;
    }
    if (key == "kind") {
      std::string kind;
      in >> kind;
      if (kind != "week-shift" && kind != "by-date") return false;
      m.kind = kind == "week-shift" ? StockMoveKind::kWeekShift : StockMoveKind::kByDate;
      ++fields;
    } else if (key == "days") {
      if (!(in >> m.days)) return false;
      ++fields;
    } else if (key == "from" || key == "to") {
      if (!parse_calendar(in, key == "from" ? m.from : m.to)) return false;
      ++fields;
    } else if (key == "year-line") {
      int v = 0;
      if (!(in >> v)) return false;
      m.year_line = v != 0;
      ++fields;
    } else if (key == "parameters") {
      std::string hex;
      in >> hex;
      // Empty parameters leave no word to read; hex then stays empty and decodes to an empty text.
      if (!unhex(hex, m.parameters)) return false;
      ++fields;
    } else if (key == "stock") {
      MoveEntry e;
      if (!(in >> e.before >> e.symbol >> e.name)) return false;
      entries.push_back(std::move(e));
    } else {
      return false;
    }
  }
  // A record that was cut off lacks "end". The six fields are all the lines but the stocks, which
  // are not counted, so a move with no stock files is still a whole record.
  return ended && fields == 6;
}

Status record_host_path(const CoreState& core, std::filesystem::path& path) {
  return core.dos.resolve(move_record_path(core), path);
}

// The stock file's contents after the move, from its contents before
// (none: no file).
std::string moved_bytes(const StockFileMove& m, const MoveEntry& e, const std::string* before) {
  // A week shift reads the file under the new calendar, and the reader may realign the days by
  // itself; days_still_to_move is told so, lest those days be shifted twice. A move by date needs
  // the old calendar, which tells the date of each slot.
  const CalendarState& read_in = m.kind == StockMoveKind::kWeekShift ? m.to : m.from;
  StockRecord record;
  prepare_record(record, e.symbol, read_in.year);
  bool realigned = false;
  if (before) {
    // Local and dropped: working out a file's new contents leaves the run's stock-file counter
    // alone.
    int counter = 0;
    const Status read =
        read_own_stock_file(dos_text_from_bytes(*before), read_in, record, counter, &realigned);
    // A file that broke off keeps nothing of what was read, as in the cache.
    if (read.kind() == Status::Kind::kCorruption) {
      prepare_record(record, e.symbol, read_in.year);
      realigned = false;
    }
  }
  if (m.kind == StockMoveKind::kWeekShift)
    shift_record_days(
        record, days_still_to_move(realigned ? ReadLayout::kRealigned : ReadLayout::kAsWritten, m.days));
  else record = move_record_by_date(record, m.from, m.to);
  record.set_earnings(kWriteCounter, 0);
  record.set_flag(' ');
  std::string text = format_own_stock_file(record, m.to);
  // The choice is part of the record, so a completed move writes files of the same form as the
  // interrupted one.
  if (!m.year_line) text = without_year_line(text);
  return dos_bytes_from_text(text);
}

// Writes the files, a batch at a time. The files of a batch that failed
// (a disk nearly full) are tried once more one at a time, each needing room
// for itself only; the first failure then ends the writing.
Status write_moved_files(const CoreState& core, std::vector<std::pair<std::string, std::string>>& files) {
  // With 150 files the batches are 0 to 63, 64 to 127 and 128 to 149.
  for (size_t first = 0; first < files.size(); first += kFilesPerBatch) {
    AtomicWriteBatch batch;
    std::vector<std::filesystem::path> paths;
    const size_t last = std::min(files.size(), first + kFilesPerBatch);
    for (size_t i = first; i < last; ++i) {
      std::filesystem::path path;
      if (Status s = core.dos.resolve(files[i].first, path); !s) return s;
      // Copied before the batch takes the path, for the single retry below.
      paths.push_back(path);
      batch.add(std::move(path), files[i].second);
    }
    const std::vector<Status> results = batch.commit();
    for (size_t i = 0; i < results.size(); ++i) {
      if (results[i]) continue;
      // Results are matched to files by the order they were added, so result i belongs to
      // files[first + i]. Returning here leaves the record in place, from which a later recovery
      // can finish.
      if (Status s = write_file_atomic(paths[i], files[first + i].second); !s) return s;
    }
  }
  return Status::ok();
}

Status write_record(const CoreState& core, const StockFileMove& m, const std::vector<MoveEntry>& entries) {
  std::filesystem::path path;
  if (Status s = record_host_path(core, path); !s) return s;
  return write_file_atomic(path, format_record(m, entries));
}

// The parameter file's text in place, then the record removed.
Status close_record(const CoreState& core, const std::string& parameters) {
  std::filesystem::path params, record;
  if (Status s = core.dos.resolve(core.files[SystemFile::kParameters], params); !s) return s;
  // This order matters: stopped between the two steps, the record is still there and recovery
  // writes the same parameters again. Removing the record first could leave moved stock files
  // beside old parameters with nothing to tell of it.
  if (Status s = write_file_atomic(params, dos_bytes_from_text(parameters)); !s) return s;
  if (Status s = record_host_path(core, record); !s) return s;
  return remove_file_durable(record);
}

// The directories the programs write into, for the temporaries of killed runs.
std::vector<std::filesystem::path> written_directories(const CoreState& core) {
  std::vector<std::string> dos = {move_record_path(core), "INDEX.DAT"};
  for (SystemFile f :
       {SystemFile::kParameters, SystemFile::kTables, SystemFile::kLog, SystemFile::kScriptOutput,
        SystemFile::kColoursOther, SystemFile::kColoursEgaVga, SystemFile::kColoursPalette})
    dos.push_back(core.files[f]);
  if (core.run.format == StockFileFormat::kOwn)
    dos.push_back(data_directory_prefix(core.files[SystemFile::kDataDirectory]) + "X.DAT");
  std::vector<std::filesystem::path> dirs;
  for (const std::string& d : dos) {
    std::filesystem::path path;
    if (d.empty() || !core.dos.resolve(d, path)) continue;
    std::filesystem::path dir = path.parent_path();
    // A bare file name has no parent path; its directory is the current one.
    if (dir.empty()) dir = ".";
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
  }
  return dirs;
}

Status complete_record(CoreState& core, const StockFileMove& m, const std::vector<MoveEntry>& entries) {
  // Can be run again after any stop: of five files with two already written, the two no longer
  // match their hashes and the other three are moved. A stock recorded with "-" that still has no
  // file gets one, made from an empty prepared record.
  std::vector<std::pair<std::string, std::string>> files;
  for (const MoveEntry& e : entries) {
    std::string bytes;
    const bool present = read_stock_bytes(core, e.name, bytes);
    // A file whose contents are no longer the old ones was moved already.
    if (content_hash(present ? &bytes : nullptr) != e.before) continue;
    files.emplace_back(e.name, moved_bytes(m, e, present ? &bytes : nullptr));
  }
  if (Status s = write_moved_files(core, files); !s) return s;
  return close_record(core, m.parameters);
}

}  // namespace

// The dot is looked for after the last separator only, so a dot in a directory name does not cut
// the path: "DATA.1\PARAMS" gives "DATA.1\PARAMS.MOV", and "PARAMS.DAT" gives "PARAMS.MOV".
std::string move_record_path(const CoreState& core) {
  const std::string& params = core.files[SystemFile::kParameters];
  const size_t slash = params.find_last_of("\\/:");
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = params.find('.', name);
  return params.substr(0, dot == std::string::npos ? params.size() : dot) + ".MOV";
}

// Works from the new slots back: each slot of `to` is turned into its date, and that date is
// looked up in `from`. Slots whose date `from` does not hold end as zero, while the rest of the
// record is carried over by the copy. Prices are read from the original, since `out` is being
// overwritten.
StockRecord move_record_by_date(const StockRecord& record, const CalendarState& from, const CalendarState& to,
                                bool* lost) {
  StockRecord out = record;
  bool kept[kTradingDays] = {};
  for (int s = 0; s < kTradingDays; ++s) {
    out.set_dollars(s, 0);
    out.set_volume_field(s, 0);
    const CalendarDate date = slot_date(to, s);
    TradingDate t;
    if (!map_trading_date(date.month, date.day, date.year, from, t, AdjacentYears::kWrapCentury)) continue;
    if (t.trading_day < 0 || t.trading_day >= kTradingDays) continue;
    // The day is stored in `from` only where the ring convention puts it.
    if (t.previous_year != (t.trading_day > from.current_day)) continue;
    // The slot must give the same date back, or a price would be filed under a day that is not its
    // own.
    if (slot_date(from, t.trading_day) != date) continue;
    out.set_dollars(s, record.dollars(t.trading_day));
    out.set_volume_field(s, record.volume_field(t.trading_day));
    kept[t.trading_day] = true;
  }
  // Indexed by the slots of `from`, not of `to`; a day without a price is not a loss.
  if (lost)
    for (int d = 0; d < kTradingDays; ++d) lost[d] = !kept[d] && record.price_cents(d) > 0;
  return out;
}

// A trial run that writes nothing: it moves each stock in memory and counts what would go. Files
// that cannot be read are passed over, and one that broke off counts as having no prices, just as
// moved_bytes treats it.
Status measure_date_move(CoreState& core, const StockFileMove& move, DateMoveLoss& loss) {
  loss = DateMoveLoss{};
  std::vector<MoveEntry> entries;
  if (Status s = list_stocks(core, entries); !s) return s;
  bool lost_any[kTradingDays] = {};
  bool kept_any[kTradingDays] = {};
  for (const MoveEntry& e : entries) {
    std::string bytes;
    if (!read_stock_bytes(core, e.name, bytes)) continue;
    StockRecord record;
    prepare_record(record, e.symbol, move.from.year);
    int counter = 0;
    if (read_own_stock_file(dos_text_from_bytes(bytes), move.from, record, counter).kind() ==
        Status::Kind::kCorruption)
      prepare_record(record, e.symbol, move.from.year);
    bool lost[kTradingDays];
    move_record_by_date(record, move.from, move.to, lost);
    bool stock_lost = false;
    // The two calendars alone decide which slots are kept, so a day is lost for every stock with a
    // price on it or for none; lost_any and kept_any are not both set for one day.
    for (int d = 0; d < kTradingDays; ++d) {
      if (lost[d]) lost_any[d] = stock_lost = true;
      else if (record.price_cents(d) > 0) kept_any[d] = true;
    }
    if (stock_lost) ++loss.stocks;
    // The same comparison by which run_stock_file_move picks the files to write.
    if (moved_bytes(move, e, &bytes) != bytes) ++loss.files_changed;
  }
  // The lost days from the oldest to the newest, in the ring's order.
  for (int i = 1; i <= kTradingDays; ++i) {
    // With current_day 100 the walk goes from 101 to the last slot, then from 0 to 100. So the
    // first lost day met is the oldest, and loss.last ends as the newest.
    const int d = (move.from.current_day + i) % kTradingDays;
    if (kept_any[d]) ++loss.kept_days;
    if (!lost_any[d]) continue;
    if (loss.days == 0) loss.first = slot_date(move.from, d);
    loss.last = slot_date(move.from, d);
    ++loss.days;
  }
  return Status::ok();
}

// Hashes the files and writes the record, but moves nothing itself, so it must come before the
// caller's first stock file is written. An older record is completed first, because the new one
// takes its place and would lose what is needed to finish it.
Status begin_stock_file_move(CoreState& core, const StockFileMove& move,
                             const std::vector<std::string>& symbols) {
  bool completed = false;
  if (Status s = recover_stock_file_move(core, completed); !s) return s;
  std::vector<MoveEntry> entries;
  entries_of(core, symbols, entries);
  for (MoveEntry& e : entries) e.before = file_hash(core, e.name);
  return write_record(core, move, entries);
}

// To be called once the stock files are in place, since they are not checked here. The parameters
// come from the record, not from the caller, and a missing record is an error like an unreadable
// one.
Status finish_stock_file_move(CoreState& core) {
  std::filesystem::path path;
  if (Status s = record_host_path(core, path); !s) return s;
  std::string text;
  StockFileMove m;
  std::vector<MoveEntry> entries;
  if (!read_file(path, text) || !parse_record(text, m, entries))
    return Status::corruption(path.string() + ": the stock file move record cannot be read");
  return close_record(core, m.parameters);
}

Status run_stock_file_move(CoreState& core, const StockFileMove& move, MoveClose close) {
  bool completed = false;
  // Must precede the reading below: files left half moved would otherwise be taken for old
  // contents and moved a second time.
  if (Status s = recover_stock_file_move(core, completed); !s) return s;
  std::vector<MoveEntry> entries;
  if (Status s = list_stocks(core, entries); !s) return s;
  std::vector<MoveEntry> changed;
  std::vector<std::pair<std::string, std::string>> files;
  for (MoveEntry& e : entries) {
    std::string bytes;
    const bool present = read_stock_bytes(core, e.name, bytes);
    // Only files that exist move; a stock without a file has nothing to move.
    if (!present) continue;
    std::string after = moved_bytes(move, e, &bytes);
    // A file the move would not change needs neither a write nor a line in the record.
    if (after == bytes) continue;
    e.before = content_hash(&bytes);
    changed.push_back(e);
    files.emplace_back(e.name, std::move(after));
  }
  // The record has to be on disk before the first stock file changes; without it, nothing would
  // tell moved files from unmoved ones after a stop.
  if (Status s = write_record(core, move, changed); !s) return s;
  if (Status s = write_moved_files(core, files); !s) return s;
  // Left open, the record stays until finish_stock_file_move or a recovery writes its parameters,
  // or remove_stock_file_move_record drops it.
  return close == MoveClose::kNow ? close_record(core, move.parameters) : Status::ok();
}

// Drops the record without writing its parameters, so the parameter file stays as it is.
Status remove_stock_file_move_record(const CoreState& core) {
  std::filesystem::path record;
  if (Status s = record_host_path(core, record); !s) return s;
  return remove_file_durable(record);
}

// Sets completed only when a record was found and carried through; with no record the result is ok
// and completed stays false.
Status recover_stock_file_move(CoreState& core, bool& completed) {
  completed = false;
  // Temporaries are cleared even when there is no record, as a killed run may have left them from
  // an ordinary save.
  for (const std::filesystem::path& dir : written_directories(core)) remove_atomic_temporaries(dir);
  std::filesystem::path path;
  if (!record_host_path(core, path)) return Status::ok();
  std::string text;
  if (!read_file(path, text)) return Status::ok();  // none
  StockFileMove m;
  std::vector<MoveEntry> entries;
  if (!parse_record(text, m, entries))
    return Status::corruption(path.string() +
                              ": a stock file move record that cannot be read; "
                              "the stock files may be half moved");
  // The record is removed as the last step, so after a failed stock file it is still there for the
  // next call to try again.
  if (Status s = complete_record(core, m, entries); !s)
    return Status::io_error("the stock file move recorded in " + path.string() +
                            " could not be completed: " + s.message());
  completed = true;
  return Status::ok();
}

}  // namespace zeb
