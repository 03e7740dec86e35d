/*
 * Checks the stock cache together with the files of an installation, in a temporary directory used
 * as the DOS root. A typical test writes a stock list, starts the cache on it, fetches a stock
 * into the current record, changes it and writes it back. In a write batch, write_current only
 * queues, and reload or commit_writes puts the files on disk. The batch tests compare the end
 * state with that of writing each file at once, for failing writes too.
 */
#include "core/market/stock_cache_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/market/own_stock_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class InstallationFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void SetUp() override {
    root = testing::fresh_temp_dir("files");
    fs::create_directories(root / "ZEB2" / "DATA");
    core.dos = DosFileSystem(root);
    // The log stays in memory so that the tests can search its text.
    core.log.open_in_memory();
    core.files[SystemFile::kStockList] = "\\ZEB2\\STOCKS.LST";
    core.calendar.year = 0;
    core.calendar.current_day = 100;
  }
  void list(const std::string& symbols_lines) {
    ASSERT_TRUE(write_dos_text(root / "ZEB2" / "STOCKS.LST", symbols_lines));
  }
  // Needs the stock list on disk, because reload reads it. A failed ASSERT_TRUE ends only this
  // helper, and the test body goes on.
  void start(int size = 5) {
    cache.set_files(make_installation_stock_files());
    cache.use_conventional(size, 260);
    ASSERT_TRUE(cache.reload(core, 1));
    cache.mark_list_read();
  }

  fs::path root;
  CoreState core;
  StockCache cache;
};

TEST_F(InstallationFilesTest, WrittenRecordsReadBackAfterAReload) {
  list("IBM      DAT      1918  9-11-00\nGE       DAT      1918  9-11-00\n");
  start();
  ASSERT_TRUE(cache.get_stock(core, 2));
  cache.current().set_name("GENERAL ELECTRIC");
  cache.current().set_day(100, 12345, 678);
  cache.current().set_earnings(3, -5);
  ASSERT_TRUE(cache.write_current(core));
  EXPECT_TRUE(fs::exists(root / "ZEB2" / "DATA" / "GE.DAT"));
  // Copied after the write, so that whatever the write changes in the record is part of the
  // comparison.
  StockRecord written = cache.current();

  ASSERT_TRUE(cache.reload(core, 1));
  ASSERT_TRUE(cache.get_stock(core, 2));
  EXPECT_EQ(cache.current(), written);
}

TEST_F(InstallationFilesTest, TheIndexAverageLivesInTheDriveRoot) {
  list("IBM      DAT      1918  9-11-00\n");
  // This directory is not created; the index average, stock 0, must be written without it.
  core.files[SystemFile::kDataDirectory] = "\\ELSEWHERE\\";
  start();
  ASSERT_TRUE(cache.get_stock(core, 0));
  cache.current().set_day(3, 10000, 100);
  ASSERT_TRUE(cache.write_current(core));
  EXPECT_TRUE(fs::exists(root / "INDEX.DAT"));
  // Blanked so that the price can come only from the file.
  cache.index_record() = StockRecord();
  ASSERT_TRUE(cache.read_index(core));
  EXPECT_EQ(cache.index_record().price_cents(3), 10000);
}

TEST_F(InstallationFilesTest, SymbolsThatWouldLeaveTheDataDirectoryAreRefused) {
  // A format T stock list names symbols freely.
  core.run.format = StockFileFormat::kT;
  // The second line names stock 1, since the first is a heading here. Joined to the data
  // directory, "\ZEB2\DATA\..\X.DAT" would be "\ZEB2\X.DAT", outside it.
  list("SYMBOLS\n..\\X\nIBM\n");
  start();
  ASSERT_TRUE(cache.get_stock(core, 1));
  EXPECT_EQ(cache.current().price_cents(0), 0);
  EXPECT_NE(core.log.memory().find("\nRefused stock symbol ..\\X"), std::string::npos);

  core.run.format = StockFileFormat::kOwn;
  ASSERT_TRUE(cache.get_stock(core, 2));
  cache.current().set_symbol("..\\X");
  EXPECT_FALSE(cache.write_current(core));
  EXPECT_FALSE(fs::exists(root / "ZEB2" / "X.DAT"));
  EXPECT_NE(core.log.memory().find("\nRefused stock symbol ..\\X"), std::string::npos);
}

