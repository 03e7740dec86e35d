/*
 * Fetches records by stock number through CacheUniverse, which sits on a StockCache filled from
 * thirty fake stock files. One case shows that a changed and stored record reads back changed, and
 * that for_each visits 1 to 30 in order. The other shows that a released cache gives an empty
 * record instead of failing.
 */
#include "analyzer/engine/cache_universe.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_stock_files.h"

namespace zeb {
namespace {

TEST(CacheUniverseTest, WalksAllStocksAndKeepsStoredChanges) {
  CoreState core;
  auto files = std::make_shared<testing::FakeStockFiles>();
  files->add_numbered(30);
  StockCache cache = testing::make_loaded_cache(core, files, 13, true);
  CacheUniverse stocks(core, cache);
  EXPECT_EQ(stocks.count(), 30);

  // A stored change lasts while its window stays loaded.
  stocks.fetch(17).set_earnings(kTargetDollars1, 55);
  stocks.store(17);
  stocks.fetch(18);
  EXPECT_EQ(stocks.fetch(17).earnings(kTargetDollars1), 55);
  std::vector<int> closes;
  stocks.for_each(1, 30, [&](int, StockRecord& r) { closes.push_back(r.price_cents(0) / 100); });
  std::vector<int> expected;
  for (int n = 1; n <= 30; ++n) expected.push_back(n);
  EXPECT_EQ(closes, expected);
  EXPECT_EQ(stocks.current(), 30);
}

TEST(CacheUniverseTest, AStockThatCannotBeFetchedReadsEmpty) {
  CoreState core;
  auto files = std::make_shared<testing::FakeStockFiles>();
  files->add_numbered(30);
  StockCache cache = testing::make_loaded_cache(core, files, 13, true);
  cache.release();
  CacheUniverse stocks(core, cache);
  // The fake files close stock 3 at 3 dollars on day 0, so a 0 here means an empty record.
  EXPECT_EQ(stocks.fetch(3).price_cents(0), 0);
}

}  // namespace
}  // namespace zeb
