#include "analyzer/index_average.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/fake_stock_files.h"
#include "tests/support/recording_screen.h"

namespace zeb {
namespace {

using testing::FakeStockFiles;

// A stock priced `cents` with volume `volume` on days first..last.
StockRecord priced(int first, int last, int32_t cents, int32_t volume) {
  StockRecord r;
  for (int d = first; d <= last; ++d) r.set_day(d, cents, volume);
  return r;
}

class IndexAverageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core.calendar.current_day = 20;
    core.calendar.year = 0;
    core.run.cache_size = 5;
  }
  // Tests add their stocks and adjust core before this call. The files are shared with the cache,
  // so a test can look at what was saved afterwards.
  StartupFailure start() {
    cache.set_files(files);
    StartupFailure r = allocate_stock_cache(core, cache, MemoryLimits(), ExpandedMemory());
    EXPECT_FALSE(r.failed());
    return bring_index_average_up_to_date(core, cache);
  }
  const StockRecord& index() { return cache.index_record(); }

  CoreState core;
  std::shared_ptr<FakeStockFiles> files = std::make_shared<FakeStockFiles>();
  StockCache cache;
};

TEST_F(IndexAverageTest, AveragesPriceAndVolumeRatiosAgainstEachStocksReference) {
  // A: 10.00 every day 0..20, volume 100; on day 20 it doubles in price and volume.
  StockRecord a = priced(0, 20, 1000, 100);
  // Today's price is the reference, so A's earlier 1000 becomes 1000 * 10000 / 2000 = 5000.
  a.set_day(20, 2000, 200);
  // B: 50.00 on days 0..19 with no price today, so its reference is day 19.
  StockRecord b = priced(0, 19, 5000, 300);
  files->add("A", a);
  files->add("B", b);
  ASSERT_FALSE(start().failed());
  // Day 0: A at half its reference (5000), B at its reference (10000): 75.00.
  // Volumes: A 100 against an average of 2200/21 = 104 -> 96; B 100.
  EXPECT_EQ(index().price_cents(0), 7500);
  EXPECT_EQ(index().volume(0), (96 + 100) / 2);
  // Day 20: only A, at its reference with volume 200 * 100 / 104 = 192.
  EXPECT_EQ(index().price_cents(20), 10000);
  EXPECT_EQ(index().volume(20), 192);
  // No stock has a price on day 21, so there is nothing to average and the index stays 0.
  EXPECT_EQ(index().price_cents(21), 0);
  EXPECT_EQ(index().earnings(kLastUpdateDay), 20);
  EXPECT_EQ(index().earnings(kEarningsStartCode), 1198);
  EXPECT_EQ(index().symbol(), "INDEX  ");
  EXPECT_EQ(index().name(), "NUV/ZEB INDEX AVG  ");
  ASSERT_EQ(files->saved, std::vector<std::string>{"INDEX"});
  EXPECT_EQ(files->files["INDEX"].price_cents(0), 7500);
}

// A stock without volumes (closes imported without a Volume column, a
// folder that has none) still counts in the index's prices; only its
// volumes are left out of the index's volume.
TEST_F(IndexAverageTest, StocksWithoutAReferenceOrEnoughDaysAreSkippedAndWithoutVolumesCountInPrices) {
  files->add("BASE", priced(0, 20, 1000, 100));
  files->add("OLD", priced(0, 17, 9000, 100));     // last price three days before today
  files->add("FEW", priced(12, 20, 4000, 100));    // 9 priced days
  StockRecord no_volume = priced(0, 20, 7000, 0);  // average volume 0
  no_volume.set_day(1, 3500, 0);                   // half its reference on day 1
  files->add("NOVOL", no_volume);
  files->add("TEN", priced(11, 20, 500, 100));  // exactly 10 days: counts
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(0), 10000);
  // Day 1: BASE at its reference (10000), NOVOL at half (5000).
  EXPECT_EQ(index().price_cents(1), 7500);
  EXPECT_EQ(index().volume(1), 100);  // BASE's alone
  EXPECT_EQ(index().price_cents(11), 10000);
  EXPECT_EQ(index().volume(11), 100);

  // Only stocks without volumes: the index has their prices and no volume.
  SetUp();
  files = std::make_shared<FakeStockFiles>();
  files->add("NOVOL", no_volume);
  cache = StockCache();
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(1), 5000);
  EXPECT_EQ(index().price_cents(0), 10000);
  EXPECT_EQ(index().volume(0), 0);
}

TEST_F(IndexAverageTest, ReferenceLooksBackAcrossTheStartOfTheRing) {
  // Today is day 1: the days looked at are 1, 0 and 259 (the previous year's last).
  core.calendar.current_day = 1;
  // Neither day 1 nor day 0 has a price, so the reference is the 2000 on day 259, and day 100
  // gives 1000 * 10000 / 2000 = 5000.
  StockRecord r = priced(200, 259, 2000, 100);
  r.set_day(100, 1000, 100);
  files->add("WRAP", r);
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(259), 10000);
  EXPECT_EQ(index().price_cents(100), 5000);
}

