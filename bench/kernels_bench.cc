// The indicator kernels over 1040 stocks of a year each (random walks of
// prices and volumes), beside the same indicators of other libraries run in
// the same iteration over the same closes and volumes: WILDER RSI 14, the
// standard deviation of 20 days, and an eight-column table (close, simple,
// weighted and exponential average of 20 days, RSI 14, on-balance volume,
// stochastic %K 14, standard deviation 20) against the peers' seven kernels
// summed. The day series and a one-column table show the engine's fixed
// cost per evaluation.
//
// Peers: tulipindicators and TA-Lib when the build has them (configure with
// -DZEB_BENCH_PEERS=ON: bench/CMakeLists.txt), and always the same
// indicators as plain textbook loops over doubles. Counters: ns_per_bar
// (ours), <peer>_ns_per_bar, and x_<peer> = ours / the peer's; what counts
// is the ratio, measured interleaved, not the absolute times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "analyzer/engine/column_functions.h"
#include "analyzer/engine/evaluate.h"
#include "analyzer/engine/oscillators.h"
#include "bench/bench_stocks.h"
#include "bench/bench_tables.h"
#include "core/market/memory_stock_records.h"

#if defined(ZEB_BENCH_TULIP)
#include "indicators.h"
#endif
#if defined(ZEB_BENCH_TALIB)
#include "ta_libc.h"
#endif

namespace {

using namespace zeb;
using Clock = std::chrono::steady_clock;

constexpr int kStocks = 1040;
constexpr int kCurrentDay = 137;
constexpr double kBars = double{kStocks} * kTradingDays;

// A year of one stock: a random walk of prices (never below $1.00) and volumes.
StockRecord walk_stock(int n) {
  StockRecord r;
  r.set_symbol("S" + std::to_string(n));
  bench::fill_random_walk(r, n);
  return r;
}

// The stocks three ways: records (index average first), day series, and
// the closes and volumes as the peers take them.
struct Stocks {
  std::vector<StockRecord> records;
  std::vector<DaySeries> days;
  std::vector<std::array<double, kTradingDays>> close, volume;