TEST_F(InstallationFilesTest, AFailedWriteKeepsTheOldFileAndTheRecord) {
  list("IBM      DAT      1918  9-11-00\n");
  start();
  // A directory where the file would go: the replacement cannot be renamed into place.
  fs::create_directories(root / "ZEB2" / "DATA" / "IBM.DAT" / "keep");
  ASSERT_TRUE(cache.get_stock(core, 1));
  cache.current().set_flag('*');
  const Status written = cache.write_current(core);
  EXPECT_FALSE(written);
  EXPECT_NE(written.message().find("IBM.DAT"), std::string::npos) << written.message();
  // A failed write must not drop the change from the record.
  EXPECT_EQ(cache.current().flag(), '*');
  EXPECT_TRUE(fs::exists(root / "ZEB2" / "DATA" / "IBM.DAT" / "keep"));
}

// What writing every stock of a window leaves: the files, the records in
// the cache and the current one, the stock-file counter.
struct WriteOutcome {
  std::vector<std::string> files;
  std::vector<std::pair<char, int>> records;  // flag and write counter of each stock
  std::pair<char, int> current;
  int stock_file_counter = 0;
  bool all_written = true;
  bool operator==(const WriteOutcome&) const = default;
};

// The parameters are whether expanded memory is used and the numbers, from 1, of the stocks whose
// writes must fail.
class BatchedWritesTest : public InstallationFilesTest,
                          public ::testing::WithParamInterface<std::tuple<bool, std::vector<int>>> {
 protected:
  static constexpr int kStocks = 3;
  const char* kSymbols[kStocks] = {"IBM", "GE", "AA"};

  // Writes each stock as the daily update does (fetch, change, store,
  // write), in a batch or one file after another; `blocked` stocks cannot be
  // written (a directory stands where their file goes).
  WriteOutcome write_all(bool batched) {
    const bool expanded = std::get<0>(GetParam());
    const std::vector<int>& blocked = std::get<1>(GetParam());
    std::error_code ec;
    // The same core serves both runs, so the files, the cache and the counter are set afresh;
    // nothing left by the first run may change the second.
    fs::remove_all(root / "ZEB2" / "DATA", ec);
    fs::create_directories(root / "ZEB2" / "DATA");
    std::string stock_list;
    for (int n = 0; n < kStocks; ++n) {
      StockRecord r;
      prepare_record(r, kSymbols[n], core.calendar.year);
      r.set_earnings(kWriteCounter, 5);  // reading raises the counter to 6
      EXPECT_TRUE(write_dos_text(root / "ZEB2" / "DATA" / (std::string(kSymbols[n]) + ".DAT"),
                                 format_own_stock_file(r, core.calendar)));
      stock_list += std::string(kSymbols[n]) + "      DAT      1918  9-11-00\n";
    }
    list(stock_list);
    cache = StockCache();
    cache.set_files(make_installation_stock_files());
    if (expanded) {
      EXPECT_TRUE(cache.use_expanded(kStocks, 260, ExpandedMemory()));
      EXPECT_TRUE(cache.allocate_blocks());
    } else {
      cache.use_conventional(kStocks, 260);
    }
    core.params.stock_file_counter = 0;
    EXPECT_TRUE(cache.reload(core, 1));
    // Each of the three files brings a counter of 6, and the result is 6, not their sum of 18.
    EXPECT_EQ(core.params.stock_file_counter, 6);
    // Blocking comes after the reload, which still has to read the files. The stock numbers start
    // at 1 and kSymbols at 0.
    for (int n : blocked) {
      const fs::path file = root / "ZEB2" / "DATA" / (std::string(kSymbols[n - 1]) + ".DAT");
      fs::remove(file);
      fs::create_directories(file / "keep");
    }

    WriteOutcome out;
    if (batched) cache.begin_write_batch();
    for (int n = 1; n <= kStocks; ++n) {
      EXPECT_TRUE(cache.get_stock(core, n));
      cache.current().set_flag('*');
      cache.current().set_day(100, 1000 + n, 7);
      EXPECT_TRUE(cache.store(core, n));
      // In a batch this only queues, so a failure on disk shows up at the commit.
      if (!cache.write_current(core)) out.all_written = false;
    }
    if (batched && !cache.commit_writes(core)) out.all_written = false;
    // Taken before the loop below, whose get_stock calls replace the current record.
    out.current = {cache.current().flag(), cache.current().earnings(kWriteCounter)};
    out.stock_file_counter = core.params.stock_file_counter;
    for (int n = 1; n <= kStocks; ++n) {
      EXPECT_TRUE(cache.get_stock(core, n));
      out.records.emplace_back(cache.current().flag(), cache.current().earnings(kWriteCounter));
      // A blocked stock has a directory in place of its file, so the result of the read is not
      // checked.
      std::string bytes;
      (void)read_file(root / "ZEB2" / "DATA" / (std::string(kSymbols[n - 1]) + ".DAT"), bytes);
      out.files.push_back(bytes);
    }
    return out;
  }
};