TEST_F(IndexAverageTest, PriceRatio) {
  const std::vector<std::tuple<int32_t, int32_t, int64_t>> cases = {
      {1000, 1000, 10000},       {1500, 1000, 15000}, {200000, 150000, 13333},  // scaled form: 2000000 / 150
      {100000, 999, 1001001},                                                   // at the limit the plain form
      {100001, 999, 1001011},  // the exact ratio where the scaled form would divide by 0
      {3276899, 1, 32768990000},
  };
  for (auto [price, reference, ratio] : cases) {
    SCOPED_TRACE(price);
    EXPECT_EQ(index_price_ratio(price, reference), ratio);
  }
}

TEST_F(IndexAverageTest, HugeRatiosAreHeldAtTheRecordsLimits) {
  StockRecord r = priced(0, 20, 1, 100);
  // Against a reference of 1 cent this gives a ratio of 32767990000, which is cut to 3276799.
  r.set_day(5, 3276799, 100);
  files->add("PENNY", r);
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(5), 3276799);
  EXPECT_EQ(index().price_cents(4), 10000);
}

TEST_F(IndexAverageTest, UpToDateIndexOrZeroCountLoadsTheWindowWithoutRecomputing) {
  StockRecord stored;
  stored.set_earnings(kLastUpdateDay, 20);
  stored.set_day(3, 12345, 1);
  files->files["INDEX"] = stored;
  files->add("A", priced(0, 20, 1000, 100));
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(3), 12345);
  EXPECT_TRUE(files->saved.empty());
  EXPECT_EQ(cache.window_first(), 1);
  EXPECT_TRUE(cache.list_read_once());
  EXPECT_EQ(cache.stock_count(), 1);

  core.run.index_stock_count = 0;
  core.calendar.current_day = 30;
  files->saved.clear();
  ASSERT_FALSE(bring_index_average_up_to_date(core, cache).failed());
  EXPECT_TRUE(files->saved.empty());
}

// An index file stands for the stocks: it is not written from stocks whose
// files could not be read (their empty records never count), nor when no
// stock had a day of data, so that a later run with the files computes it;
// a stored index without any day of data is computed again.
TEST_F(IndexAverageTest, NeverStoredFromUnreadFilesOrDaysWithoutDataAndComputedAgain) {
  core.log.open_in_memory();
  files->add("A", priced(0, 20, 1000, 100));
  files->add("B", priced(0, 20, 3000, 100));
  files->files.erase("B");  // in the stock list, its file missing
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(0), 10000);  // A alone, B not as an empty stock
  EXPECT_EQ(index().volume(0), 100);
  EXPECT_TRUE(files->saved.empty());
  EXPECT_NE(core.log.memory().find("Index average not stored: 1 stock file could not be read"),
            std::string::npos)
      << core.log.memory();

  files->files.erase("A");  // no file of any stock
  cache = StockCache();
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(0), 0);
  EXPECT_TRUE(files->saved.empty());

  // A stored index of today without a day of data, as such a run once left.
  StockRecord empty;
  empty.set_earnings(kLastUpdateDay, 20);
  files->files["INDEX"] = empty;
  files->add("C", priced(0, 20, 2000, 100));
  files->files["A"] = priced(0, 20, 1000, 100);
  files->files["B"] = priced(0, 20, 3000, 100);
  cache = StockCache();
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(0), 10000);
  ASSERT_EQ(files->saved, std::vector<std::string>{"INDEX"});
}

TEST_F(IndexAverageTest, IndexStockCountLimitsTheStocksTaken) {
  files->add("A", priced(0, 20, 1000, 100));
  files->add("B", priced(0, 20, 1000, 100));
  StockRecord b2 = priced(0, 20, 1000, 100);
  b2.set_day(0, 500, 100);
  // B now has half its reference price on day 0, so counting it would give (10000 + 5000) / 2 =
  // 7500 rather than 10000.
  files->files["B"] = b2;
  core.run.index_stock_count = 1;
  ASSERT_FALSE(start().failed());
  EXPECT_EQ(index().price_cents(0), 10000);
}

TEST_F(IndexAverageTest, MissingStockListNamesIt) {
  files->list_missing = true;
  StartupFailure r = start();
  EXPECT_EQ(r.kind, StartupFailure::Kind::kOpen);
  EXPECT_EQ(r.file, SystemFile::kStockList);
}

