/*
 * Reads the stock list and reads and writes stock records as files of the installation. A file
 * name is built from the data directory and the symbol, turned into a host path by the DOS path
 * resolver, and the file's content is then converted to or from a record. Stock number 0 is the
 * index, which has a fixed name and is kept in the own text format whatever format the run uses.
 * Loading follows the run's format, whereas saving writes the own format in every case.
 */
#include "core/stock_cache_files.h"

#include <cctype>

#include "core/atomic_file.h"
#include "core/binary_stock_file.h"
#include "core/dos_text.h"
#include "core/own_stock_file.h"
#include "core/stock_list.h"

namespace zeb {

namespace {

class InstallationStockFiles final : public StockFiles {
 public:
  Status read_stock_list(CoreState& core, std::vector<StockListEntry>& entries) override {
    std::filesystem::path path;
    Status s = core.dos.resolve(core.files[SystemFile::kStockList], path);
    std::string text;
    // Each step runs only if the one before succeeded. Any failure is reported as the list file
    // not found, with `entries` left as it was.
    if (s) s = read_dos_text(path, text);
    if (!s) return Status::not_found(core.files[SystemFile::kStockList]);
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
    std::string name = file_name(core, number, entry);
    // An empty name is how the name builders refuse a symbol, so the load stops before a path is
    // resolved.
    if (name.empty()) {
      // A symbol such as "..\X" would name a file outside the data directory.
      core.log.printf("\nRefused stock symbol %s", entry.symbol.c_str());
      return Status::not_found("refused symbol " + entry.symbol);
    }
    std::filesystem::path path;
    Status s = core.dos.resolve(name, path);
    // The index takes the text path even in a run with binary stock files.
    if (number == 0 || core.run.format == StockFileFormat::kOwn) {
      std::string text;
      if (s) s = read_dos_text(path, text);
      if (!s) return Status::not_found(name);
      return read_own_stock_file(text, core.calendar, record, core.params.stock_file_counter);
    }
    std::string bytes;
    if (s) s = read_file(path, bytes);
    if (!s) {
      core.log.printf("\nOpen failed for file %s", name.c_str());
      return Status::not_found(name);
    }
    // The field count depends on the earnings already in the record, read before decoding fills
    // it, so the caller must have set them beforehand.
    int fields = binary_field_count(core.run.format, record.earnings(1));
    return decode_binary_stock_file(bytes, core.run.format, fields, core.calendar, record);
  }

  Status save(CoreState& core, int number, const StockRecord& record) override {
    // The name comes from the record's own symbol, not from a stock list entry, so the record must
    // carry the right symbol before it is saved.
    std::string name = number == 0 ? std::string("INDEX.DAT")
                                   : own_stock_file_name(core.files[SystemFile::kDataDirectory],
                                                         record.symbol_trimmed());
    if (name.empty()) {
      core.log.printf("\nRefused stock symbol %s", record.symbol_trimmed().c_str());
      return Status::invalid_argument("refused symbol " + record.symbol_trimmed());
    }
    std::filesystem::path path;
    Status s = core.dos.resolve(name, path);
    if (s) s = write_dos_text(path, format_own_stock_file(record, core.calendar));
    return s;
  }
};

}  // namespace

std::unique_ptr<StockFiles> make_installation_stock_files() {
  return std::make_unique<InstallationStockFiles>();
}

// Loads a text stock file from a path given as an argument, outside the numbered stocks. The
// symbol is the file name without directory and extension, in upper case: "abc.dat" gives "ABC". A
// file that can't be read returns its own error before the record is touched.
Status read_own_stock_file_at(CoreState& core, std::string_view path, StockRecord& record) {
  std::filesystem::path host;
  Status s = core.dos.resolve_argument(path, host);
  std::string text;
  if (s) s = read_dos_text(host, text);
  if (!s) return s;
  std::string symbol = host.stem().string();
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : symbol) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  prepare_record(record, symbol, core.calendar.year);
  return read_own_stock_file(text, core.calendar, record, core.params.stock_file_counter);
}

}  // namespace zeb
