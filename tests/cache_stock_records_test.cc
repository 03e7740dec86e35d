#include "core/market/cache_stock_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/calendars.h"
#include "tests/support/fake_stock_files.h"

namespace zeb {
namespace {

using testing_support::calendar_1992;

TEST(CacheStockRecords, WalksAllStocksAndKeepsStoredChanges) {
  CoreState core;
  auto files = std::make_shared<testing::FakeStockFiles>();
  files->add_numbered(30);
  StockCache cache = testing::make_loaded_cache(core, files, 13, true);
  CacheStockRecords stocks(core, cache);
  EXPECT_EQ(stocks.count(), 30);

  // A stored change lasts while its window stays loaded.
  stocks.fetch(17).set_earnings(kTargetDollars1, 55);
  stocks.store(17);
  // Moves off stock 17, so that the next fetch has to find the stored change and not a record
  // still at hand.
  stocks.fetch(18);
  EXPECT_EQ(stocks.fetch(17).earnings(kTargetDollars1), 55);
  std::vector<int> closes;
  // Numbered stock n closes at n dollars on day 0, so the list shows both the order and the
  // completeness of the walk.
  stocks.for_each(1, 30, [&](int, StockRecord& r) { closes.push_back(r.price_cents(0) / 100); });
  std::vector<int> expected;
  for (int n = 1; n <= 30; ++n) expected.push_back(n);
  EXPECT_EQ(closes, expected);
  EXPECT_EQ(stocks.current(), 30);
}

TEST(CacheStockRecords, AStockThatCannotBeFetchedReadsEmpty) {
  CoreState core;
  auto files = std::make_shared<testing::FakeStockFiles>();
  files->add_numbered(30);
  StockCache cache = testing::make_loaded_cache(core, files, 13, true);
  // While loaded, stock 3 would close at 300 cents; after the release a fetch must still return a
  // record, an empty one.
  cache.release();
  CacheStockRecords stocks(core, cache);
  EXPECT_EQ(stocks.fetch(3).price_cents(0), 0);
}

// A view whose stock was made current again through the cache itself (the
// index average's start-up, a second view) does not store or write the
// other stock's record under its own.
TEST(CacheStockRecords, NoStoreAfterTheCacheMadeAnotherStockCurrent) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded memory" : "conventional memory");
    CoreState core;
    auto files = std::make_shared<testing::FakeStockFiles>();
    files->add_numbered(30);
    StockCache cache = testing::make_loaded_cache(core, files, 13, expanded);
    CacheStockRecords stocks(core, cache);
    ASSERT_NE(stocks.get(3), nullptr);
    ASSERT_TRUE(cache.get_stock(core, 5));
    EXPECT_FALSE(stocks.store(3));
    EXPECT_EQ(stocks.fetch(3).price_cents(0), 300);
    EXPECT_EQ(stocks.fetch(5).price_cents(0), 500);
    // Writing fetches the stock first.
    core.run.format = StockFileFormat::kOwn;
    ASSERT_NE(stocks.get(3), nullptr);
    ASSERT_TRUE(cache.get_stock(core, 5));
    ASSERT_TRUE(stocks.write_file(3));
    ASSERT_FALSE(files->saved.empty());
    EXPECT_EQ(files->saved.back(), "S3");
  }
}

// Symbols that share a beginning, repeat, or are longer than usual each find
// their own stocks.
TEST(CacheStockRecords, SymbolSearchTellsSimilarSymbolsApart) {
  CoreState core;
  core.calendar = calendar_1992();
  auto files = std::make_shared<testing::FakeStockFiles>();
  for (const char* s : {"AB", "ABC", "AB", "LONGSYMBOL9", "A", "LONGSYMBOL"}) files->add(s);
  StockCache cache = testing::make_loaded_cache(core, files, 2, false);
  CacheStockRecords store(core, cache);
  struct Case {
    const char* symbol;
    int first;
    int count;
  };
  const Case cases[] = {{"AB", 1, 2},         {"ABC", 2, 1},  {"A", 5, 1}, {"LONGSYMBOL9", 4, 1},
                        {"LONGSYMBOL", 6, 1}, {"ABCD", 0, 0}, {"B", 0, 0}};
  for (const Case& c : cases) {
    int count = -1;
    EXPECT_EQ(store.first_with_symbol(c.symbol, count), c.first) << c.symbol;
    EXPECT_EQ(count, c.count) << c.symbol;
  }
  EXPECT_EQ(store.find_symbol("AB", 2, 6), 3);
  EXPECT_EQ(store.find_symbol("AB", 4, 6), 0);
  EXPECT_EQ(store.find_symbol("LONGSYMBOL9", 1, 6), 4);
}

}  // namespace
}  // namespace zeb
