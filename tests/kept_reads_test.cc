// A stock cache that keeps what it read from the stock files must see every
// change to them as one that reads each file again does: the two walk the
// same installation side by side while the files change under them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

constexpr int kStocks = 23;  // five windows of five, the last one short

// Each reader has its own core, so log, stock-file counter and calendar stay apart and can be
// compared.
struct Reader {
  CoreState core;
  StockCache cache;
};

// What one walk observes. The defaulted comparison takes in the log and the statuses, so a
// difference in messages counts as well as one in prices.
struct Walk {
  std::vector<StockRecord> records;
  std::vector<ReadLayout> layouts;
  std::vector<std::string> statuses;
  int counter = 0;
  std::string log;  // what the walk logged
  bool operator==(const Walk&) const = default;
};

// A walk's log without the lines that tell a stock file could not be read.
std::string without_unread_files(const std::string& log) {
  std::string out;
  for (size_t pos = 0; pos < log.size();) {
    size_t next = log.find('\n', pos + 1);
    if (next == std::string::npos) next = log.size();
    const std::string line = log.substr(pos, next - pos);
    if (line.rfind("\nOpen failed for file", 0) != 0 && line.rfind("\nRead failed for file", 0) != 0)
      out += line;
    pos = next;
  }
  return out;
}

