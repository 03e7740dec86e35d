// Import benchmarks: a historical capture of 260 days for 1040 stocks and a
// daily capture of 1040 stocks read with a conventional cache of 65 (sixteen
// passes), each beside the time it takes only to read the same capture log
// once as the import reads it (the file read in DOS text mode and split by
// the capture line reader).
//
// The imports run as the updater runs them: through CacheStockRecords over a
// StockCache of 65 records in conventional memory, with the capture log read
// from a file. The stock files behind the cache are held in memory, so what
// is timed is the import and the cache, not the disk: with
// MemoryStockFiles loading and saving copy records; with TextStockFiles they
// also parse and format the own stock file text the updater reads and writes
// for every stock (what a run costs apart from opening, writing and syncing
// 1040 files).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_cache.h"
#include "updater/capture_import.h"

namespace {

using namespace zeb;

constexpr int kStocks = 1040;
constexpr int kCacheSize = 65;

using NullSink = SilentReportSink;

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

std::vector<StockListEntry> stock_list() {
  std::vector<StockListEntry> list(kStocks);
  for (int n = 0; n < kStocks; ++n) list[static_cast<size_t>(n)].symbol = symbol_of(n);
  return list;
}

// A record with a year of prices and volumes, as a stock file holds it.
StockRecord filled_record(int n) {
  StockRecord r;
  prepare_record(r, symbol_of(n), 92);
  for (int d = 0; d < kTradingDays; ++d) r.set_day(d, 2000 + (n * 7 + d * 13) % 5000, 100 + d);
  return r;
}

// Stock files as records in memory.
class MemoryStockFiles : public StockFiles {
 public:
  MemoryStockFiles() : list_(stock_list()) {
    for (int n = 0; n < kStocks; ++n) records_.push_back(filled_record(n));
  }
  Status read_stock_list(CoreState&, std::vector<StockListEntry>& entries) override {
    entries = list_;
    return Status::ok();
  }
  std::string file_name(const CoreState&, int number, const StockListEntry& entry) override {
    return number == 0 ? std::string("INDEX.DAT") : entry.symbol + ".DAT";
  }
  Status load(CoreState&, int number, const StockListEntry&, StockRecord& record) override {
    if (number == 0) return Status::ok();
    record = records_[static_cast<size_t>(number - 1)];
    return Status::ok();
  }
  Status save(CoreState&, int number, const StockRecord& record) override {
    if (number > 0) records_[static_cast<size_t>(number - 1)] = record;
    return Status::ok();
  }

 private:
  std::vector<StockListEntry> list_;
  std::vector<StockRecord> records_;
};

// Stock files as own stock file texts in memory.
class TextStockFiles : public StockFiles {
 public:
  explicit TextStockFiles(const CalendarState& cal) : list_(stock_list()) {
    for (int n = 0; n < kStocks; ++n) texts_.push_back(format_own_stock_file(filled_record(n), cal));
  }
  Status read_stock_list(CoreState&, std::vector<StockListEntry>& entries) override {
    entries = list_;
    return Status::ok();
  }
  std::string file_name(const CoreState&, int number, const StockListEntry& entry) override {
    return number == 0 ? std::string("INDEX.DAT") : entry.symbol + ".DAT";
  }
  Status load(CoreState& core, int number, const StockListEntry&, StockRecord& record) override {
    if (number == 0) return Status::ok();
    return read_own_stock_file(texts_[static_cast<size_t>(number - 1)], core.calendar, record,
                               core.params.stock_file_counter);
  }
  Status save(CoreState& core, int number, const StockRecord& record) override {
    if (number > 0) texts_[static_cast<size_t>(number - 1)] = format_own_stock_file(record, core.calendar);
    return Status::ok();
  }

 private:
  std::vector<StockListEntry> list_;
  std::vector<std::string> texts_;
};

std::string pad_to(std::string s, size_t column) {
  if (s.size() < column) s.resize(column, ' ');
  return s;
}

std::string historical_text() {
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
      std::string line = pad_to(dates[static_cast<size_t>(t)], 30) + std::to_string(20 + t % 50) + " 1/4";
      line = pad_to(line, 41) + std::to_string(1000 + n) + "\r\n";
      out += line;
    }
  }
  return out;
}

