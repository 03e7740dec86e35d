#include "core/market/stock_cache_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/directory_watch.h"
#include "core/base/dos_text.h"
#include "core/base/text_format.h"
#include "core/market/binary_stock_file.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_list.h"

namespace zeb {

namespace {

// Whether what was read from `path` may be kept: a plain file with one name,
// so that every change to it is a change in its watched directory.
bool keepable_file(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// What reading one stock file did, kept to be done again without reading
// while the file has not changed: the same file read into the same prepared
// record under the same calendar and format gives the same record.
struct KeptRead {
  StockRecord prepared;  // the record the read was handed
  StockRecord read;      // what the read left in it
  CalendarState calendar;
  StockFileFormat format = StockFileFormat::kOwn;
  int counter = INT_MIN;  // what the file asked of the stock-file counter (at least this)
  bool realigned = false;
  Status status;  // ok, or the corruption of a file that broke off
};

// The entries of one directory by upper-case name, so that finding each
// stock file's name (case-insensitively) does not list the data directory
// again for every stock. Without a watch it lasts one window; with one it
// follows the names the kernel reports added and removed, and holds the
// reads of its files kept until a notice names them.
struct DirectoryListing {
  std::filesystem::path host;
  std::unordered_map<std::string, std::vector<std::string>> names;
  bool watched = false;                            // the watch began before the listing was made
  std::unordered_map<std::string, KeptRead> kept;  // by upper-case name

  // Follows one change of a name in the directory; true when a kept read went.
  bool apply(const DirectoryWatch::Change& c) {
    const std::string key = ascii_upper(c.name);
    const bool went = kept.erase(key) > 0;
    if (c.kind == DirectoryWatch::Change::Kind::kAdded) {
      std::vector<std::string>& same = names[key];
      if (std::find(same.begin(), same.end(), c.name) == same.end()) same.push_back(c.name);
    } else if (c.kind == DirectoryWatch::Change::Kind::kRemoved) {
      const auto it = names.find(key);
      if (it != names.end()) {
        std::erase(it->second, c.name);
        if (it->second.empty()) names.erase(it);
      }
    }
    return went;
  }
};

// The stock list as last parsed, kept like a stock file's read.
struct KeptList {
  std::string dos;  // the path it was read by
  std::filesystem::path host;
  StockFileFormat format = StockFileFormat::kOwn;
  std::vector<StockListEntry> entries;
};

class InstallationStockFiles final : public StockFiles {
 public:
  explicit InstallationStockFiles(KeepReads keep) : keep_(keep == KeepReads::kWhileUnchanged) {}

  void start_window(const CoreState& core, int first_stock) override {
    // A run that loads one window and never comes back to it (a cache that
    // holds every stock, a batch job) is not worth the watch: keeping
    // begins with the second window loaded.
    if (keep_ && first_stock > 0 && ++windows_loaded_ == 2) watch_ = std::make_unique<DirectoryWatch>();
    if (!keeping()) {
      listings_.clear();
      ++generation_;
      return;
    }
    // Listings made before the watch began are made again under it.
    if (std::erase_if(listings_, [](const auto& l) { return !l.second.watched; }) > 0) ++generation_;
    forget_changed(core, watch_->collect());
  }
  bool last_load_realigned() const override { return realigned_; }

  Status read_stock_list(CoreState& core, std::vector<StockListEntry>& entries) override {
    if (keeping()) {
      forget_changed(core, watch_->collect());
      if (kept_list_ && kept_list_->dos == core.files[SystemFile::kStockList] &&
          kept_list_->format == core.run.format) {
        entries = kept_list_->entries;
        return Status::ok();
      }
    }
    kept_list_.reset();
    std::filesystem::path path;
    Status s = core.dos.resolve(core.files[SystemFile::kStockList], path);
    const bool watched = s && keeping() && watch_->watch(path.parent_path(), core.dos.root());
    std::string text;
    if (s) s = read_dos_text(path, text);
    // The status names the host path tried and why it could not be read.
    if (!s) return Status::not_found(s.message());
    entries = parse_stock_list(text, core.run.format);
    if (watched && keepable_file(path))
      kept_list_ = KeptList{core.files[SystemFile::kStockList], DirectoryWatch::normal(path), core.run.format,
                            entries};
    return Status::ok();
  }

  std::string file_name(const CoreState& core, int number, const StockListEntry& entry) override {
    if (number == 0) return "INDEX.DAT";
    const std::string& directory = core.files[SystemFile::kDataDirectory];
    if (core.run.format == StockFileFormat::kOwn) return own_stock_file_name(directory, entry.symbol);
    return binary_stock_file_name(directory, core.run.format, entry.symbol, entry.file_number);
  }

  Status load(CoreState& core, int number, const StockListEntry& entry, StockRecord& record) override {
    realigned_ = false;
    // The same stock's file as last time, found without building its name.
    if (KeptRead* k = last_kept(core, number, entry)) {
      if (const Status* done = use_kept(core, *k, record)) return *done;
    }
    std::string name = file_name(core, number, entry);
    if (name.empty()) {
      // A symbol such as "..\\X" would name a file outside the data directory.
      core.log.printf("\nRefused stock symbol %s", entry.symbol.c_str());
      return Status::not_found("refused symbol " + entry.symbol);
    }
    std::filesystem::path path;
    DirectoryListing* listing = nullptr;
    std::string key;
    KeptRead* found = nullptr;
    Status s = resolve_for_reading(core, name, path, listing, key, found);
    if (listing) {
      if (found) {
        note_kept(core, number, entry, found);
        if (const Status* done = use_kept(core, *found, record)) return *done;
      }
      path = listing->host / listing->names.find(key)->second.front();
    }
    KeptRead kept;
    if (listing) kept.prepared = record;
    Status read;
    if (number == 0 || core.run.format == StockFileFormat::kOwn) {
      std::string text;
      if (s) s = read_dos_text(path, text);
      if (!s) return Status::not_found(name);
      read = read_own_stock_file(text, core.calendar, record, kept.counter, &realigned_);
      if (kept.counter != INT_MIN)
        core.params.stock_file_counter = std::max(core.params.stock_file_counter, kept.counter);
    } else {
      std::string bytes;
      if (s) s = read_file(path, bytes);
      if (!s) return Status::not_found(name);  // the cache tells it
      int fields = binary_field_count(core.run.format, record.earnings(1));
      int held = 0;
      read = decode_binary_stock_file(bytes, core.run.format, fields, core.calendar, record, &held);
      // Never a silent cap: the stock's days whose volume the record
      // cannot hold are named, once a run.
      if (held > 0 && told_.insert("volume " + name).second)
        core.log.printf("\nVolume above %d for stock %s (%s) on %d day%s: held at %d", kMaxRecordVolume,
                        std::string(symbol_for_name(entry.symbol)).c_str(), name.c_str(), held,
                        held == 1 ? "" : "s", kMaxRecordVolume);
    }
    if (listing && keepable_file(path)) {
      kept.read = record;
      kept.calendar = core.calendar;
      kept.format = core.run.format;
      kept.realigned = realigned_;
      kept.status = read;
      KeptRead& stored = listing->kept[key];
      stored = std::move(kept);
      note_kept(core, number, entry, &stored);
    }
    return read;
  }

  Status save(CoreState& core, int number, const StockRecord& record) override {
    std::filesystem::path path;
    Status s = save_path(core, number, record, path);
    if (s) s = write_dos_text(path, format_own_stock_file(record, core.calendar));
    return s;
  }

  Status queue_save(CoreState& core, int number, const StockRecord& record,
                    AtomicWriteBatch& batch) override {
    std::filesystem::path path;
    Status s = save_path(core, number, record, path);
    if (s) batch.add(std::move(path), dos_bytes_from_text(format_own_stock_file(record, core.calendar)));
    return s;
  }

 private:
  bool keeping() const { return watch_ && watch_->active(); }

  // Does again what the kept read did, when it was made from the same
  // prepared record under the same calendar and format; else nothing.
  const Status* use_kept(CoreState& core, const KeptRead& k, StockRecord& record) {
    if (k.prepared.bytes() != record.bytes() || !(k.calendar == core.calendar) || k.format != core.run.format)
      return nullptr;
    record = k.read;
    realigned_ = k.realigned;
    if (k.counter != INT_MIN)
      core.params.stock_file_counter = std::max(core.params.stock_file_counter, k.counter);
    return &k.status;
  }

  // Where each stock's kept read was found last, by stock number, and what
  // its file name was made of; valid while no listing or kept read has been
  // dropped since (kept reads stay where they are until they are dropped).
  struct LastKept {
    uint64_t generation = 0;
    KeptRead* kept = nullptr;
    std::string symbol;
    std::string directory;
    StockFileFormat format = StockFileFormat::kOwn;
    int file_number = 0;
  };
  void note_kept(const CoreState& core, int number, const StockListEntry& entry, KeptRead* kept) {
    if (number < 0) return;
    if (last_kept_.size() <= static_cast<size_t>(number)) last_kept_.resize(static_cast<size_t>(number) + 1);
    last_kept_[static_cast<size_t>(number)] = {generation_,     kept,
                                               entry.symbol,    core.files[SystemFile::kDataDirectory],
                                               core.run.format, entry.file_number};
  }
  KeptRead* last_kept(const CoreState& core, int number, const StockListEntry& entry) const {
    if (!keeping() || number < 0 || static_cast<size_t>(number) >= last_kept_.size()) return nullptr;
    const LastKept& l = last_kept_[static_cast<size_t>(number)];
    const bool same = l.generation == generation_ && l.kept && l.symbol == entry.symbol &&
                      l.format == core.run.format && l.file_number == entry.file_number &&
                      l.directory == core.files[SystemFile::kDataDirectory];
    return same ? l.kept : nullptr;
  }

  // Brings the listings and kept reads up to what the kernel reported.
  void forget_changed(const CoreState& core, const DirectoryWatch::Changes& changes) {
    if (changes.everything) {
      listings_.clear();
      kept_list_.reset();
      ++generation_;
      return;
    }
    using Kind = DirectoryWatch::Change::Kind;
    bool names_above = false;  // a name came or went above a listed directory
    for (const DirectoryWatch::Change& c : changes.changes) {
      if (kept_list_) {
        const std::filesystem::path list_dir = kept_list_->host.parent_path();
        // A name in the list's directory that matches its name in any case
        // changes what the DOS path names; so does any name above it.
        if ((c.directory == list_dir &&
             (c.kind == Kind::kWhole ||
              ascii_upper(kept_list_->host.filename().string()) == ascii_upper(c.name))) ||
            (c.kind != Kind::kWritten && below(list_dir, c.directory)))
          kept_list_.reset();
      }
      for (auto it = listings_.begin(); it != listings_.end();) {
        if (it->second.host == c.directory) {
          if (c.kind == Kind::kWhole) {
            it = listings_.erase(it);
            ++generation_;
            continue;
          }
          if (it->second.apply(c)) ++generation_;
        } else if (c.kind != Kind::kWritten && below(it->second.host, c.directory)) {
          names_above = true;
        }
        ++it;
      }
    }
    if (!names_above) return;
    // A directory's DOS name may now lead elsewhere (a directory of the
    // same name in another case beside it, a parent replaced).
    for (auto it = listings_.begin(); it != listings_.end();) {
      std::filesystem::path host;
      const bool same = core.dos.resolve(it->first.empty() ? "." : it->first, host) &&
                        DirectoryWatch::normal(host) == it->second.host;
      if (same) {
        ++it;
      } else {
        it = listings_.erase(it);
        ++generation_;
      }
    }
  }

  // Whether `dir` lies below `above` (not the same).
  static bool below(const std::filesystem::path& dir, const std::filesystem::path& above) {
    auto d = dir.begin();
    for (auto a = above.begin(); a != above.end(); ++a, ++d)
      if (d == dir.end() || *d != *a) return false;
    return d != dir.end();
  }

  // A stock file's host path through the listing of its directory; names
  // the listing does not hold once (new, missing or ambiguous) take the
  // drive's own resolution. A name found in the listing of a watched
  // directory gives that listing and the name's upper-case form instead of
  // the path, and its kept read if there is one: what is read from it may
  // be kept there.
  Status resolve_for_reading(const CoreState& core, const std::string& name, std::filesystem::path& out,
                             DirectoryListing*& watched, std::string& key, KeptRead*& kept) {
    watched = nullptr;
    kept = nullptr;
    size_t cut = name.find_last_of('\\');
    std::string_view directory = std::string_view(name).substr(0, cut == std::string::npos ? 0 : cut + 1);
    std::string_view file = std::string_view(name).substr(cut == std::string::npos ? 0 : cut + 1);
    auto it = listings_.find(directory);
    if (it == listings_.end()) {
      DirectoryListing listing;
      std::error_code ec;
      if (core.dos.resolve(directory.empty() ? "." : directory, listing.host) &&
          std::filesystem::is_directory(listing.host, ec)) {
        listing.host = DirectoryWatch::normal(listing.host);
        // Watched before it is listed, so that no change after the listing goes unseen.
        listing.watched = keeping() && watch_->watch(listing.host, core.dos.root());
        for (const auto& entry : std::filesystem::directory_iterator(listing.host, ec)) {
          std::string entry_name = entry.path().filename().string();
          listing.names[ascii_upper(entry_name)].push_back(entry_name);
        }
        if (ec) listing.watched = false;
      }
      it = listings_.emplace(std::string(directory), std::move(listing)).first;
    }
    key = ascii_upper(file);
    // A kept read stands for a name that was found once and has not changed since.
    if (it->second.watched) {
      const auto k = it->second.kept.find(key);
      if (k != it->second.kept.end()) {
        watched = &it->second;
        kept = &k->second;
        return Status::ok();
      }
    }
    auto found = it->second.names.find(key);
    if (found != it->second.names.end() && found->second.size() == 1 && file.find('.') != 0 && file != "..") {
      if (it->second.watched) {
        watched = &it->second;
        return Status::ok();
      }
      out = it->second.host / found->second.front();
      return Status::ok();
    }
    return core.dos.resolve(name, out);
  }

  // Where stock `number`'s own stock file is written; a refused symbol is logged.
  Status save_path(CoreState& core, int number, const StockRecord& record, std::filesystem::path& path) {
    const std::string name = written_stock_file_name(core, number, record);
    if (name.empty()) {
      core.log.printf("\nRefused stock symbol %s", record.symbol_trimmed().c_str());
      return Status::invalid_argument("refused symbol " + record.symbol_trimmed());
    }
    return core.dos.resolve(name, path);
  }

  const bool keep_;
  int windows_loaded_ = 0;
  uint64_t generation_ = 1;  // of the listings and kept reads (see LastKept)
  std::vector<LastKept> last_kept_;
  std::unique_ptr<DirectoryWatch> watch_;                          // from the second window on
  std::map<std::string, DirectoryListing, std::less<>> listings_;  // by DOS directory
  std::optional<KeptList> kept_list_;
  bool realigned_ = false;
  std::set<std::string> told_;  // what the log was told once this run
};

}  // namespace

std::unique_ptr<StockFiles> make_installation_stock_files(KeepReads keep) {
  return std::make_unique<InstallationStockFiles>(keep);
}

std::string written_stock_file_name(const CoreState& core, int number, const StockRecord& record) {
  if (number == 0) return "INDEX.DAT";
  return own_stock_file_name(core.files[SystemFile::kDataDirectory], record.symbol_trimmed());
}

std::string unread_stock_file_text(const std::string& file, const Status& why) {
  if (why.is_not_found()) return "open failed for stock file " + file + ": its stock has no data";
  return "stock file " + file + " could not be read (" + why.message() + "): its stock has no data";
}

Status check_data_directory(const CoreState& core) {
  const std::string& entry = core.files[SystemFile::kDataDirectory];
  if (entry.empty()) return Status::ok();
  std::filesystem::path host;
  Status s = core.dos.resolve(entry, host);
  if (!s) return Status::not_found("data directory " + entry + ": " + s.message());
  std::error_code ec;
  if (std::filesystem::is_directory(host, ec)) return Status::ok();
  const bool exists = std::filesystem::exists(std::filesystem::symlink_status(host, ec));
  return Status::not_found("data directory " + entry + " (" + host.string() +
                           "): " + (exists ? "not a directory" : "no such directory"));
}

Status read_own_stock_file_at(CoreState& core, std::string_view path, StockRecord& record) {
  std::filesystem::path host;
  Status s = core.dos.resolve_argument(path, host);
  std::string text;
  if (s) s = read_dos_text(host, text);
  if (!s) return s;
  const std::string symbol = ascii_upper(host.stem().string());
  prepare_record(record, symbol, core.calendar.year);
  return read_own_stock_file(text, core.calendar, record, core.params.stock_file_counter);
}

}  // namespace zeb