  Stocks() {
    records.emplace_back();
    for (int n = 1; n <= kStocks; ++n) {
      records.push_back(walk_stock(n));
      days.push_back(day_series(records.back(), kCurrentDay));
      std::array<double, kTradingDays> c, v;
      for (int k = 0; k < kTradingDays; ++k) {
        c[k] = days.back().price[k];
        v[k] = days.back().volume[k];
      }
      close.push_back(c);
      volume.push_back(v);
    }
  }
};

const Stocks& stocks() {
  static const Stocks s;
  return s;
}

// The indicators of one peer, each over one stock's year.
struct Peer {
  void (*rsi)(const double* close, double* out);
  void (*stddev)(const double* close, double* out);
  void (*table)(const double* close, const double* volume, double* out);  // seven kernels
};

// Textbook loops: running sums where the definition is a sum over a window.
namespace textbook {

void sma(const double* in, int n, double* out) {
  double sum = 0;
  for (int k = 0; k < kTradingDays; ++k) {
    sum += in[k];
    if (k >= n) sum -= in[k - n];
    out[k] = k >= n - 1 ? sum / n : 0;
  }
}
void wma(const double* in, int n, double* out) {
  const double weights = n * (n + 1) / 2.0;
  for (int k = n - 1; k < kTradingDays; ++k) {
    double sum = 0;
    for (int j = 0; j < n; ++j) sum += in[k - j] * (n - j);
    out[k] = sum / weights;
  }
}
void ema(const double* in, int n, double* out) {
  const double a = 2.0 / (n + 1);
  out[0] = in[0];
  for (int k = 1; k < kTradingDays; ++k) out[k] = out[k - 1] + a * (in[k] - out[k - 1]);
}
void rsi(const double* in, int n, double* out) {
  double up = 0, down = 0;
  for (int k = 1; k < kTradingDays; ++k) {
    const double d = in[k] - in[k - 1];
    const double u = d > 0 ? d : 0, w = d < 0 ? -d : 0;
    if (k <= n) {
      up += u / n;
      down += w / n;
    } else {
      up += (u - up) / n;
      down += (w - down) / n;
    }
    out[k] = k >= n && up + down > 0 ? 100 * up / (up + down) : 0;
  }
}
void obv(const double* close, const double* volume, double* out) {
  double total = 0;
  out[0] = 0;
  for (int k = 1; k < kTradingDays; ++k) {
    if (close[k] > close[k - 1]) total += volume[k];
    if (close[k] < close[k - 1]) total -= volume[k];
    out[k] = total;
  }
}
void stoch(const double* in, int n, double* out) {
  for (int k = n - 1; k < kTradingDays; ++k) {
    double hi = in[k], lo = in[k];
    for (int j = 1; j < n; ++j) {
      hi = std::max(hi, in[k - j]);
      lo = std::min(lo, in[k - j]);
    }
    out[k] = hi > lo ? 100 * (in[k] - lo) / (hi - lo) : 0;
  }
}
void stddev(const double* in, int n, double* out) {
  double sum = 0, squares = 0;
  for (int k = 0; k < kTradingDays; ++k) {
    sum += in[k];
    squares += in[k] * in[k];
    if (k >= n) {
      sum -= in[k - n];
      squares -= in[k - n] * in[k - n];
    }
    const double mean = sum / n;
    out[k] = k >= n - 1 ? std::sqrt(std::max(0.0, squares / n - mean * mean)) : 0;
  }
}

const Peer kPeer = {[](const double* c, double* out) { rsi(c, 14, out); },
                    [](const double* c, double* out) { stddev(c, 20, out); },
                    [](const double* c, const double* v, double* out) {
                      sma(c, 20, out);
                      wma(c, 20, out + kTradingDays);
                      ema(c, 20, out + 2 * kTradingDays);
                      rsi(c, 14, out + 3 * kTradingDays);
                      obv(c, v, out + 4 * kTradingDays);
                      stoch(c, 14, out + 5 * kTradingDays);
                      stddev(c, 20, out + 6 * kTradingDays);
                    }};

}  // namespace textbook

#if defined(ZEB_BENCH_TULIP)
namespace tulip {

void run(const ti_indicator_info* info, std::initializer_list<const double*> in,
         std::initializer_list<double> options, double* out, double* second = nullptr) {
  double* outputs[2] = {out, second};
  info->indicator(kTradingDays, std::data(in), std::data(options), outputs);
}
const ti_indicator_info& find(const char* name) { return *ti_find_indicator(name); }

const Peer kPeer = {[](const double* c, double* out) { run(&find("rsi"), {c}, {14}, out); },
                    [](const double* c, double* out) { run(&find("stddev"), {c}, {20}, out); },
                    [](const double* c, const double* v, double* out) {
                      static const ti_indicator_info *sma = &find("sma"), *wma = &find("wma"),
                                                     *ema = &find("ema"), *rsi = &find("rsi"),
                                                     *obv = &find("obv"), *stoch = &find("stoch"),
                                                     *stddev = &find("stddev");
                      run(sma, {c}, {20}, out);
                      run(wma, {c}, {20}, out + kTradingDays);
                      run(ema, {c}, {20}, out + 2 * kTradingDays);
                      run(rsi, {c}, {14}, out + 3 * kTradingDays);
                      run(obv, {c, v}, {}, out + 4 * kTradingDays);
                      run(stoch, {c, c, c}, {14, 1, 1}, out + 5 * kTradingDays, out + 7 * kTradingDays);
                      run(stddev, {c}, {20}, out + 6 * kTradingDays);
                    }};

}  // namespace tulip
#endif

#if defined(ZEB_BENCH_TALIB)
namespace talib {

int begin, count;
const Peer kPeer = {
    [](const double* c, double* out) { TA_RSI(0, kTradingDays - 1, c, 14, &begin, &count, out); },
    [](const double* c, double* out) { TA_STDDEV(0, kTradingDays - 1, c, 20, 1.0, &begin, &count, out); },
    [](const double* c, const double* v, double* out) {
      TA_SMA(0, kTradingDays - 1, c, 20, &begin, &count, out);
      TA_WMA(0, kTradingDays - 1, c, 20, &begin, &count, out + kTradingDays);
      TA_EMA(0, kTradingDays - 1, c, 20, &begin, &count, out + 2 * kTradingDays);
      TA_RSI(0, kTradingDays - 1, c, 14, &begin, &count, out + 3 * kTradingDays);
      TA_OBV(0, kTradingDays - 1, c, v, &begin, &count, out + 4 * kTradingDays);
      TA_STOCHF(0, kTradingDays - 1, c, c, c, 14, 1, TA_MAType_SMA, &begin, &count, out + 5 * kTradingDays,
                out + 7 * kTradingDays);
      TA_STDDEV(0, kTradingDays - 1, c, 20, 1.0, &begin, &count, out + 6 * kTradingDays);
    }};
const bool initialized = TA_Initialize() == TA_SUCCESS;

}  // namespace talib
#endif

std::vector<std::pair<std::string, Peer>> peers() {
  std::vector<std::pair<std::string, Peer>> p = {{"textbook", textbook::kPeer}};
#if defined(ZEB_BENCH_TULIP)
  p.emplace_back("tulip", tulip::kPeer);
#endif
#if defined(ZEB_BENCH_TALIB)
  if (talib::initialized) p.emplace_back("talib", talib::kPeer);
#endif
  return p;
}

// Each iteration runs ours over every stock, then each peer over every
// stock, each timed; the iteration's time is ours.
template <typename Ours, typename Theirs>
void interleaved(benchmark::State& state, Ours ours, Theirs theirs) {
  const auto all = peers();
  double mine = 0;
  std::vector<double> their(all.size(), 0);
  std::vector<double> out(8 * kTradingDays);
  for (auto _ : state) {
    auto t = Clock::now();
    for (int i = 0; i < kStocks; ++i) ours(i);
    const double m = std::chrono::duration<double>(Clock::now() - t).count();
    mine += m;
    for (size_t p = 0; p < all.size(); ++p) {
      t = Clock::now();
      for (int i = 0; i < kStocks; ++i) theirs(all[p].second, i, out.data());
      benchmark::DoNotOptimize(out.data());
      their[p] += std::chrono::duration<double>(Clock::now() - t).count();
    }
    state.SetIterationTime(m);
  }
  const double bars = kBars * static_cast<double>(state.iterations());
  state.counters["ns_per_bar"] = mine * 1e9 / bars;
  for (size_t p = 0; p < all.size(); ++p) {
    state.counters[all[p].first + "_ns_per_bar"] = their[p] * 1e9 / bars;
    state.counters["x_" + all[p].first] = their[p] > 0 ? mine / their[p] : 0;
  }
}

void BM_RsiKernel(benchmark::State& state) {
  const Stocks& s = stocks();
  std::array<int32_t, kTradingDays> rows;
  interleaved(
      state,
      [&](int i) {
        wilder_rsi(s.days[static_cast<size_t>(i)], 14, rows);
        benchmark::DoNotOptimize(rows.data());
      },
      [&](const Peer& p, int i, double* out) { p.rsi(s.close[static_cast<size_t>(i)].data(), out); });
}
BENCHMARK(BM_RsiKernel)->UseManualTime()->Unit(benchmark::kMillisecond);

// The standard deviation column as the evaluation runs it: over the closes
// in column 1 of the values.
void BM_StdDeviationKernel(benchmark::State& state) {
  const Stocks& s = stocks();
  MemoryStockRecords records;
  AnalysisTables tables(1, 10);
  bench::set(tables.column(0, 1), {30, 0, 0, 20, 0, 0, 1, 0});
  ResultTable result(10);
  CalendarState cal;
  RunSettings settings;
  EngineState kept;
  EvalContext ctx{tables, result, records, cal, settings, kept};
  interleaved(
      state,
      [&](int i) {
        const DaySeries& d = s.days[static_cast<size_t>(i)];
        std::copy(d.price.begin(), d.price.end(), result.slot(0).begin());
        evaluate_std_deviation(ctx, tables.column(0, 1), 1);
        benchmark::DoNotOptimize(result.values.data());
      },
      [&](const Peer& p, int i, double* out) { p.stddev(s.close[static_cast<size_t>(i)].data(), out); });
}
BENCHMARK(BM_StdDeviationKernel)->UseManualTime()->Unit(benchmark::kMillisecond);

// The eight-column table evaluated for every stock, against the peers'
// seven kernels (the close is their input) summed.
void BM_EightColumnTable(benchmark::State& state) {
  const Stocks& s = stocks();
  MemoryStockRecords records(s.records);
  AnalysisTables tables(1, 10);
  bench::set(tables.column(0, 0), {20, 0, 0, 0, 0, 0, 260, 260});         // close
  bench::set(tables.column(0, 1), {20, 20, 0, 0, 0, 0, 260, 260});        // simple 20
  bench::set(tables.column(0, 2), {20, 300 + 20, 0, 0, 0, 0, 260, 260});  // weighted 20
  bench::set(tables.column(0, 3), {20, 600 + 20, 0, 0, 0, 0, 260, 260});  // exponential 20
  bench::set(tables.column(0, 4), {140, 0, 0, 14, 0, 0, 260, 260});       // RSI 14
  bench::set(tables.column(0, 5), {100, 0, 0, 0, 0, 0, 260, 260});        // on-balance volume
  bench::set(tables.column(0, 6), {161, 0, 0, 14, 0, 0, 260, 260});       // stochastic %K 14
  bench::set(tables.column(0, 7), {30, 0, 0, 20, 0, 0, 1, 0});            // standard deviation 20
  ResultTable result(10);
  CalendarState cal;
  cal.current_day = kCurrentDay;
  RunSettings settings;
  EngineState kept;
  interleaved(
      state,
      [&](int i) {
        bool dependent =
            evaluate_table(tables, EvalRequest{0, i + 1, 0}, result, records, cal, settings, kept);
        benchmark::DoNotOptimize(dependent);
        benchmark::DoNotOptimize(result.values.data());
      },
      [&](const Peer& p, int i, double* out) {
        p.table(s.close[static_cast<size_t>(i)].data(), s.volume[static_cast<size_t>(i)].data(), out);
      });
}
BENCHMARK(BM_EightColumnTable)->UseManualTime()->Unit(benchmark::kMillisecond);

// Nanoseconds per bar of one stock's year since `start`.
void per_bar(benchmark::State& state, Clock::time_point start) {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["ns_per_bar"] = elapsed * 1e9 / (static_cast<double>(state.iterations()) * kTradingDays);
}

// The engine's fixed cost: reading a record's year, and a table of one
// close column (the day series, the column's statistics, the evaluation's
// own work).
void BM_DaySeries(benchmark::State& state) {
  const Stocks& s = stocks();
  int i = 1;
  const auto t = Clock::now();
  for (auto _ : state) {
    DaySeries d = day_series(s.records[static_cast<size_t>(i)], kCurrentDay);
    benchmark::DoNotOptimize(d);
    i = i == kStocks ? 1 : i + 1;
  }
  per_bar(state, t);
}
BENCHMARK(BM_DaySeries);

void BM_OneColumnTable(benchmark::State& state) {
  const Stocks& s = stocks();
  MemoryStockRecords records(s.records);
  AnalysisTables tables(1, 10);
  bench::set(tables.column(0, 0), {20, 0, 0, 0, 0, 0, 260, 260});
  ResultTable result(10);
  CalendarState cal;
  cal.current_day = kCurrentDay;
  RunSettings settings;
  EngineState kept;
  int i = 1;
  const auto t = Clock::now();
  for (auto _ : state) {
    bool dependent = evaluate_table(tables, EvalRequest{0, i, 0}, result, records, cal, settings, kept);
    benchmark::DoNotOptimize(dependent);
    benchmark::DoNotOptimize(result.values.data());
    i = i == kStocks ? 1 : i + 1;
  }
  per_bar(state, t);
}
BENCHMARK(BM_OneColumnTable);

}  // namespace
