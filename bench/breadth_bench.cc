// Breadth and comparison evaluation over 1040 stocks reached through the
// stock cache: a conventional cache of 65 stocks (16 windows, each loaded
// once per evaluation from the installation's own stock files) against an
// expanded-memory cache of 1040 that holds every stock (bench/bench_stocks.h).
// "reads:1" loads each window by reading and parsing its files again, as a
// cache does where the files' changes cannot be watched; "reads:0" uses
// what was read while the files are unchanged.
#include <benchmark/benchmark.h>

#include <chrono>

#include "analyzer/engine/evaluate.h"
#include "bench/bench_stocks.h"

namespace zeb {
namespace {

using bench::kStocks;

struct Setup : bench::CachedTables {
  explicit Setup(int cache_size, bool read_every_time = false)
      : CachedTables(cache_size, read_every_time ? KeepReads::kReadEveryTime : KeepReads::kWhileUnchanged) {}
  // Every page of a comparison table, 260 stocks to a page, as the table display shows them.
  void evaluate_pages() {
    for (int first = 0; first < kStocks; first += 260) evaluate(first);
  }
  void evaluate(int page_start = 0) {
    EvalRequest request;
    request.stock = 5;
    request.page_start = page_start;
    evaluate_table(tables, request, result, *stocks, core.calendar, core.run, kept);
  }
};

// One breadth column (code) over 1040 stocks with a cache of the given size.
void BM_Breadth(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(1)));
  s.set_column(0, {static_cast<int16_t>(state.range(0))});
  for (auto _ : state) {
    s.evaluate();
    benchmark::DoNotOptimize(s.result.slot(0)[kTradingDays - 1]);
  }
}
BENCHMARK(BM_Breadth)
    ->ArgNames({"code", "cache"})
    ->ArgsProduct({{80, 81, 82, 83, 85}, {65, 1040}})
    ->Unit(benchmark::kMillisecond);

// All five breadth functions in one table: the stock list is walked once.
void BM_BreadthTable(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)), state.range(1) != 0);
  s.set_breadth_columns();
  for (auto _ : state) {
    s.evaluate();
    benchmark::DoNotOptimize(s.result.slot(4)[kTradingDays - 1]);
  }
}
BENCHMARK(BM_BreadthTable)
    ->ArgNames({"cache", "reads"})
    ->Args({65, 0})
    ->Args({65, 1})
    ->Args({1040, 0})
    ->Unit(benchmark::kMillisecond);

// A price comparison table (distance from the 10-day high) paged through
// all 1040 stocks, 260 to a page, as the table display shows them.
void BM_ComparisonTable(benchmark::State& state) {
  Setup s(static_cast<int>(state.range(0)), state.range(1) != 0);
  s.set_comparison_columns();
  for (auto _ : state) {
    s.evaluate_pages();
    benchmark::DoNotOptimize(s.result.stock_slot(0)[0]);
  }
}
BENCHMARK(BM_ComparisonTable)
    ->ArgNames({"cache", "reads"})
    ->Args({65, 0})
    ->Args({65, 1})
    ->Args({1040, 0})
    ->Unit(benchmark::kMillisecond);

// The comparison and breadth tables through a cache of 65 against all
// stocks in expanded memory, one pass of each in turn, so that the ratio
// (counter "ratio" = cache-of-65 time / all-in-memory time) does not drift
// with the machine's load as two separate benchmarks' times do. "reads:1"
// reads every window's files again.
void pass(Setup& s, bool paged) { paged ? s.evaluate_pages() : s.evaluate(); }
void BM_SmallCacheAgainstMemory(benchmark::State& state) {
  const bool paged = state.range(0) == 0;
  Setup small(65, state.range(1) != 0), memory(1040);
  for (Setup* s : {&small, &memory}) paged ? s->set_comparison_columns() : s->set_breadth_columns();
  using Clock = std::chrono::steady_clock;
  double small_time = 0, memory_time = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    pass(small, paged);
    const double a = std::chrono::duration<double>(Clock::now() - t).count();
    t = Clock::now();
    pass(memory, paged);
    const double b = std::chrono::duration<double>(Clock::now() - t).count();
    small_time += a;
    memory_time += b;
    state.SetIterationTime(a);
  }
  state.counters["cache65_ms"] = small_time * 1000 / static_cast<double>(state.iterations());
  state.counters["memory_ms"] = memory_time * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = memory_time > 0 ? small_time / memory_time : 0;
}
BENCHMARK(BM_SmallCacheAgainstMemory)
    ->ArgNames({"breadth", "reads"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zeb