TEST_F(IndexAverageTest, RecomputationShowsEachStock) {
  testing::RecordingScreen screen;
  core.progress = testing::record_progress(screen, core);
  files->add("IBM", priced(0, 20, 1000, 100));
  files->add("GE", priced(0, 20, 1000, 100));
  ASSERT_FALSE(start().failed());
  const std::vector<std::string>& shown = screen.events;
  const std::vector<std::string> expected = {
      "1,7:LOADING STOCK FILE CACHE : ",
      "1,34:0000 INDEX.DAT      ",
      "1,7:LOADING STOCK FILE CACHE : ",
      "1,34:0001 \\DATA\\IBM.DAT      ",
      "1,7:LOADING STOCK FILE CACHE : ",
      "1,34:0002 \\DATA\\GE.DAT      ",
      // The symbol as the record holds it, seven characters with its blanks.
      "1,7:STOCK INDEX CALCULATION  : ",
      "1,34:0001 IBM                         ",
      "1,7:STOCK INDEX CALCULATION  : ",
      "1,34:0002 GE                          ",
  };
  EXPECT_EQ(shown, expected);
}

// Start-up allocation: what memory shortage does to the cache size.
struct AllocationCase {
  const char* name;
  bool expanded;
  int cache_size;
  int record_slots;  // -1: unlimited
  int ems_pages;     // -1: no driver
  StartupFailure::Kind outcome;
  int final_size;
  std::string message;
};

class CacheAllocationTest : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(CacheAllocationTest, CutsOrFails) {
  const AllocationCase& c = GetParam();
  CoreState core;
  testing::RecordingScreen screen;
  core.progress = testing::record_progress(screen, core);
  const std::vector<std::string>& shown = screen.events;
  core.run.expanded_memory = c.expanded;
  core.run.cache_size = c.cache_size;
  core.run.symbol_capacity = std::max(260, c.cache_size);
  StockCache cache;
  MemoryLimits limits;
  limits.record_slots = c.record_slots;
  StartupFailure r = allocate_stock_cache(core, cache, limits, ExpandedMemory(c.ems_pages));
  EXPECT_EQ(r.kind, c.outcome);
  if (c.outcome == StartupFailure::Kind::kNone) {
    EXPECT_EQ(core.run.cache_size, c.final_size);
    EXPECT_EQ(cache.size(), c.final_size);
  }
  if (c.outcome != StartupFailure::Kind::kNone) {
    // The failure's message, shown by the start-up window.
    EXPECT_EQ(r.text, c.message);
    EXPECT_TRUE(shown.empty());
  } else if (c.expanded && c.ems_pages >= 0 && c.message.find("CODE") != std::string::npos) {
    // A cut cache: the message stays while start-up goes on.
    EXPECT_EQ(shown, std::vector<std::string>{"2,2:" + c.message});
  } else {
    EXPECT_TRUE(shown.empty());
  }
  if (c.outcome == StartupFailure::Kind::kNone && c.expanded) {
    // Every stock of the cut cache has a block to live in.
    EXPECT_GE(cache.block_count(), (c.final_size - 1) / 9 + 1);
  }
}

// Expected both for a cut cache and for a failed start. The test looks for CODE in it to tell a
// cut cache from one of full size.
const char* kNoPages = "**** EMS ALLOCATION FAILED, CODE = 136";

INSTANTIATE_TEST_SUITE_P(
    Startup, CacheAllocationTest,
    ::testing::Values(
        AllocationCase{"Conventional", false, 52, -1, 0, StartupFailure::Kind::kNone, 52, ""},
        AllocationCase{"ThirtySlots", false, 52, 30, 0, StartupFailure::Kind::kNone, 26, ""},
        AllocationCase{"TwentySevenSlots", false, 65, 27, 0, StartupFailure::Kind::kNone, 26, ""},
        AllocationCase{"TwentySixSlots", false, 52, 26, 0, StartupFailure::Kind::kMemory, 0,
                       "**** MEMORY ALLOCATION FAILED"},
        AllocationCase{"ExpandedFull", true, 1040, -1, kEmsDefaultPages, StartupFailure::Kind::kNone, 1040,
                       ""},
        AllocationCase{"TwentyBlocks", true, 1040, -1, 20, StartupFailure::Kind::kNone, 130, kNoPages},
        AllocationCase{"FortyBlocks", true, 1040, -1, 40, StartupFailure::Kind::kNone, 260, kNoPages},
        AllocationCase{"SixtyBlocks", true, 1040, -1, 60, StartupFailure::Kind::kNone, 520, kNoPages},
        AllocationCase{"FifteenBlocks", true, 260, -1, 15, StartupFailure::Kind::kNone, 130, kNoPages},
        AllocationCase{"TenBlocks", true, 1040, -1, 10, StartupFailure::Kind::kMessage, 0, kNoPages},
        AllocationCase{"NoDriver", true, 130, -1, -1, StartupFailure::Kind::kMemory, 0,
                       "**** EMS INITIALIZATION FAILED"},
        AllocationCase{"NoTransferBuffer", true, 130, 1, 100, StartupFailure::Kind::kMemory, 0,
                       "**** MEMORY ALLOCATION FAILED"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeb
