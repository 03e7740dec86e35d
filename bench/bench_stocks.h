// Stocks for benchmarks that reach them through the stock cache: an
// installation on disk (a stock list and one own stock file per stock, each
// a random walk of prices and volumes over the whole year) read through the
// installation's own stock files, so that a window load costs what reading
// and parsing the real files costs; and a cache over them, conventional up
// to 65 stocks, else in expanded memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "core/base/dos_text.h"
#include "core/market/cache_stock_records.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"

namespace zeb::bench {

inline constexpr int kStocks = 1040;
inline constexpr int kCurrentDay = 137;

// Stock n's year of prices and volumes: a random walk (prices never below
// $1.00), the same in every benchmark.
inline void fill_random_walk(StockRecord& r, int n) {
  uint32_t seed = static_cast<uint32_t>(n) * 2654435761u;
  int32_t price = 1000 + n * 7;
  for (int s = 0; s < kTradingDays; ++s) {
    seed = seed * 1664525u + 1013904223u;
    price += static_cast<int32_t>(seed >> 28) - 8;
    if (price < 100) price = 100;
    r.set_day(s, price, 1000 + static_cast<int32_t>(seed % 50000));
  }
}

// An installation of `stocks` stocks in a temporary drive root, written
// once per stock count and removed when the program ends.
class Installation {
 public:
  static const Installation& of(int stocks) {
    static std::map<int, std::unique_ptr<Installation>> made;
    auto& i = made[stocks];
    if (!i) i.reset(new Installation(stocks));
    return *i;
  }
  ~Installation() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Points `core` at the installation: its drive root, stock list and data
  // directory, and its calendar.
  void use(CoreState& core) const {
    core.dos = DosFileSystem(root_);
    core.files[SystemFile::kStockList] = "\\ZEB2\\STOCKS.LST";
    core.files[SystemFile::kDataDirectory] = "\\ZEB2\\DATA\\";
    core.run.format = StockFileFormat::kOwn;
    core.calendar = calendar_;
    core.startup_finished = true;
  }
  int stocks() const { return stocks_; }

 private:
  explicit Installation(int stocks) : stocks_(stocks) {
    root_ = std::filesystem::temp_directory_path() /
            ("zeb_bench_stocks_" + std::to_string(::getpid()) + "_" + std::to_string(stocks));
    std::filesystem::create_directories(root_ / "ZEB2" / "DATA");
    calendar_.current_day = kCurrentDay;
    std::string list;
    for (int n = 1; n <= stocks; ++n) {
      const std::string symbol = "S" + std::to_string(n);
      StockRecord r;
      prepare_record(r, symbol, calendar_.year);
      fill_random_walk(r, n);
      (void)write_dos_text(root_ / "ZEB2" / "DATA" / (symbol + ".DAT"), format_own_stock_file(r, calendar_));
      list += symbol + std::string(9 - symbol.size(), ' ') + "DAT      1918  9-11-00\n";
    }
    (void)write_dos_text(root_ / "ZEB2" / "STOCKS.LST", list);
  }

  int stocks_;
  std::filesystem::path root_;
  CalendarState calendar_;
};

// A loaded cache of `cache_size` stocks over the installation of `stocks`
// stocks, stock 1 current.
inline void load_bench_cache(CoreState& core, StockCache& cache, int cache_size, int stocks = kStocks,
                             KeepReads keep = KeepReads::kWhileUnchanged) {
  Installation::of(stocks).use(core);
  cache.set_files(make_installation_stock_files(keep));
  const int symbols = std::max(cache_size, 260);
  if (cache_size > kConventionalCacheLimit) {
    cache.use_expanded(cache_size, symbols, ExpandedMemory(kEmsDefaultPages));
    cache.allocate_blocks();
  } else {
    cache.use_conventional(cache_size, symbols);
  }
  (void)cache.reload(core, 1);
  cache.mark_list_read();
}

// A table of ten columns evaluated over the installation's 1040 stocks
// through a cache of `cache_size`, 260 stocks to a comparison page.
struct CachedTables {
  CoreState core;
  StockCache cache;
  std::unique_ptr<CacheStockRecords> stocks;
  AnalysisTables tables{10, 10};
  ResultTable result{10};
  EngineState kept;

  explicit CachedTables(int cache_size, KeepReads keep = KeepReads::kWhileUnchanged) {
    load_bench_cache(core, cache, cache_size, kStocks, keep);
    stocks = std::make_unique<CacheStockRecords>(core, cache);
    core.run.scan_stock_count = kStocks;
    core.run.stocks_per_page = 260;
  }
  void set_column(int c, std::array<int16_t, kColumnWords> words) { tables.column(0, c).words = words; }
  // All five breadth functions in one table.
  void set_breadth_columns() {
    const int16_t codes[] = {80, 81, 82, 83, 85};
    for (int c = 0; c < 5; ++c) set_column(c, {codes[c]});
  }
  // A price comparison table: distance from the 10-day high, volume against its average.
  void set_comparison_columns() {
    set_column(0, {180, 0, 2, 260, 260, 1, 250, 260});
    set_column(1, {181, 0, 2, 260, 260, 2, 1, 260});
  }
};

}  // namespace zeb::bench
