// Import benchmarks: a historical capture of 260 days for 1040 stocks and a
// daily capture of 1040 stocks read with a cache of 65 (sixteen passes),
// each beside the time it takes only to read the same capture log once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "updater/capture_import.h"
#include "updater/memory_quote_store.h"

namespace {

using namespace zeb;

constexpr int kStocks = 1040;

struct NullSink : ReportSink {
  void report(std::string_view) override {}
  void overprint(std::string_view) override {}
  void status(int, std::string_view) override {}
};

CalendarState calendar(int current_day) {
  CalendarState c;
  c.year = 92;
  c.start_prev = 7;
  c.start_cur = 6;
  c.start_next = 4;
  c.leap_cur = 1;
  c.current_day = current_day;
  return c;
}

std::string symbol_of(int n) {
  std::string s;
  for (int i = 0; i < 4; ++i, n /= 26) s.push_back(static_cast<char>('A' + n % 26));
  return s;
}

std::vector<StockRecord> stocks() {
  std::vector<StockRecord> v(kStocks);
  for (int n = 0; n < kStocks; ++n) {
    v[static_cast<size_t>(n)].set_symbol(symbol_of(n));
    v[static_cast<size_t>(n)].set_name("");
  }
  return v;
}

std::string pad_to(std::string s, size_t column) {
  if (s.size() < column) s.resize(column, ' ');
  return s;
}

const std::string& historical_log() {
  static const std::string text = [] {
    // The date of each trading day of 1992.
    std::vector<std::string> dates(kTradingDays);
    CalendarState cal = calendar(259);
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) {
        TradingDate td;
        if (!map_trading_date(m, d, 92, cal, td) || !dates[static_cast<size_t>(td.trading_day)].empty())
          continue;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d/%02d/92", m, d);
        dates[static_cast<size_t>(td.trading_day)] = buf;
      }
    std::string out;
    for (int n = 0; n < kStocks; ++n) {
      out += "Issue: " + symbol_of(n) + "\r\n";
      for (int t = 0; t < kTradingDays; ++t) {
        if (dates[static_cast<size_t>(t)].empty()) continue;
        std::string line = pad_to(dates[static_cast<size_t>(t)], 30) + std::to_string(20 + t % 50) +
                           " 1/4";
        line = pad_to(line, 41) + std::to_string(1000 + n) + "\r\n";
        out += line;
      }
    }
    return out;
  }();
  return text;
}

const std::string& daily_log() {
  static const std::string text = [] {
    std::string out = "DOW JONES NEWS RETRIEVAL  01/15/92\r\nEnter Query\r\n";
    for (int n = kStocks - 1; n >= 0; --n) {
      std::string line = pad_to(symbol_of(n), 48) + "45 3/8";
      line = pad_to(line, 58) + "12,345\r\n";
      out += line;
    }
    return out;
  }();
  return text;
}

void BM_ReadHistoricalLog(benchmark::State& st) {
  for (auto _ : st) {
    ImportState state;
    load_capture_text(state, historical_log());
    benchmark::DoNotOptimize(state.lines.size());
  }
}
BENCHMARK(BM_ReadHistoricalLog)->Unit(benchmark::kMillisecond);

void BM_HistoricalImport(benchmark::State& st) {
  // The store (the stock cache of a run) exists before the import starts.
  MemoryQuoteStore store(stocks(), 65);
  for (auto _ : st) {
    CalendarState cal = calendar(259);
    UpdateSettings settings;
    settings.mode = UpdateMode::kHistorical;
    settings.interactive = false;
    settings.run_mode = RunMode::kNonStop;
    settings.first_day = 260;
    settings.last_day = 259;
    NullSink sink;
    ImportState state;
    load_capture_text(state, historical_log());
    ImportContext ctx{settings, cal, store, sink, nullptr, {}};
    run_import(state, ctx);
    benchmark::DoNotOptimize(state.counters.total_days);
  }
}
BENCHMARK(BM_HistoricalImport)->Unit(benchmark::kMillisecond);

void BM_ReadDailyLog(benchmark::State& st) {
  for (auto _ : st) {
    ImportState state;
    load_capture_text(state, daily_log());
    benchmark::DoNotOptimize(state.lines.size());
  }
}
BENCHMARK(BM_ReadDailyLog)->Unit(benchmark::kMicrosecond);

// Argument: the cache size (65: sixteen windows; 1040: one window, for
// comparison).
void BM_DailyImport(benchmark::State& st) {
  MemoryQuoteStore store(stocks(), static_cast<int>(st.range(0)));
  for (auto _ : st) {
    CalendarState cal = calendar(7);
    UpdateSettings settings;
    settings.mode = UpdateMode::kDowJonesDaily;
    settings.interactive = false;
    settings.run_mode = RunMode::kNonStop;
    settings.first_day = settings.last_day = 7;
    NullSink sink;
    ImportState state;
    load_capture_text(state, daily_log());
    ImportContext ctx{settings, cal, store, sink, nullptr, {}};
    run_import(state, ctx);
    benchmark::DoNotOptimize(state.counters.stocks_updated);
  }
}
BENCHMARK(BM_DailyImport)->Arg(65)->Arg(1040)->Unit(benchmark::kMicrosecond);

}  // namespace
