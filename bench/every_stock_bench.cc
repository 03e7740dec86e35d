// A table for every one of the 1040 stocks of the large installation
// (tools/make_installation), as whole runs of the analyzer:
//
// - the export of table 1 for every stock in one run (`--stock all`), its
//   CSV thrown away or written to a file;
// - the same as a user without it had to do it: one run per stock;
// - the graph screens of table 1 for every stock, one PNG file each.
//
// ZEB_BENCH_ANALYZER runs another build of the analyzer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_installation.h"

namespace {

using zeb::bench::Clock;
using zeb::bench::run_program;
using zeb::bench::seconds_since;

constexpr int kStocks = 1040;

const zeb::bench::LargeInstallation& installation() {
  static const zeb::bench::LargeInstallation i(ZEB_MAKE_INSTALLATION, ZEB_SAMPLE_DIR,
                                               "zeb_every_stock_bench");
  return i;
}

std::string analyzer() {
  const char* other = std::getenv("ZEB_BENCH_ANALYZER");
  return other && *other ? other : ZEB_ANALYZER;
}

// Times `job` runs of the analyzer per iteration, after one untimed run.
void time_runs(benchmark::State& state, const std::vector<std::vector<std::string>>& jobs,
               const std::string& out = {}) {
  if (!installation().made) return state.SkipWithError("make_installation failed");
  if (!run_program(jobs.front(), out)) return state.SkipWithError("a run failed");
  for (auto _ : state) {
    const auto t = Clock::now();
    for (const auto& job : jobs)
      if (!run_program(job, out)) return state.SkipWithError("a run failed");
    state.SetIterationTime(seconds_since(t));
  }
  state.counters["stocks"] = kStocks;
}

std::vector<std::string> export_of(const std::string& stock) {
  return {analyzer(), "--root", installation().root.string(), "--export", "1", "--stock", stock};
}

// The CSV thrown away (file:0), as headless_jobs_bench runs the export,
// or written to a file (file:1), 19 MB for the 1040 stocks.
std::string csv_file(benchmark::State& state, const char* name) {
  return state.range(0) ? (installation().root / name).string() : std::string();
}

void BM_ExportEveryStockInOneRun(benchmark::State& state) {
  time_runs(state, {export_of("all")}, csv_file(state, "all.csv"));
}
BENCHMARK(BM_ExportEveryStockInOneRun)
    ->ArgName("file")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_ExportEveryStockOneRunEach(benchmark::State& state) {
  std::vector<std::vector<std::string>> jobs;
  for (int n = 1; n <= kStocks; ++n) jobs.push_back(export_of(std::to_string(n)));
  time_runs(state, jobs, csv_file(state, "one.csv"));
}
BENCHMARK(BM_ExportEveryStockOneRunEach)
    ->ArgName("file")
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GraphEveryStockInOneRun(benchmark::State& state) {
  const std::filesystem::path dir = installation().root / "GRAPHS";
  std::filesystem::create_directories(dir);
  time_runs(state, {{analyzer(), "--root", installation().root.string(), "--graph", "1", "--stock", "all",
                     "--png", dir.string()}});
}
BENCHMARK(BM_GraphEveryStockInOneRun)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