// The stock-file counter falls to 0 once a write succeeds: with stock 2 blocked, 1 and 3 still
// reset it, and only with all three blocked does it stay 6.
TEST_P(BatchedWritesTest, EndAsWritingEachFileAtOnce) {
  const WriteOutcome one_by_one = write_all(false);
  const WriteOutcome batched = write_all(true);
  EXPECT_EQ(batched, one_by_one);
  EXPECT_EQ(batched.all_written, std::get<1>(GetParam()).empty());
  // A counter is reset only by a write that happened.
  EXPECT_EQ(batched.stock_file_counter, std::get<1>(GetParam()).size() == kStocks ? 6 : 0);
}

// Two memory kinds times four failure lists make eight cases: no failure, one between two
// successful writes, one at the end, and all three.
INSTANTIATE_TEST_SUITE_P(
    MemoryAndFailures, BatchedWritesTest,
    ::testing::Combine(::testing::Bool(), ::testing::Values(std::vector<int>{}, std::vector<int>{2},
                                                            std::vector<int>{3}, std::vector<int>{1, 2, 3})));

TEST_F(InstallationFilesTest, ReloadingWritesTheQueuedFilesFirst) {
  list("IBM      DAT      1918  9-11-00\n");
  start();
  cache.begin_write_batch();
  ASSERT_TRUE(cache.get_stock(core, 1));
  cache.current().set_day(100, 4321, 9);
  ASSERT_TRUE(cache.write_current(core));
  EXPECT_FALSE(fs::exists(root / "ZEB2" / "DATA" / "IBM.DAT"));  // queued only
  // Reload must put the queued file on disk before it reads the stocks again, or the price 4321
  // would be lost.
  ASSERT_TRUE(cache.reload(core, 1));
  ASSERT_TRUE(cache.get_stock(core, 1));
  EXPECT_EQ(cache.current().price_cents(100), 4321);
  // The batch goes on until it is committed.
  cache.current().set_day(100, 5555, 9);
  ASSERT_TRUE(cache.write_current(core));
  ASSERT_TRUE(cache.commit_writes(core));
  // Reads the file itself, past the cache, so 5555 shows that the commit wrote it.
  StockRecord read;
  ASSERT_TRUE(read_own_stock_file_at(core, (root / "ZEB2" / "DATA" / "IBM.DAT").string(), read));
  EXPECT_EQ(read.price_cents(100), 5555);
}

TEST_F(InstallationFilesTest, AQueuedWriteThatFailsAtAReloadIsToldByTheCommit) {
  list("IBM      DAT      1918  9-11-00\n");
  start();
  fs::create_directories(root / "ZEB2" / "DATA" / "IBM.DAT" / "keep");
  cache.begin_write_batch();
  ASSERT_TRUE(cache.get_stock(core, 1));
  ASSERT_TRUE(cache.write_current(core));  // queued only
  // The queued write fails here, yet the reload itself succeeds; the failure is kept for the next
  // commit.
  ASSERT_TRUE(cache.reload(core, 1));
  const Status committed = cache.commit_writes(core);
  EXPECT_FALSE(committed);
  EXPECT_NE(committed.message().find("IBM.DAT"), std::string::npos) << committed.message();
  // Told once: the next batch starts clean.
  cache.begin_write_batch();
  EXPECT_TRUE(cache.commit_writes(core));
}

TEST_F(InstallationFilesTest, MissingBinaryFilesAreLoggedAndLeaveEmptyRecords) {
  core.run.format = StockFileFormat::kP;
  list("IBM      PRO      1918  9-11-00\n");
  start();
  // A missing file does not fail the fetch: the record still has its symbol, its price is 0, and
  // the log names the file.
  ASSERT_TRUE(cache.get_stock(core, 1));
  EXPECT_EQ(cache.current().symbol_trimmed(), "IBM");
  EXPECT_EQ(cache.current().price_cents(0), 0);
  EXPECT_NE(core.log.memory().find("\nOpen failed for file \\ZEB2\\DATA\\IBM.PRO"), std::string::npos);
}

TEST_F(InstallationFilesTest, MissingStockListFailsTheReload) {
  // The start helper is not used, as it expects the reload to succeed; with no list written, the
  // reload must fail and name the file.
  cache.set_files(make_installation_stock_files());
  cache.use_conventional(5, 260);
  const Status reloaded = cache.reload(core, 1);
  EXPECT_TRUE(reloaded.is_not_found());
  EXPECT_NE(reloaded.message().find("STOCKS.LST"), std::string::npos) << reloaded.message();
}

}  // namespace
}  // namespace zeb
