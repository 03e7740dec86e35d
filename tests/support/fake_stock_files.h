// FakeStockFiles: an in-memory stand-in for an installation's stock list
// and stock files, for tests of anything that runs over the stock cache.
// Stocks are added with their records; loads and saves are noted in order.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/market/stock_cache.h"

namespace zeb::testing {

class FakeStockFiles : public StockFiles {
 public:
  // Adds stock number size()+1 with `record` as its file's content (the
  // record's symbol is set to `symbol`).
  void add(const std::string& symbol, StockRecord record = StockRecord());
  // Adds stocks "S1" .. "Sn", each with its number as the close of slot 0.
  void add_numbered(int count);

  Status read_stock_list(CoreState& core, std::vector<StockListEntry>& entries) override;
  std::string file_name(const CoreState& core, int number, const StockListEntry& entry) override;
  Status load(CoreState& core, int number, const StockListEntry& entry, StockRecord& record) override;
  Status save(CoreState& core, int number, const StockRecord& record) override;

  std::vector<StockListEntry> list;
  std::map<std::string, StockRecord> files;   // by symbol; "INDEX" for the index average
  std::map<std::string, Status> load_status;  // forced results of load, by symbol
  bool list_missing = false;
  bool save_fails = false;
  std::vector<int> loads;          // stock numbers in the order loaded
  std::vector<std::string> saved;  // symbols in the order saved
};

// A conventional- or expanded-memory cache of `size` stocks over `files`,
// with its stock list read and the first window loaded.
StockCache make_loaded_cache(CoreState& core, std::shared_ptr<FakeStockFiles> files, int size, bool expanded,
                             int ems_pages = kEmsDefaultPages);

}  // namespace zeb::testing
