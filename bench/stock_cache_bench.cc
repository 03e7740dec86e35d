// The stock cache as the market-wide functions walk it: every stock in
// ascending order, from own stock files on disk (each window loaded once,
// its files read and parsed again or their reads used again) and from a
// window already in memory.
#include <benchmark/benchmark.h>

#include "bench/bench_stocks.h"
#include "core/market/stock_cache.h"

namespace {

int64_t walk(zeb::CoreState& core, zeb::StockCache& cache) {
  int64_t sum = 0;
  zeb::for_each_stock(core, cache, 1, cache.stock_count(), [&](int, const zeb::StockRecord& r) {
    sum += r.price_cents(100);
    return true;
  });
  return sum;
}

// Walking 260 stocks: a cache of `range(0)` stocks loads 260 / S windows,
// reading every file again when `range(1)` is 1.
void BM_WalkFromFiles(benchmark::State& state) {
  zeb::CoreState core;
  zeb::StockCache cache;
  zeb::bench::load_bench_cache(
      core, cache, static_cast<int>(state.range(0)), 260,
      state.range(1) ? zeb::KeepReads::kReadEveryTime : zeb::KeepReads::kWhileUnchanged);
  for (auto _ : state) {
    // Start from the last window so that the walk reloads every window.
    (void)cache.get_stock(core, cache.stock_count());
    benchmark::DoNotOptimize(walk(core, cache));
  }
}
BENCHMARK(BM_WalkFromFiles)
    ->ArgNames({"cache", "reads"})
    ->ArgsProduct({{52, 65, 130}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Walking a window that is already loaded: only fetches (copies out of
// expanded memory for an expanded cache).
void BM_WalkLoadedWindow(benchmark::State& state) {
  zeb::CoreState core;
  zeb::StockCache cache;
  zeb::bench::load_bench_cache(core, cache, 260, 260);
  for (auto _ : state) benchmark::DoNotOptimize(walk(core, cache));
}
BENCHMARK(BM_WalkLoadedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
