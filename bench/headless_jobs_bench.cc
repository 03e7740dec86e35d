// The two headless jobs as whole processes on a large installation
// (tools/make_installation: 1040 own stock files in an expanded-memory
// cache, a capture log of the next trading day), each beside the floor the
// disk sets for it, measured in the same run:
//
// - `analyzer --export 1 --stock 1` (start-up, the cache load, one table)
//   against `cat` of every stock file;
// - the daily update `updater *\ZEB2\START.ZEB` against reading every stock
//   file and replacing each through a temporary file with fsync and rename,
//   one after another, with one fsync of the directory at the end.
//
// What counts is the ratio (counter "ratio" = job time / floor time), not
// the absolute times, which depend on the machine and its load. The
// environment variables ZEB_BENCH_ANALYZER and ZEB_BENCH_UPDATER run other
// builds of the programs (an older one, for a before-and-after figure).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::string program(const char* variable, const char* built) {
  const char* other = std::getenv(variable);
  return other && *other ? other : built;
}

// Runs a program with its output thrown away; false when it did not exit 0.
bool run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The installation, made once; each run of a job that writes gets a fresh copy.
struct Installation {
  fs::path base = fs::temp_directory_path() / ("zeb_headless_bench_" + std::to_string(::getpid()));
  fs::path pristine = base / "pristine";
  fs::path work = base / "work";
  bool made = false;

  Installation() {
    fs::create_directories(pristine);
    made = run({ZEB_MAKE_INSTALLATION, ZEB_SAMPLE_DIR, pristine.string()});
  }
  ~Installation() {
    std::error_code ec;
    fs::remove_all(base, ec);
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

// The floor of the daily update: every stock file read, then replaced
// durably one after another, and the directory synced once.
bool rewrite_floor(const std::vector<std::string>& files, const fs::path& dir) {
  std::vector<char> bytes;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    const std::string tmp = f + ".floor";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                    ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), f.c_str()) != 0) return false;
  }
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  const bool synced = dfd >= 0 && ::fsync(dfd) == 0;
  if (dfd >= 0) ::close(dfd);
  return synced;
}

void report(benchmark::State& state, double job, double floor) {
  state.counters["job_ms"] = benchmark::Counter(job * 1000 / state.iterations());
  state.counters["floor_ms"] = benchmark::Counter(floor * 1000 / state.iterations());
  state.counters["ratio"] = floor > 0 ? job / floor : 0;
}

void BM_AnalyzerExportStartup(benchmark::State& state) {
  const Installation& inst = installation();
  if (!inst.made) return state.SkipWithError("make_installation failed");
  inst.fresh_copy();
  std::vector<std::string> cat = {"/bin/cat"};
  for (const std::string& f : inst.stock_files(inst.work)) cat.push_back(f);
  const std::vector<std::string> job = {program("ZEB_BENCH_ANALYZER", ZEB_ANALYZER), "--root",
                                        inst.work.string(), "--export", "1", "--stock", "1"};
  // Warm the page cache and check that both run.
  if (!run(cat) || !run(job)) return state.SkipWithError("a run failed");
  double job_time = 0, floor_time = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    run(cat);
    const double f = seconds_since(t);
    t = Clock::now();
    run(job);
    const double j = seconds_since(t);
    floor_time += f;
    job_time += j;
    state.SetIterationTime(j);
  }
  report(state, job_time, floor_time);
}
BENCHMARK(BM_AnalyzerExportStartup)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_UpdaterDaily(benchmark::State& state) {
  const Installation& inst = installation();
  if (!inst.made) return state.SkipWithError("make_installation failed");
  const std::vector<std::string> job = {program("ZEB_BENCH_UPDATER", ZEB_UPDATER), "--root",
                                        inst.work.string(), "*\\ZEB2\\START.ZEB"};
  double job_time = 0, floor_time = 0;
  for (auto _ : state) {
    state.PauseTiming();
    inst.fresh_copy();
    const std::vector<std::string> files = inst.stock_files(inst.work);
    state.ResumeTiming();
    auto t = Clock::now();
    const bool floor_ok = rewrite_floor(files, inst.work / "ZEB2" / "DATA");
    const double f = seconds_since(t);
    t = Clock::now();
    const bool job_ok = run(job);
    const double j = seconds_since(t);
    if (!floor_ok || !job_ok) return state.SkipWithError("a run failed");
    floor_time += f;
    job_time += j;
    state.SetIterationTime(j);
  }
  report(state, job_time, floor_time);
}
BENCHMARK(BM_UpdaterDaily)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
