// Breadth and comparison evaluation over 999 stocks reached through the
// stock cache: a conventional cache of 65 stocks (16 windows, each loaded
// from the stock files once per evaluation) against an expanded-memory cache
// of 1040 that holds every stock. Each stock's file is a real file on disk
// holding its 1640 record bytes, so a window load costs what reading 65
// small files costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "core/market/cache_stock_records.h"
#include "analyzer/engine/evaluate.h"
#include "core/market/stock_records.h"
#include "core/market/stock_cache.h"

namespace zeb {
namespace {

constexpr int kStocks = 999;
constexpr int kCurrentDay = 137;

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

std::filesystem::path stock_dir() {
  static const StockDir dir{[] {
    auto d = std::filesystem::temp_directory_path() / ("zeb_breadth_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    for (int n = 1; n <= kStocks; ++n) {
      StockRecord r;
      r.set_symbol("S" + std::to_string(n));
      uint32_t seed = static_cast<uint32_t>(n) * 2654435761u;
      int32_t price = 1000 + n * 7;
      for (int s = 0; s < kDays; ++s) {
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

struct Setup {
  CoreState core;
  StockCache cache;
  std::unique_ptr<CacheStockRecords> universe;
  AnalysisTables tables{10, 10};
  ResultTable result{10};
  CalendarState calendar;
  RunSettings settings;
  EngineState kept;

  explicit Setup(int cache_size) {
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
    universe = std::make_unique<CacheStockRecords>(core, cache);
    calendar.current_day = kCurrentDay;
    settings.scan_stock_count = kStocks;
    settings.stocks_per_page = 260;
  }
  void set_column(int c, std::array<int16_t, kColumnWords> words) { tables.column(0, c).words = words; }
  void evaluate(int page_start = 0) {
    EvalRequest request;
    request.stock = 5;
    request.page_start = page_start;
    evaluate_table(tables, request, result, *universe, calendar, settings, kept);
  }
};

// One breadth column (code) over 999 stocks with a cache of the given size.
void BM_Breadth(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(1)));
  s.set_column(0, {static_cast<int16_t>(state.range(0))});
  for (auto _ : state) {
    s.evaluate();
    benchmark::DoNotOptimize(s.result.slot(0)[kDays - 1]);
  }
}
BENCHMARK(BM_Breadth)
    ->ArgNames({"code", "cache"})
    ->ArgsProduct({{80, 81, 82, 83, 85}, {65, 1040}})
    ->Unit(benchmark::kMillisecond);

// All five breadth functions in one table: the stock list is walked once.
void BM_BreadthTable(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  const int16_t codes[] = {80, 81, 82, 83, 85};
  for (int c = 0; c < 5; ++c) s.set_column(c, {codes[c]});
  for (auto _ : state) {
    s.evaluate();
    benchmark::DoNotOptimize(s.result.slot(4)[kDays - 1]);
  }
}
BENCHMARK(BM_BreadthTable)->ArgName("cache")->Arg(65)->Arg(1040)->Unit(benchmark::kMillisecond);

// A price comparison table (distance from the 10-day high) paged through
// all 999 stocks, 260 to a page, as the table display shows them.
void BM_ComparisonTable(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)));
  s.set_column(0, {180, 0, 2, 260, 260, 1, 250, 260});
  s.set_column(1, {181, 0, 2, 260, 260, 2, 1, 260});
  for (auto _ : state) {
    for (int first = 0; first <= kStocks; first += 260) s.evaluate(first);
    benchmark::DoNotOptimize(s.result.stock_slot(0)[0]);
  }
}
BENCHMARK(BM_ComparisonTable)->ArgName("cache")->Arg(65)->Arg(1040)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zeb