std::string daily_text() {
  std::string out = "DOW JONES NEWS RETRIEVAL  01/15/92\r\nEnter Query\r\n";
  for (int n = kStocks - 1; n >= 0; --n) {
    std::string line = pad_to(symbol_of(n), 48) + "45 3/8";
    line = pad_to(line, 58) + "12,345\r\n";
    out += line;
  }
  return out;
}

// The capture logs, written once and removed when the program ends.
struct CaptureFiles {
  std::filesystem::path dir, historical, daily;
  CaptureFiles() {
    dir = std::filesystem::temp_directory_path() / ("zeb_import_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    historical = dir / "HIST.LOG";
    daily = dir / "DAILY.LOG";
    (void)write_file_atomic(historical, historical_text());
    (void)write_file_atomic(daily, daily_text());
  }
  ~CaptureFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const CaptureFiles& capture_files() {
  static const CaptureFiles files;
  return files;
}

// Reading the capture log once, as the import's first opening does.
void read_log_once(benchmark::State& st, const std::filesystem::path& path) {
  for (auto _ : st) {
    std::string text;
    (void)read_dos_text(path, text);
    ImportState state;
    load_capture_text(state, text);
    benchmark::DoNotOptimize(state.lines.size());
  }
}

// An updater run's stock cache: conventional memory, first window loaded.
struct Run {
  CoreState core;
  StockCache cache;
  Run(std::shared_ptr<StockFiles> files, int current_day) {
    core.calendar = calendar(current_day);
    core.run.format = StockFileFormat::kOwn;
    core.startup_finished = true;
    cache.use_conventional(kCacheSize, kCacheSize * 4);
    cache.set_files(std::move(files));
    (void)cache.reload(core, 1);
    cache.mark_list_read();
  }
};

void import(benchmark::State& st, std::shared_ptr<StockFiles> files, UpdateMode mode, int current_day,
            const std::filesystem::path& log) {
  Run run(std::move(files), current_day);
  for (auto _ : st) {
    UpdateSettings settings;
    settings.mode = mode;
    settings.interactive = false;
    settings.run_mode = RunMode::kNonStop;
    if (is_historical(mode)) {
      settings.first_day = current_day + 1;
      settings.last_day = current_day;
    } else {
      settings.first_day = settings.last_day = current_day;
    }
    // Each run starts as the updater's does: with the first window loaded.
    st.PauseTiming();
    (void)CacheStockRecords(run.core, run.cache).load_window(1);
    st.ResumeTiming();
    CacheStockRecords store(run.core, run.cache);
    NullSink sink;
    ImportState state;
    ImportContext ctx{settings, run.core.calendar, store, sink, nullptr, log};
    run_import(state, ctx);
    benchmark::DoNotOptimize(state.table.counters.stocks_updated);
  }
}

void BM_ReadHistoricalLog(benchmark::State& st) { read_log_once(st, capture_files().historical); }
BENCHMARK(BM_ReadHistoricalLog)->Unit(benchmark::kMillisecond);

void BM_HistoricalImport(benchmark::State& st) {
  import(st, std::make_shared<MemoryStockFiles>(), UpdateMode::kHistorical, 259, capture_files().historical);
}
BENCHMARK(BM_HistoricalImport)->Unit(benchmark::kMillisecond);

void BM_HistoricalImportTextFiles(benchmark::State& st) {
  import(st, std::make_shared<TextStockFiles>(calendar(259)), UpdateMode::kHistorical, 259,
         capture_files().historical);
}
BENCHMARK(BM_HistoricalImportTextFiles)->Unit(benchmark::kMillisecond);

void BM_ReadDailyLog(benchmark::State& st) { read_log_once(st, capture_files().daily); }
BENCHMARK(BM_ReadDailyLog)->Unit(benchmark::kMicrosecond);

void BM_DailyImport(benchmark::State& st) {
  import(st, std::make_shared<MemoryStockFiles>(), UpdateMode::kDowJonesDaily, 7, capture_files().daily);
}
BENCHMARK(BM_DailyImport)->Unit(benchmark::kMicrosecond);

void BM_DailyImportTextFiles(benchmark::State& st) {
  import(st, std::make_shared<TextStockFiles>(calendar(7)), UpdateMode::kDowJonesDaily, 7,
         capture_files().daily);
}
BENCHMARK(BM_DailyImportTextFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
