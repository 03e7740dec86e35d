// The two headless jobs as whole processes on a large installation
// (tools/make_installation: 1040 own stock files in an expanded-memory
// cache, a capture log of the next trading day), each beside the floor the
// disk sets for it, measured in the same run, job and floor taking turns
// at going first:
//
// - `analyzer --export 1 --stock 1` (start-up, the cache load, one table)
//   against the least a reader of the stock files must do: open, fstat,
//   read and close of every stock file, in one process (this one);
// - the daily update `updater *\ZEB2\START.ZEB` against reading every
//   stock file, then replacing each through a temporary file with fsync
//   and rename by sixteen writers side by side, and one fsync of the
//   directory at the end.
//
// What counts is the ratio (counters: "ratio" = job time / floor time over
// all iterations; "ratio_median", "ratio_min" and "ratio_max" of the
// iterations' own ratios), not the absolute times, which depend on the
// machine and its load. The environment variables ZEB_BENCH_ANALYZER and
// ZEB_BENCH_UPDATER run other builds of the programs (an older one, for a
// before-and-after figure).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_installation.h"

namespace {

namespace fs = std::filesystem;
using zeb::bench::Clock;
using zeb::bench::seconds_since;

std::string program(const char* variable, const char* built) {
  const char* other = std::getenv(variable);
  return other && *other ? other : built;
}

bool run(const std::vector<std::string>& args) { return zeb::bench::run_program(args); }

// The installation, made once; each run of a job that writes gets a fresh copy.
struct Installation {
  zeb::bench::LargeInstallation made_once{ZEB_MAKE_INSTALLATION, ZEB_SAMPLE_DIR, "zeb_headless_bench"};
  const fs::path& pristine = made_once.root;
  fs::path work = pristine.string() + "_work";
  bool made = made_once.made;

  ~Installation() {
    std::error_code ec;
    fs::remove_all(work, ec);
  }
  void fresh_copy() const {
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::copy(pristine, work, fs::copy_options::recursive);
  }
  std::vector<std::string> stock_files(const fs::path& root) const {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(root / "ZEB2" / "DATA")) files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
  }
};

const Installation& installation() {
  static const Installation i;
  return i;
}

// Reads a whole file as a reader must at least: open, fstat, read, close.
bool read_file(const std::string& path, std::vector<char>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    ok = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  return ::close(fd) == 0 && ok;
}

// The floor of the export: every stock file read.
bool read_floor(const std::vector<std::string>& files) {
  std::vector<char> bytes;
  bool ok = true;
  for (const std::string& f : files) ok = read_file(f, bytes) && ok;
  return ok;
}

// Replaces a file durably with `bytes`: a temporary beside it, written,
// synced, closed and renamed over it.
bool replace_file(const std::string& path, const std::vector<char>& bytes) {
  const std::string tmp = path + ".floor";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool ok =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok && ::rename(tmp.c_str(), path.c_str()) == 0;
}

// The floor of the daily update: every stock file read, then replaced
// durably by sixteen writers side by side (file i by writer i mod 16), and
// the directory synced once.
bool rewrite_floor(const std::vector<std::string>& files, const fs::path& dir) {
  constexpr size_t kWriters = 16;
  std::vector<std::vector<char>> bytes(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (!read_file(files[i], bytes[i])) return false;
  std::vector<char> ok(kWriters, 1);
  std::vector<std::thread> writers;
  for (size_t w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      for (size_t i = w; i < files.size(); i += kWriters) ok[w] = replace_file(files[i], bytes[i]) && ok[w];
    });
  for (std::thread& t : writers) t.join();
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  const bool synced = dfd >= 0 && ::fsync(dfd) == 0;
  if (dfd >= 0) ::close(dfd);
  return synced && std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

// Job and floor times of each iteration.
struct Times {
  std::vector<double> job, floor;
  void add(double j, double f) {
    job.push_back(j);
    floor.push_back(f);
  }
};

void report(benchmark::State& state, const Times& t) {
  double job = 0, floor = 0;
  std::vector<double> ratios;
  for (size_t i = 0; i < t.job.size(); ++i) {
    job += t.job[i];
    floor += t.floor[i];
    if (t.floor[i] > 0) ratios.push_back(t.job[i] / t.floor[i]);
  }
  const double n = static_cast<double>(t.job.size());
  state.counters["job_ms"] = benchmark::Counter(n > 0 ? job * 1000 / n : 0);
  state.counters["floor_ms"] = benchmark::Counter(n > 0 ? floor * 1000 / n : 0);
  state.counters["ratio"] = floor > 0 ? job / floor : 0;
  if (ratios.empty()) return;
  std::sort(ratios.begin(), ratios.end());
  const size_t m = ratios.size() / 2;
  state.counters["ratio_median"] = ratios.size() % 2 ? ratios[m] : (ratios[m - 1] + ratios[m]) / 2;
  state.counters["ratio_min"] = ratios.front();
  state.counters["ratio_max"] = ratios.back();
}

void BM_AnalyzerExportStartup(benchmark::State& state) {
  const Installation& inst = installation();
  if (!inst.made) return state.SkipWithError("make_installation failed");
  inst.fresh_copy();
  const std::vector<std::string> files = inst.stock_files(inst.work);
  const std::vector<std::string> job = {program("ZEB_BENCH_ANALYZER", ZEB_ANALYZER),
                                        "--root",
                                        inst.work.string(),
                                        "--export",
                                        "1",
                                        "--stock",
                                        "1"};
  // Warm the page cache and check that both run.
  if (!read_floor(files) || !run(job)) return state.SkipWithError("a run failed");
  Times times;
  bool floor_first = true;
  for (auto _ : state) {
    double f = 0, j = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const auto t = Clock::now();
      if ((turn == 0) == floor_first) {
        read_floor(files);
        f = seconds_since(t);
      } else {
        run(job);
        j = seconds_since(t);
      }
    }
    floor_first = !floor_first;
    times.add(j, f);
    state.SetIterationTime(j);
  }
  report(state, times);
}
BENCHMARK(BM_AnalyzerExportStartup)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_UpdaterDaily(benchmark::State& state) {
  const Installation& inst = installation();
  if (!inst.made) return state.SkipWithError("make_installation failed");
  const std::vector<std::string> job = {program("ZEB_BENCH_UPDATER", ZEB_UPDATER), "--root",
                                        inst.work.string(), "*\\ZEB2\\START.ZEB"};
  Times times;
  bool floor_first = true;
  for (auto _ : state) {
    state.PauseTiming();
    inst.fresh_copy();
    const std::vector<std::string> files = inst.stock_files(inst.work);
    state.ResumeTiming();
    double f = 0, j = 0;
    bool ok = true;
    for (int turn = 0; turn < 2; ++turn) {
      const auto t = Clock::now();
      if ((turn == 0) == floor_first) {
        ok = rewrite_floor(files, inst.work / "ZEB2" / "DATA") && ok;
        f = seconds_since(t);
      } else {
        ok = run(job) && ok;
        j = seconds_since(t);
      }
    }
    if (!ok) return state.SkipWithError("a run failed");
    floor_first = !floor_first;
    times.add(j, f);
    state.SetIterationTime(j);
  }
  report(state, times);
}
BENCHMARK(BM_UpdaterDaily)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