class KeptReadsTest : public ::testing::Test {
 protected:
  // Files and list must exist before start(), which loads the cache at once. Both readers use the
  // same root, so one change on disk reaches both.
  void SetUp() override {
    root = testing::fresh_temp_dir("kept");
    data = root / "ZEB2" / "DATA";
    fs::create_directories(data);
    calendar.year = 0;
    calendar.current_day = 100;
    for (int n = 1; n <= kStocks; ++n) write_stock(n, 1000 + n, 0);
    write_list({});
    start(kept, KeepReads::kWhileUnchanged);
    start(fresh, KeepReads::kReadEveryTime);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(data / "S12.DAT", fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
  }

  static std::string symbol(int n) { return "S" + std::to_string(n); }
  std::string stock_text(int n, int price, int counter) const {
    StockRecord r;
    prepare_record(r, symbol(n), calendar.year);
    for (int d = 0; d < kTradingDays; ++d) r.set_day(d, price * 10 + d, 100 + n + d);
    r.set_earnings(kWriteCounter, static_cast<int16_t>(counter));
    return format_own_stock_file(r, calendar);
  }
  void write_stock(int n, int price, int counter) const {
    ASSERT_TRUE(write_dos_text(data / (symbol(n) + ".DAT"), stock_text(n, price, counter)));
  }
  // The stock list, with the symbols of `swapped` exchanged and entry
  // `renamed.first` (if any) naming `renamed.second`.
  void write_list(std::pair<int, int> swapped, std::pair<int, std::string> renamed = {}) const {
    std::string list;
    for (int n = 1; n <= kStocks; ++n) {
      const int m = n == swapped.first ? swapped.second : n == swapped.second ? swapped.first : n;
      const std::string s = n == renamed.first ? renamed.second : symbol(m);
      list += s + std::string(9 - s.size(), ' ') + "DAT      1918  9-11-00\n";
    }
    ASSERT_TRUE(write_dos_text(root / "ZEB2" / "STOCKS.LST", list));
  }
  void start(Reader& r, KeepReads keep) {
    r.core.dos = DosFileSystem(root);
    r.core.log.open_in_memory();
    r.core.files[SystemFile::kStockList] = "\\ZEB2\\STOCKS.LST";
    r.core.files[SystemFile::kDataDirectory] = "\\ZEB2\\DATA\\";
    r.core.calendar = calendar;
    r.cache.set_files(make_installation_stock_files(keep));
    r.cache.use_conventional(5, 10);  // the stock list is read again as the walk goes
    ASSERT_TRUE(r.cache.reload(r.core, 1));
    r.cache.mark_list_read();
  }
  // Every stock from the first, each window loaded again.
  static Walk walk(Reader& r) {
    Walk w;
    const size_t logged_before = r.core.log.memory().size();
    w.statuses.push_back(r.cache.get_stock(r.core, kStocks).to_string());
    w.statuses.push_back(for_each_stock(r.core, r.cache, 1, kStocks, [&](int, const StockRecord& record) {
                           w.records.push_back(record);
                           return true;
                         }).to_string());
    (void)r.cache.read_index(r.core);
    w.records.push_back(r.cache.index_record());
    for (int n = 0; n <= kStocks; ++n) w.layouts.push_back(r.cache.read_layout(r.core.calendar, n));
    w.counter = r.core.params.stock_file_counter;
    w.log = r.core.log.memory().substr(logged_before);
    return w;
  }
  void both(const std::function<void(Reader&)>& f) {
    f(kept);
    f(fresh);
  }

  fs::path root, data;
  CalendarState calendar;
  Reader kept, fresh;
};

TEST_F(KeptReadsTest, EveryChangeToTheFilesIsSeenAsReadingThemAgainSeesIt) {
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing changed", [] {}},
      {"a file written in place",
       [&] { std::ofstream(data / "S3.DAT", std::ios::binary | std::ios::trunc) << stock_text(3, 3333, 0); }},
      {"a file replaced by rename", [&] { write_stock(7, 7777, 0); }},
      {"a file asking for a higher stock-file counter", [&] { write_stock(8, 8888, 4321); }},
      {"a file removed", [&] { fs::remove(data / "S9.DAT"); }},
      {"the file back", [&] { write_stock(9, 9999, 0); }},
      {"a file cut before its K line", [&] { fs::resize_file(data / "S11.DAT", 200); }},
      {"a name beside it in another case", [&] { std::ofstream(data / "s4.dat") << stock_text(4, 4444, 0); }},
      {"that name gone again", [&] { fs::remove(data / "s4.dat"); }},
      {"two stocks swapped in the stock list",
       [&] {
         write_list({2, 21});
       }},
      {"the stock list written in place",
       [&] {
         std::ofstream(root / "ZEB2" / "STOCKS.LST", std::ios::binary | std::ios::trunc)
             << "S6       DAT      1918  9-11-00\r\n";
       }},
      {"the whole stock list back", [&] { write_list({}); }},
      // One file read for two stocks whose records are prepared apart.
      {"two entries naming one file",
       [&] {
         write_list({}, {4, "s5"});
       }},
      {"the whole stock list back", [&] { write_list({}); }},
      {"the index average written",
       [&] { ASSERT_TRUE(write_dos_text(root / "INDEX.DAT", stock_text(0, 500, 0))); }},
      {"the trading year's start moved a week later",
       [&] { both([](Reader& r) { r.core.calendar.start_cur += 7; }); }},
      {"the data directory replaced by a copy with one file changed",
       [&] {
         fs::rename(data, root / "ZEB2" / "OLD");
         fs::copy(root / "ZEB2" / "OLD", data);
         write_stock(13, 1313, 0);
       }},
      {"a parent directory replaced by a copy with another file changed",
       [&] {
         fs::rename(root / "ZEB2", root / "AWAY");
         fs::copy(root / "AWAY", root / "ZEB2", fs::copy_options::recursive);
         write_stock(14, 1414, 0);
       }},
      {"a parent directory's name taken in another case too",
       [&] { fs::copy(root / "ZEB2", root / "zeb2", fs::copy_options::recursive); }},
      {"that name gone again", [&] { fs::remove_all(root / "zeb2"); }},
      {"the data directory's name taken in another case too",
       [&] { fs::copy(data, root / "ZEB2" / "data", fs::copy_options::recursive); }},
      {"that name gone again", [&] { fs::remove_all(root / "ZEB2" / "data"); }},
      {"the analyzer's own write",
       [&] {
         both([](Reader& r) {
           ASSERT_TRUE(r.cache.get_stock(r.core, 17));
           r.cache.current().set_day(50, 424242, 42);
           ASSERT_TRUE(r.cache.write_current(r.core));
         });
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const Walk a = walk(kept);
    const Walk b = walk(fresh);
    ASSERT_EQ(a.records.size(), b.records.size());
    for (size_t i = 0; i < a.records.size(); ++i) EXPECT_EQ(a.records[i], b.records[i]) << "stock " << i + 1;
    EXPECT_EQ(a.layouts, b.layouts);
    EXPECT_EQ(a.statuses, b.statuses);
    EXPECT_EQ(a.counter, b.counter);
    EXPECT_EQ(a.log, b.log);
    // A second walk over unchanged files gives the same again, but logs
    // nothing: a file that could not be read is told once a run.
    Walk again = walk(kept);
    EXPECT_EQ(again.log, without_unread_files(a.log));
    again.log = a.log;
    EXPECT_TRUE(again == a);
  }
  // The steps did reach the records.
  EXPECT_EQ(walk(kept).counter, 4322);
}

// Read calls this process has made so far (-1 where the kernel does not count them).
long read_calls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = -1;
  // Lines are pairs of a name and a number. If the file cannot be opened the loop body never runs
  // and -1 is returned.
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

TEST_F(KeptReadsTest, UnchangedFilesAreNotReadAgain) {
  if (read_calls() < 0) GTEST_SKIP() << "no read counts in /proc/self/io";
  walk(kept);  // keeping begins with the second window loaded
  walk(fresh);
  // Both readers have walked once by now, so the counts leave out the cost of the first loading.
  long before = read_calls();
  const Walk a = walk(kept);
  const long kept_reads = read_calls() - before;
  before = read_calls();
  const Walk b = walk(fresh);
  const long fresh_reads = read_calls() - before;
  EXPECT_TRUE(a == b);
  EXPECT_GE(fresh_reads, kStocks);
  // What is left: asking the kernel for its notices, once a window.
  EXPECT_LT(kept_reads, kStocks / 2);
}

}  // namespace
}  // namespace zeb
