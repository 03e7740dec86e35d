// CSV import benchmarks: ten years of daily history (2002 to 2011, about
// 2500 rows) for each of 1040 symbols, one file each, against the time it
// takes only to read the same files once.
//
//   BM_ReadCsvFilesOnce   every file read into memory, nothing else;
//   BM_CsvImportInMemory  the import over stock records in memory: reading,
//                         parsing, placing and storing every row, and the
//                         end-of-stock writing into the records;
//   BM_CsvImportToDisk    the import as "updater --import-csv" runs it: a
//                         conventional cache of 65 over a real installation,
//                         every stock file read and written (atomically,
//                         synced) once.
//
// The files go to $ZEB_BENCH_DIR, else the system's temporary directory;
// they are made once per run (about 150 MB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/files/start_list.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "core/market/date_move.h"
#include "core/market/memory_stock_records.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"
#include "updater/csv_import.h"
#include "updater/startup.h"

namespace {

using namespace zeb;
namespace fs = std::filesystem;

constexpr int kStocks = 1040;

struct Quiet : CsvImportOutput, SilentReportSink {
  void problem(std::string_view) override {}
  void progress(std::string_view) override {}
};

std::string symbol_of(int n) {
  std::string s = "S";
  for (int i = 0; i < 4; ++i, n /= 26) s.push_back(static_cast<char>('A' + n % 26));
  return s;
}

// The calendar standing on Friday, 30 December 2011.
CalendarState end_of_2011() {
  CalendarState c;
  c.year = 11;
  c.start_prev = c.start_cur = c.start_next = 0;
  set_up_calendar(c);
  Parameters p;
  move_system_date_to(c, p, {2011, 12, 30});
  return c;
}

struct Fixture {
  fs::path dir;
  fs::path root;
  std::vector<std::string> files;
  size_t bytes = 0;

  Fixture() {
    const char* env = std::getenv("ZEB_BENCH_DIR");
    dir = fs::path(env && *env ? env : fs::temp_directory_path().string()) /
          ("zeb-csv-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "csv");
    root = dir / "root";
    fs::create_directories(root / "ZEB2" / "DATA");
    std::string listing;
    for (int s = 0; s < kStocks; ++s) {
      const std::string symbol = symbol_of(s);
      listing += symbol + std::string(9 - symbol.size(), ' ') + "DAT      2000 01-01-00\r\n";
      std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
      int cents = 2000 + (s * 37) % 5000;
      char row[128];
      for (int y = 2002; y <= 2011; ++y)
        for (int m = 1; m <= 12; ++m)
          for (int d = 1; d <= 28; d += (d % 7 == 5) ? 3 : 1) {  // about 21 days a month
            cents += ((s + y * 31 + m * 7 + d) % 13) - 6;
            if (cents < 100) cents = 100;
            std::snprintf(row, sizeof row, "%04d-%02d-%02d,%d.%02d,%d.%02d,%d.%02d,%d.%02d,%d.%02d,%d\n", y,
                          m, d, cents / 100, cents % 100, cents / 100 + 1, cents % 100, cents / 100 - 1,
                          cents % 100, cents / 100, cents % 100, cents / 100, cents % 100,
                          100000 + (s * 7919 + d * 131) % 900000);
            text += row;
          }
      const fs::path file = dir / "csv" / (symbol + ".csv");
      (void)write_file_atomic(file, text);
      files.push_back(file.string());
      bytes += text.size();
    }
    (void)write_file_atomic(root / "ZEB2" / "STOCKS.LST", listing);
    (void)write_file_atomic(root / "ZEB2" / "START.ZEB", "#01=\\ZEB2\\STOCKS.LST\r\n#02=\\ZEB2\\DATA\\\r\n");
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_ReadCsvFilesOnce(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    size_t total = 0;
    for (const std::string& file : f.files) {
      std::string bytes;
      (void)read_file(file, bytes);
      total += bytes.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_CsvImportInMemory(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<StockRecord> records(kStocks + 1);
  for (int s = 1; s <= kStocks; ++s) records[static_cast<size_t>(s)].set_symbol(symbol_of(s - 1));
  Quiet quiet;
  for (auto _ : state) {
    MemoryStockRecords stocks(records, 65);
    CoreState core;
    core.calendar = end_of_2011();
    CsvImport import(core, stocks, quiet, quiet, CsvImportOptions{});
    for (const std::string& file : f.files) import.add_file(file);
    const CsvImportResult r = import.finish();
    if (r.stocks_written != kStocks) state.SkipWithError("not every stock was written");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_CsvImportToDisk(benchmark::State& state) {
  Fixture& f = fixture();
  Quiet quiet;
  for (auto _ : state) {
    CoreState core;
    core.dos = DosFileSystem(f.root);
    core.files[SystemFile::kStartList] = "\\ZEB2\\START.ZEB";
    core.run.interactive = false;
    (void)read_start_list(core);
    core.calendar = end_of_2011();
    StockCache cache;
    cache.use_conventional(65, 260);
    cache.set_files(updater_stock_files(make_installation_stock_files()));
    (void)cache.reload(core, 1);
    CacheStockRecords stocks(core, cache);
    CsvImport import(core, stocks, quiet, quiet, CsvImportOptions{});
    for (const std::string& file : f.files) import.add_file(file);
    const CsvImportResult r = import.finish();
    if (r.stocks_written != kStocks) state.SkipWithError("not every stock was written");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

BENCHMARK(BM_ReadCsvFilesOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvImportInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CsvImportToDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
