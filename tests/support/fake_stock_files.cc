/*
 * Answers the stock cache's file calls from a list and a map in memory, so a test can force
 * failures and look at what was loaded and saved. The add methods fill both, load and save then
 * work on the map, and make_loaded_cache joins the fake to a cache that is ready for use. Stock
 * number 0 uses the key INDEX, whatever its entry or record says.
 */
#include "tests/support/fake_stock_files.h"

namespace zeb::testing {

// Adding a symbol twice makes two list entries that share one file, the later record.
void FakeStockFiles::add(const std::string& symbol, StockRecord record) {
  StockListEntry e;
  e.symbol = symbol;
  list.push_back(e);
  record.set_symbol(symbol);
  // Only a record whose name starts with a zero byte gets the empty name; a name the test has set
  // stays.
  if (record.bytes()[StockRecord::kNameOffset] == 0) record.set_name("");
  files[symbol] = record;
}

void FakeStockFiles::add_numbered(int count) {
  for (int i = 1; i <= count; ++i) {
    StockRecord r;
    r.set_day(0, i * 100, i);
    // The symbol follows the list's size, not i: with two stocks present the first new one is S3,
    // though its close is 100 cents.
    add("S" + std::to_string(static_cast<int>(list.size()) + 1), r);
  }
}

Status FakeStockFiles::read_stock_list(CoreState&, std::vector<StockListEntry>& entries) {
  if (list_missing) return Status::not_found("stock list");
  entries = list;
  return Status::ok();
}

std::string FakeStockFiles::file_name(const CoreState&, int number, const StockListEntry& entry) {
  return number == 0 ? std::string("INDEX.DAT") : "\\DATA\\" + entry.symbol + ".DAT";
}

Status FakeStockFiles::load(CoreState&, int number, const StockListEntry& entry, StockRecord& record) {
  loads.push_back(number);
  std::string key = number == 0 ? std::string("INDEX") : entry.symbol;
  // A forced failure wins even if the file exists, while a forced OK falls through to the normal
  // lookup. The number is already noted in loads, so failed attempts show there too.
  if (auto forced = load_status.find(key); forced != load_status.end() && !forced->second.is_ok()) {
    // A file that broke off has filled part of the record before it ended.
    if (forced->second.kind() == Status::Kind::kCorruption) record.set_day(5, 999, 9);
    return forced->second;
  }
  auto it = files.find(key);
  if (it == files.end()) return Status::not_found(key);
  // Symbol and flag stay as prepared; the rest comes from the file.
  StockRecord loaded = it->second;
  std::copy(record.bytes().begin(), record.bytes().begin() + StockRecord::kNameOffset,
            loaded.bytes().begin());
  record = loaded;
  return Status::ok();
}

Status FakeStockFiles::save(CoreState&, int number, const StockRecord& record) {
  if (save_fails) return Status::io_error("disk full");
  // The key comes from the record's own symbol without padding, so it matches the key that add
  // used.
  std::string key = number == 0 ? std::string("INDEX") : record.symbol_trimmed();
  files[key] = record;
  saved.push_back(key);
  return Status::ok();
}

StockCache make_loaded_cache(CoreState& core, std::shared_ptr<FakeStockFiles> files, int size, bool expanded,
                             int ems_pages) {
  StockCache cache;
  cache.set_files(files);
  if (expanded) {
    cache.use_expanded(size, std::max(size, 260), ExpandedMemory(ems_pages));
    cache.allocate_blocks();
  } else {
    cache.use_conventional(size, 260);
  }
  cache.reload(core, 1);
  cache.mark_list_read();
  // Drops the loads made by the reload above, so a test sees only those it causes itself.
  files->loads.clear();
  return cache;
}

}  // namespace zeb::testing
