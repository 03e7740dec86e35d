/*
 * Checks a cache that holds one window of numbered stock records, with the index average as number
 * 0, and a second window of symbols that moves on its own. Most tests fill a FakeStockFiles, build
 * the cache over it with make_loaded_cache, fetch stocks, and then compare the window start, the
 * current record and the fake's list of loads. Stock n made by add_numbered is called "S" plus n
 * and costs 100 * n cents on day 0, so a record under the wrong number shows at once. Later suites
 * cover the block layout, release and errors of expanded memory, then progress lines, writing and
 * resizing.
 */
#include "core/market/stock_cache.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/support/fake_stock_files.h"
#include "tests/support/recording_screen.h"

namespace zeb {
namespace {

using testing::FakeStockFiles;
using testing::make_loaded_cache;

// Both ends are included: range(53, 104) holds 52 numbers, one full window of that size. It is
// empty when last is below first.
std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

// Window behaviour is the same in conventional and expanded memory.
class StockCacheWindowTest : public ::testing::TestWithParam<bool> {
 protected:
  // The stocks must be in the fake before the cache is made. Tests compare files->loads straight
  // afterwards without clearing it, so they count on the set-up's own loads not being in that
  // list.
  StockCache cache_with(int stocks, int size) {
    files->add_numbered(stocks);
    return make_loaded_cache(core, files, size, GetParam());
  }
  CoreState core;
  // Shared with the cache, so a test can change the fake after the set-up, for example with
  // list_missing, and the cache meets the change at its next read.
  std::shared_ptr<FakeStockFiles> files = std::make_shared<FakeStockFiles>();
};

TEST_P(StockCacheWindowTest, FetchingOutsideTheWindowMovesItInWholeSteps) {
  StockCache cache = cache_with(120, 52);
  ASSERT_TRUE(cache.get_stock(core, 53));
  EXPECT_EQ(cache.window_first(), 53);
  EXPECT_EQ(files->loads, range(53, 104));
  EXPECT_EQ(cache.current().symbol_trimmed(), "S53");
  EXPECT_EQ(cache.current().price_cents(0), 5300);
  EXPECT_EQ(cache.symbol_buffer(), "S53");

  // The list grows with each load, so it is emptied to show only what the move back reads.
  files->loads.clear();
  ASSERT_TRUE(cache.get_stock(core, 1));
  EXPECT_EQ(cache.window_first(), 1);
  EXPECT_EQ(files->loads, range(1, 52));
  EXPECT_EQ(cache.current().price_cents(0), 100);

  // Jumping two windows ahead lands on the window that holds the stock.
  ASSERT_TRUE(cache.get_stock(core, 110));
  // Windows of 52 start at 1, 53 and 105; (110 - 1) / 52 = 2, and 2 * 52 + 1 = 105.
  EXPECT_EQ(cache.window_first(), 105);
}

TEST_P(StockCacheWindowTest, LastWindowLoadsOnlyExistingStocks) {
  StockCache cache = cache_with(60, 52);
  ASSERT_TRUE(cache.get_stock(core, 60));
  EXPECT_EQ(cache.window_first(), 53);
  // The window spans 53 to 104, but the list ends at 60, so eight files are read and none is asked
  // for beyond the last stock.
  EXPECT_EQ(files->loads, range(53, 60));
}

TEST_P(StockCacheWindowTest, StockNumbersWrapAroundToTheIndexAndTheLastStock) {
  StockCache cache = cache_with(60, 52);
  cache.index_record().set_symbol("INDEX");
  // The order matters: -1 fetches stock 60 and moves the window to 53, and the two index fetches
  // after it must leave it there for the last check. One past the end, 61, and far past it, 1000,
  // both give the index.
  const std::vector<std::tuple<int, int>> cases = {{61, 0}, {-1, 60}, {0, 0}, {1000, 0}};
  for (auto [asked, got] : cases) {
    SCOPED_TRACE(asked);
    EXPECT_TRUE(cache.get_stock(core, asked));
    EXPECT_EQ(cache.current_number(), got);
    EXPECT_EQ(cache.current().symbol_trimmed(), got == 0 ? "INDEX" : "S" + std::to_string(got));
  }
  // Fetching the index average never moves the window.
  EXPECT_EQ(cache.window_first(), 53);
}

TEST_P(StockCacheWindowTest, StoredChangesSurviveOtherFetches) {
  StockCache cache = cache_with(20, 13);
  ASSERT_TRUE(cache.get_stock(core, 3));
  cache.current().set_day(7, 4242, 17);
  ASSERT_TRUE(cache.store(core, 3));
  // Makes another record current, so the next fetch of stock 3 has to bring the change back from
  // the cache. Both stocks lie in the window 1 to 13.
  ASSERT_TRUE(cache.get_stock(core, 4));
  ASSERT_TRUE(cache.get_stock(core, 3));
  EXPECT_EQ(cache.current().price_cents(7), 4242);
  EXPECT_EQ(cache.current().volume(7), 17);
}

TEST_P(StockCacheWindowTest, MissingStockListKeepsTheWindowAndItsRecords) {
  // Stock 270 lies outside the symbol window too, so the list is read again.
  StockCache cache = cache_with(300, 52);
  // Set only after the first window is loaded, so that there are good records to keep.
  files->list_missing = true;
  EXPECT_TRUE(cache.get_stock(core, 270).is_not_found());
  EXPECT_EQ(cache.window_first(), 1);
  // The records still belong to the window that was loaded.
  ASSERT_TRUE(cache.fetch(core, 2));
  EXPECT_EQ(cache.current().symbol_trimmed(), "S2");
}

TEST_P(StockCacheWindowTest, ReloadWithoutTheStockListKeepsTheWindowAndItsRecords) {
  // Stock 261 lies outside the symbol window, so the list must be read.
  StockCache cache = cache_with(300, 52);
  ASSERT_TRUE(cache.get_stock(core, 2));
  files->list_missing = true;
  EXPECT_TRUE(cache.reload(core, 261).is_not_found());
  EXPECT_EQ(cache.window_first(), 1);
  // A failed reload must change neither the window nor the current stock, so the list has to be
  // read before either is moved.
  EXPECT_EQ(cache.current_number(), 2);
  // Stock 261 is out of reach, not shown with a record of the old window.
  const Status got = cache.get_stock(core, 261);
  // Either outcome is accepted, an error or the right record; only success with another stock's
  // record fails.
  EXPECT_TRUE(!got || cache.current().symbol_trimmed() == "S261") << cache.current().symbol_trimmed();
  ASSERT_TRUE(cache.get_stock(core, 2));
  EXPECT_EQ(cache.current().symbol_trimmed(), "S2");
}

TEST_P(StockCacheWindowTest, FilesThatAreMissingOrBrokenOffGiveEmptyRecords) {
  files->add_numbered(5);
  // Removes the file but not the entry in the stock list, so stock 2 keeps its number and symbol.
  files->files.erase("S2");
  files->load_status["S4"] = Status::corruption("no K line");
  StockCache cache = make_loaded_cache(core, files, 5, GetParam());
  for (int n : {2, 4}) {
    SCOPED_TRACE(n);
    // A file that can't be read is no error to the caller: the fetch succeeds with a record that
    // carries the symbol and zero prices.
    ASSERT_TRUE(cache.get_stock(core, n));
    EXPECT_EQ(cache.current().symbol_trimmed(), "S" + std::to_string(n));
    for (int d : {0, 5}) EXPECT_EQ(cache.current().price_cents(d), 0);
  }
}

TEST_P(StockCacheWindowTest, SearchMatchesWholeSymbolsOnly) {
  for (const char* s : {"CAT", "C", "IBM", "GE"}) files->add(s);
  StockRecord flagged;
  flagged.set_flag('$');
  files->add("XON", flagged);
  StockCache cache = make_loaded_cache(core, files, 13, GetParam());
  // The loaded record keeps the prepared flag; mark the stock as passed over.
  ASSERT_TRUE(cache.get_stock(core, 5));
  cache.current().set_flag('$');
  // Puts the flag into the cache, because the searches below make other records current before
  // "XON" is looked for.
  cache.store(core, 5);

  // "C" must pass over "CAT" at position 1, and "CA" must not match it as a prefix. The blanks
  // after "IBM" are padding and don't count; "XON" is in the list but hidden by its flag.
  const std::vector<std::tuple<const char*, int>> cases = {
      {"C", 2}, {"CAT", 1}, {"CA", -1}, {"IBM    ", 3}, {"GE", 4}, {"XON", -1}, {"", -1}, {"DIS", -1},
  };
  for (auto [symbol, position] : cases) {
    SCOPED_TRACE(symbol);
    // A failed search is expected to end with -1; starting from -1 accepts a search that leaves
    // the value alone as well as one that sets it.
    int found = -1;
    const Status searched = cache.search(core, symbol, found);
    EXPECT_EQ(searched.is_ok(), position > 0);
    EXPECT_EQ(found, position);
    if (position > 0) {
      // Cuts the padding from "IBM    "; substr leaves shorter symbols whole.
      EXPECT_EQ(cache.current().symbol_trimmed(), std::string(symbol).substr(0, 3));
    }
  }
}

TEST_P(StockCacheWindowTest, ForEachStockWalksInOrderLoadingEachWindowOnce) {
  StockCache cache = cache_with(30, 13);
  ASSERT_TRUE(cache.get_stock(core, 20));  // start in the middle window
  files->loads.clear();
  std::vector<int> seen;
  std::vector<int> closes;
  // The upper bound 40 lies past the 30 stocks. The walk must stop at 30, not wrap to the index as
  // get_stock does with 31.
  EXPECT_TRUE(for_each_stock(core, cache, 1, 40, [&](int n, const StockRecord& r) {
    seen.push_back(n);
    // Dividing by 100 gives back the stock number, which proves that each record belongs to the
    // number passed with it.
    closes.push_back(r.price_cents(0) / 100);
    return true;
  }));
  EXPECT_EQ(seen, range(1, 30));
  EXPECT_EQ(closes, range(1, 30));
  // The windows are 1 to 13, 14 to 26 and 27 to 30. The middle one is read again because going
  // back to stock 1 replaced it.
  EXPECT_EQ(files->loads, range(1, 30));
}

TEST_P(StockCacheWindowTest, PreparedRecordsAreEmptyWithTheYearsStartCode) {
  StockCache cache = cache_with(5, 5);
  // Must be set before prepare, as the start code expected below goes with this year.
  core.calendar.year = 0;
  ASSERT_TRUE(cache.prepare(core, 3));
  EXPECT_EQ(cache.symbol_buffer(), "S3");
  ASSERT_TRUE(cache.get_stock(core, 3));
  const StockRecord& r = cache.current();
  EXPECT_EQ(r.symbol(), "S3     ");
  EXPECT_EQ(r.bytes()[7], 0);
  EXPECT_EQ(r.flag(), ' ');
  EXPECT_EQ(r.name(), std::string(19, ' '));
  EXPECT_EQ(r.earnings(kEarningsStartCode), 1198);
  // The file of stock 3 holds 300 cents here, so zero shows that the fetch returned the prepared
  // record and did not load the file.
  EXPECT_EQ(r.price_cents(0), 0);
}

// The generator names the two runs, so a failure tells which kind of memory it came from.
INSTANTIATE_TEST_SUITE_P(Memory, StockCacheWindowTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Expanded" : "Conventional"; });

TEST(StockCacheExpandedTest, StocksLiveInBlocksOfNineRecords) {
  // With p = (stock - 1) % size, the block is p / 9 and the offset p % 9 * 1640 bytes. Stock 130
  // of 130 has p = 129, giving block 14 and record 3 in it; stock 131 starts the next window and
  // is back at block 0. Nine records take 14760 bytes, and a tenth would not fit an EMS page of
  // 16384.
  const std::vector<std::tuple<int, int, int, size_t>> cases = {
      // size, stock, block, offset
      {130, 131, 0, 0}, {130, 140, 1, 0},         {130, 139, 0, 8 * 1640},
      {130, 1, 0, 0},   {130, 130, 14, 3 * 1640}, {1040, 1040, 115, 4 * 1640},
  };
  for (auto [size, stock, block, offset] : cases) {
    SCOPED_TRACE(stock);
    EXPECT_EQ(StockCache::block_of(size, stock), block);
    EXPECT_EQ(StockCache::offset_of(size, stock), offset);
  }
}

// A cache window that is not a whole part of the symbol window (100 stocks
// against 260 symbols) straddles two symbol windows: every stock still gets
// its own file, never the one of the stock 260 places away.
TEST(StockCacheExpandedTest, WindowAcrossTwoSymbolWindowsLoadsEachStocksOwnFile) {
  CoreState core;
  auto files = std::make_shared<FakeStockFiles>();
  files->add_numbered(300);
  StockCache cache = make_loaded_cache(core, files, 100, true);
  // The scenario depends on this size: the cache window 201 to 300 then crosses the symbol
  // windows' border between 260 and 261.
  ASSERT_EQ(cache.symbol_capacity(), 260);
  for (int n : {261, 201, 260, 300, 1, 201}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(cache.get_stock(core, n));
    EXPECT_EQ(cache.current().symbol_trimmed(), "S" + std::to_string(n));
    EXPECT_EQ(cache.current().price_cents(0), 100 * n);
  }
  for (int n = 201; n <= 300; ++n) {
    ASSERT_TRUE(cache.get_stock(core, n));
    EXPECT_EQ(cache.current().price_cents(0), 100 * n) << n;
    // Asking for the symbol as well, stock by stock, checks that both windows stay in step across
    // the border at 260.
    ASSERT_TRUE(cache.get_symbol(core, n));
    EXPECT_EQ(cache.symbol_buffer(), "S" + std::to_string(n));
  }
  // Preparing a stock of the window takes its own symbol too.
  ASSERT_TRUE(cache.get_stock(core, 261));
  ASSERT_TRUE(cache.prepare(core, 201));
  EXPECT_EQ(cache.symbol_buffer(), "S201");
  EXPECT_EQ(cache.current().symbol_trimmed(), "S201");
}

TEST(StockCacheExpandedTest, ReleaseFreesEveryBlockIncludingTheLast) {
  CoreState core;
  auto files = std::make_shared<FakeStockFiles>();
  files->add_numbered(130);
  StockCache cache = make_loaded_cache(core, files, 130, true, 20);
  // 130 records fill 14 blocks of nine and leave four for a fifteenth, so 5 of the 20 pages stay
  // free.
  EXPECT_EQ(cache.block_count(), 15);
  EXPECT_EQ(cache.expanded_memory().pages_free(), 5);
  EXPECT_EQ(cache.release(), 15);
  EXPECT_EQ(cache.expanded_memory().pages_free(), 20);
}

TEST(StockCacheExpandedTest, FailuresAreLoggedAndReturnedAsNegativeCodes) {
  CoreState core;
  core.log.open_in_memory();
  auto files = std::make_shared<FakeStockFiles>();
  files->add_numbered(10);
  StockCache cache = make_loaded_cache(core, files, 13, true);
  // Takes the memory away while the cache still has its window. Stock 2 is a valid number, so the
  // failures below come from the lost blocks alone.
  cache.release();
  EXPECT_EQ(cache.fetch(core, 2).kind(), Status::Kind::kIOError);
  EXPECT_EQ(cache.store(core, 2).kind(), Status::Kind::kIOError);
  EXPECT_EQ(cache.max_ems_error(), kEmsBadHandle);
  EXPECT_NE(core.log.memory().find("\nEMS Error, Code = 131"), std::string::npos);
}

TEST(StockCacheExpandedTest, AChangedRecordNotStoredBackIsLost) {
  CoreState core;
  auto files = std::make_shared<FakeStockFiles>();
  files->add_numbered(5);
  StockCache cache = make_loaded_cache(core, files, 5, true);
  ASSERT_TRUE(cache.fetch(core, 2));
  // Changes only the current record. Without a store, the fetch of stock 3 replaces it and the
  // blocks still hold the old day.
  cache.current().set_day(1, 777, 1);
  ASSERT_TRUE(cache.fetch(core, 3));
  ASSERT_TRUE(cache.fetch(core, 2));
  EXPECT_EQ(cache.current().price_cents(1), 0);
}

TEST(StockCacheFilesTest, LoadingShowsItsProgressLines) {
  CoreState core;
  testing::RecordingScreen screen;
  core.progress = testing::record_progress(screen, core);
  auto files = std::make_shared<FakeStockFiles>();
  files->add("IBM");
  StockCache cache;
  cache.set_files(files);
  cache.use_conventional(5, 260);
  ASSERT_TRUE(cache.reload(core, 1));
  ASSERT_TRUE(cache.read_index(core).is_not_found());
  core.run.format = StockFileFormat::kM;
  ASSERT_TRUE(cache.reload(core, 1));
  // The reloads differ only in the state of core, so differences in their progress lines come from
  // the format and this flag.
  core.startup_finished = true;
  ASSERT_TRUE(cache.reload(core, 1));
  const std::vector<std::string> expected = {
      "1,7:LOADING STOCK FILE CACHE : ",
      "1,34:0001 \\DATA\\IBM.DAT      ",
      "1,7:LOADING STOCK FILE CACHE : ",
      "1,34:0000 INDEX.DAT      ",
      "1,7:LOADING STOCK FILE CACHE :                             ",
      "1,34:\\DATA\\IBM.DAT",
  };
  // Compares the whole list, so an extra line, a changed order or a missing trailing blank fails
  // too.
  EXPECT_EQ(screen.events, expected);
  EXPECT_EQ(screen.styles, std::vector<ProgressStyle>(expected.size(), ProgressStyle::kLabel));
}

TEST(StockCacheFilesTest, WritingTheCurrentRecord) {
  CoreState core;
  auto files = std::make_shared<FakeStockFiles>();
  files->add_numbered(3);
  StockCache cache = make_loaded_cache(core, files, 5, false);
  ASSERT_TRUE(cache.get_stock(core, 2));
  cache.current().set_flag('*');
  // Both counters start at a value other than zero, so that the reset after a successful write can
  // be seen.
  cache.current().set_earnings(kWriteCounter, 9);
  core.params.stock_file_counter = 9;

  files->save_fails = true;
  // A failed save must leave the flag and the counter as they were, so the same record can be
  // written again.
  EXPECT_FALSE(cache.write_current(core));
  EXPECT_EQ(cache.current().flag(), '*');
  EXPECT_EQ(core.params.stock_file_counter, 9);

  files->save_fails = false;
  ASSERT_TRUE(cache.write_current(core));
  EXPECT_EQ(cache.current().flag(), ' ');
  // The saved copy already has its counter at zero but still has its flag: the counter is reset
  // before the save, the flag only after it.
  EXPECT_EQ(files->files["S2"].earnings(kWriteCounter), 0);
  EXPECT_EQ(files->files["S2"].flag(), '*');  // written with the flag it had
  EXPECT_EQ(core.params.stock_file_counter, 0);

  // Binary formats are read-only; the index average is always written.
  files->saved.clear();
  core.run.format = StockFileFormat::kP;
  // Succeeds without saving anything, which the list of saved names shows at the end.
  ASSERT_TRUE(cache.write_current(core));
  ASSERT_TRUE(cache.get_stock(core, 0));
  ASSERT_TRUE(cache.write_current(core));
  EXPECT_EQ(files->saved, std::vector<std::string>{"INDEX"});
}

TEST(StockCacheFilesTest, SymbolWindowMovesWhenASymbolOutsideItIsAsked) {
  CoreState core;
  auto files = std::make_shared<FakeStockFiles>();
  files->add_numbered(300);
  StockCache cache = make_loaded_cache(core, files, 52, false);
  EXPECT_TRUE(cache.get_symbol(core, 270));
  EXPECT_EQ(cache.symbol_buffer(), "S270");
  // Symbol windows hold 260 entries: (270 - 1) / 260 = 1, so the second starts at 261. The record
  // window's size of 52 plays no part.
  EXPECT_EQ(cache.symbol_window_first(), 261);
  EXPECT_TRUE(cache.get_symbol(core, 5));
  EXPECT_EQ(cache.symbol_buffer(), "S5");
  EXPECT_EQ(cache.symbol_window_first(), 1);
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// A cache set up again with another size starts over at the first window,
// whatever window the old size had moved to.
TEST(StockCacheResizeTest, ANewSizeStartsAtTheFirstWindow) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded" : "conventional");
    CoreState core;
    core.log.open_in_memory();
    auto files = std::make_shared<testing::FakeStockFiles>();
    files->add_numbered(100);
    // With a size of 1, fetching stock 77 puts the window at 77, which is no window start for size
    // 65 (1, 66, ...), so a leftover position would show.
    StockCache cache = testing::make_loaded_cache(core, files, 1, false);
    ASSERT_TRUE(cache.get_stock(core, 77));
    if (expanded) {
      ASSERT_TRUE(cache.use_expanded(65, 260, ExpandedMemory(kEmsDefaultPages)));
      // A separate step after use_expanded: the blocks must exist before reload can put records
      // into them.
      ASSERT_TRUE(cache.allocate_blocks());
    } else {
      cache.use_conventional(65, 260);
    }
    // Checked before the reload, which asks for stock 1 and could itself bring the window back.
    EXPECT_EQ(cache.window_first(), 1);
    ASSERT_TRUE(cache.reload(core, 1));
    // Takes both ends of the first window, crosses to the second at 66, and returns to the first
    // with 3.
    for (int n : {1, 65, 66, 100, 3}) {
      ASSERT_TRUE(cache.get_stock(core, n));
      EXPECT_EQ(cache.current().price_cents(0), n * 100) << "stock " << n;
    }
  }
}

}  // namespace
}  // namespace zeb
