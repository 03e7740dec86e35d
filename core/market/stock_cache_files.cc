#include "core/market/stock_cache_files.h"

#include <cctype>
#include <map>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/market/binary_stock_file.h"
#include "core/base/dos_text.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_list.h"

namespace zeb {

namespace {

// The entries of one directory by upper-case name, listed once per window so
// that finding each stock file's name (case-insensitively) does not list the
// data directory again for every stock.
struct DirectoryListing {
  std::filesystem::path host;
  std::map<std::string, std::vector<std::string>> names;
};

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

class InstallationStockFiles final : public StockFiles {
 public:
  void start_window() override { listings_.clear(); }
  bool last_load_realigned() const override { return realigned_; }

  Status read_stock_list(CoreState& core, std::vector<StockListEntry>& entries) override {
    std::filesystem::path path;
    Status s = core.dos.resolve(core.files[SystemFile::kStockList], path);
    std::string text;
    if (s) s = read_dos_text(path, text);
    // The status names the host path tried and why it could not be read.
    if (!s) return Status::not_found(s.message());
    entries = parse_stock_list(text, core.run.format);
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
    std::string name = file_name(core, number, entry);
    if (name.empty()) {
      // A symbol such as "..\X" would name a file outside the data directory.
      core.log.printf("\nRefused stock symbol %s", entry.symbol.c_str());
      return Status::not_found("refused symbol " + entry.symbol);
    }
    std::filesystem::path path;
    Status s = resolve_for_reading(core, name, path);
    if (number == 0 || core.run.format == StockFileFormat::kOwn) {
      std::string text;
      if (s) s = read_dos_text(path, text);
      if (!s) return Status::not_found(name);
      return read_own_stock_file(text, core.calendar, record, core.params.stock_file_counter, &realigned_);
    }
    std::string bytes;
    if (s) s = read_file(path, bytes);
    if (!s) {
      core.log.printf("\nOpen failed for file %s", name.c_str());
      return Status::not_found(name);
    }
    int fields = binary_field_count(core.run.format, record.earnings(1));
    return decode_binary_stock_file(bytes, core.run.format, fields, core.calendar, record);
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
  // A stock file's host path through the listing of its directory; names
  // the listing does not hold once (new, missing or ambiguous) take the
  // drive's own resolution.
  Status resolve_for_reading(const CoreState& core, const std::string& name, std::filesystem::path& out) {
    size_t cut = name.find_last_of('\\');
    std::string directory = cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
    std::string file = name.substr(cut == std::string::npos ? 0 : cut + 1);
    auto it = listings_.find(directory);
    if (it == listings_.end()) {
      DirectoryListing listing;
      std::error_code ec;
      if (core.dos.resolve(directory.empty() ? "." : directory, listing.host) &&
          std::filesystem::is_directory(listing.host, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(listing.host, ec)) {
          std::string entry_name = entry.path().filename().string();
          listing.names[upper(entry_name)].push_back(entry_name);
        }
      }
      it = listings_.emplace(directory, std::move(listing)).first;
    }
    auto found = it->second.names.find(upper(file));
    if (found != it->second.names.end() && found->second.size() == 1 && file.find('.') != 0 &&
        file != "..") {
      out = it->second.host / found->second.front();
      return Status::ok();
    }
    return core.dos.resolve(name, out);
  }

  // Where stock `number`'s own stock file is written; a refused symbol is logged.
  Status save_path(CoreState& core, int number, const StockRecord& record, std::filesystem::path& path) {
    std::string name = number == 0 ? std::string("INDEX.DAT")
                                   : own_stock_file_name(core.files[SystemFile::kDataDirectory],
                                                         record.symbol_trimmed());
    if (name.empty()) {
      core.log.printf("\nRefused stock symbol %s", record.symbol_trimmed().c_str());
      return Status::invalid_argument("refused symbol " + record.symbol_trimmed());
    }
    return core.dos.resolve(name, path);
  }

  std::map<std::string, DirectoryListing> listings_;
  bool realigned_ = false;
};

}  // namespace

std::unique_ptr<StockFiles> make_installation_stock_files() {
  return std::make_unique<InstallationStockFiles>();
}

Status read_own_stock_file_at(CoreState& core, std::string_view path, StockRecord& record) {
  std::filesystem::path host;
  Status s = core.dos.resolve_argument(path, host);
  std::string text;
  if (s) s = read_dos_text(host, text);
  if (!s) return s;
  std::string symbol = host.stem().string();
  for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  prepare_record(record, symbol, core.calendar.year);
  return read_own_stock_file(text, core.calendar, record, core.params.stock_file_counter);
}

}  // namespace zeb
