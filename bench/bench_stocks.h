// 999 stocks for benchmarks that reach them through the stock cache: each
// stock's file is a real file on disk holding its 1640 record bytes (random
// walks of prices and volumes), so a window load costs what reading 65 small
// files costs; and a cache over them, conventional up to 65 stocks, else in
// expanded memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/market/stock_cache.h"

namespace zeb::bench {

inline constexpr int kStocks = 999;
inline constexpr int kCurrentDay = 137;

// Stock files as raw records in a temporary directory.
class RawStockFiles : public StockFiles {
 public:
  explicit RawStockFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}
  Status read_stock_list(CoreState&, std::vector<StockListEntry>& entries) override {
    entries.clear();
    for (int n = 1; n <= kStocks; ++n) {
      StockListEntry e;
      e.symbol = "S" + std::to_string(n);
      entries.push_back(e);
    }
    return Status::ok();
  }
  std::string file_name(const CoreState&, int number, const StockListEntry& entry) override {
    return number == 0 ? std::string("INDEX.DAT") : entry.symbol + ".DAT";
  }
  Status load(CoreState&, int number, const StockListEntry& entry, StockRecord& record) override {
    if (number == 0) return Status::ok();
    std::ifstream in(dir_ / (entry.symbol + ".DAT"), std::ios::binary);
    if (!in) return Status::not_found(entry.symbol);
    in.read(reinterpret_cast<char*>(record.bytes().data()), StockRecord::kSize);
    return in ? Status::ok() : Status::corruption(entry.symbol);
  }
  Status save(CoreState&, int, const StockRecord&) override { return Status::ok(); }

 private:
  std::filesystem::path dir_;
};

// The stock files, written once and removed when the program ends.
struct StockDir {
  std::filesystem::path path;
  ~StockDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

inline std::filesystem::path stock_dir() {
  static const StockDir dir{[] {
    auto d = std::filesystem::temp_directory_path() / ("zeb_bench_stocks_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    for (int n = 1; n <= kStocks; ++n) {
      StockRecord r;
      r.set_symbol("S" + std::to_string(n));
      uint32_t seed = static_cast<uint32_t>(n) * 2654435761u;
      int32_t price = 1000 + n * 7;
      for (int s = 0; s < kTradingDays; ++s) {
        seed = seed * 1664525u + 1013904223u;
        price += static_cast<int32_t>(seed >> 28) - 8;
        if (price < 100) price = 100;
        r.set_day(s, price, 1000 + static_cast<int32_t>(seed % 50000));
      }
      std::ofstream(d / ("S" + std::to_string(n) + ".DAT"), std::ios::binary)
          .write(reinterpret_cast<const char*>(r.bytes().data()), StockRecord::kSize);
    }
    return d;
  }()};
  return dir.path;
}

// A loaded cache of `cache_size` stocks over the files, stock 1 current.
inline void load_bench_cache(CoreState& core, StockCache& cache, int cache_size) {
  cache.set_files(std::make_shared<RawStockFiles>(stock_dir()));
  if (cache_size > kConventionalCacheLimit) {
    cache.use_expanded(cache_size, 1040, ExpandedMemory(kEmsDefaultPages));
    cache.allocate_blocks();
  } else {
    cache.use_conventional(cache_size, 1040);
  }
  cache.current_stock = cache.requested_stock = 1;
  cache.reload(core);
  cache.list_read_once = true;
}

}  // namespace zeb::bench
