// Evaluation of a ten-column per-day table for one stock: prices, volumes,
// the three moving averages, day windows and column functions.
#include <benchmark/benchmark.h>

#include "analyzer/engine/evaluate.h"
#include "analyzer/engine/moving_average.h"
#include "bench/bench_tables.h"
#include "core/market/memory_stock_records.h"

namespace {

using namespace zeb;

using bench::sample_stock;
using bench::set;

void BM_TenColumnPerDayTable(benchmark::State& state) {
  // Seeds 0, 1 and 2 give three different price series, since the seed sets the start price and
  // shifts the daily step: on day 0 the steps are -10, -9 and -8, so the first prices are 4990,
  // 4992 and 4994.
  MemoryStockRecords stocks({sample_stock(0), sample_stock(1), sample_stock(2)});
  AnalysisTables tables(10, 10);
  set(tables.column(0, 0), {20, 0, 0, 0, 0, 0, 260, 260});
  set(tables.column(0, 1), {20, 20, 0, 0, 0, 0, 260, 260});        // simple 20
  set(tables.column(0, 2), {20, 300 + 20, 0, 0, 0, 0, 260, 260});  // weighted 20
  set(tables.column(0, 3), {20, 600 + 20, 0, 0, 0, 0, 260, 260});  // exponential 20
  set(tables.column(0, 4), {20, 0, 0, 0, 0, 1, 240, 260});         // 21-day high
  set(tables.column(0, 5), {26, 10, 0, 0, 0, 2, 250, 260});        // truncated volume
  set(tables.column(0, 6), {40, 0, 0, 0, 0, 3, 1, 2});             // column 1 / column 2
  set(tables.column(0, 7), {42, 0, 0, 0, 0, 0, 2, 0});             // daily change percent
  set(tables.column(0, 8), {30, 0, 0, 20, 0, 0, 1, 0});            // standard deviation 20
  set(tables.column(0, 9), {53, 0, 0, 5, 0, 0, 1, 20});            // oscillator 5 / 20
  ResultTable result(10);
  CalendarState cal;
  cal.current_day = 130;
  RunSettings settings;
  // Made outside the loop, as result is, so whatever one evaluation leaves in it is there for the
  // next; the figure is for repeated evaluation without the set-up.
  EngineState kept;
  for (auto _ : state) {
    bool dependent = evaluate_table(tables, EvalRequest{0, 1, 0}, result, stocks, cal, settings, kept);
    benchmark::DoNotOptimize(dependent);
    benchmark::DoNotOptimize(result.values.data());
  }
}
BENCHMARK(BM_TenColumnPerDayTable);

void BM_MovingAverage(benchmark::State& state) {
  std::array<int32_t, kTradingDays> rows;
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The averages replace the values in rows, so the input is written again before each call;
    // otherwise averages would be taken of averages. The refill counts in the figure. Values stay
    // within 1000 to 1100: k = 2 gives 1074, k = 3 gives 1010.
    for (int k = 0; k < kTradingDays; ++k) rows[k] = 1000 + (k * 37) % 101;
    moving_average(rows, kind, 20);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_MovingAverage)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
