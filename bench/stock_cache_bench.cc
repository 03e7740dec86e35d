// The stock cache as the market-wide functions walk it: every stock in
// ascending order, from own stock files on disk (each window loaded once)
// and from a window already in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/base/dos_text.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"

namespace {

namespace fs = std::filesystem;

// An installation of `stocks` own stock files with a full year each.
struct Installation {
  explicit Installation(int stocks) {
    root = fs::temp_directory_path() / ("zeb_cache_bench_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(stocks));
    fs::create_directories(root / "ZEB2" / "DATA");
    core.dos = zeb::DosFileSystem(root);
    core.files[zeb::SystemFile::kStockList] = "\\ZEB2\\STOCKS.LST";
    core.calendar.current_day = 259;
    core.startup_finished = true;
    std::string list;
    for (int n = 1; n <= stocks; ++n) {
      std::string symbol = "S" + std::to_string(n);
      zeb::StockRecord r;
      zeb::prepare_record(r, symbol, core.calendar.year);
      for (int d = 0; d < zeb::kTradingDays; ++d) r.set_day(d, 1000 + (n * 7 + d * 13) % 5000, 100 + d);
      (void)zeb::write_dos_text(root / "ZEB2" / "DATA" / (symbol + ".DAT"),
                                zeb::format_own_stock_file(r, core.calendar));
      list += symbol + "      DAT      1918  9-11-00\n";
    }
    (void)zeb::write_dos_text(root / "ZEB2" / "STOCKS.LST", list);
  }
  ~Installation() { fs::remove_all(root); }

  zeb::StockCache cache(int size, bool expanded) {
    zeb::StockCache c;
    c.set_files(zeb::make_installation_stock_files());
    if (expanded) {
      c.use_expanded(size, std::max(size, 260), zeb::ExpandedMemory());
      c.allocate_blocks();
    } else {
      c.use_conventional(size, 260);
    }
    c.current_stock = c.requested_stock = 1;
    (void)c.reload(core);
    c.list_read_once = true;
    return c;
  }

  fs::path root;
  zeb::CoreState core;
};

int64_t walk(zeb::CoreState& core, zeb::StockCache& cache) {
  int64_t sum = 0;
  zeb::for_each_stock(core, cache, 1, cache.stock_count(), [&](int, const zeb::StockRecord& r) {
    sum += r.price_cents(100);
    return true;
  });
  return sum;
}

// Walking 260 stocks from disk: a cache of `range(0)` stocks loads 260 / S windows.
void BM_WalkFromFiles(benchmark::State& state) {
  static Installation installation(260);
  const int size = static_cast<int>(state.range(0));
  const bool expanded = state.range(1) != 0;
  zeb::StockCache cache = installation.cache(size, expanded);
  for (auto _ : state) {
    // Start from the last window so that the walk reloads every window.
    cache.get_stock(installation.core, cache.stock_count());
    benchmark::DoNotOptimize(walk(installation.core, cache));
  }
}
BENCHMARK(BM_WalkFromFiles)->Args({52, 0})->Args({65, 0})->Args({130, 1})->Unit(benchmark::kMillisecond);

// Walking a window that is already loaded: only fetches (copies out of
// expanded memory for an expanded cache).
void BM_WalkLoadedWindow(benchmark::State& state) {
  static Installation installation(260);
  zeb::StockCache cache = installation.cache(260, state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(walk(installation.core, cache));
}
BENCHMARK(BM_WalkLoadedWindow)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
