#include "core/system_date_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace zeb {
namespace {

// Stock records in memory, with what the week shift did to them.
struct MemoryStocks : WeekShiftStocks {
  std::vector<StockRecord> records;
  std::vector<int> stored, written;
  bool changed = false;
  int stock_count() override { return static_cast<int>(records.size()); }
  StockRecord* get(int n) override { return &records.at(static_cast<size_t>(n - 1)); }
  void store(int n) override { stored.push_back(n); }
  Status write(int n) override {
    written.push_back(n);
    return Status::ok();
  }
  void mark_data_changed() override { changed = true; }
};

StockRecord numbered_record(int base) {
  StockRecord r;
  for (int d = 0; d < kTradingDays; ++d) {
    r.set_dollars(d, static_cast<int16_t>(base + d));
    r.set_volume_field(d, (base + d) * 100 + 25);
  }
  return r;
}

TEST(WeekShift, MovesEverySlotFiveTowardsSlotZero) {
  StockRecord r = numbered_record(1000);
  shift_record_week(r);
  for (int d : {0, 1, 254, 255, 259}) {
    int from = (d + 5) % kTradingDays;
    EXPECT_EQ(r.dollars(d), 1000 + from) << d;
    EXPECT_EQ(r.volume_field(d), (1000 + from) * 100 + 25) << d;
  }
}

TEST(WeekShift, EveryStockIsShiftedStoredAndWrittenInOwnFormat) {
  struct Case {
    StockFileFormat format;
    bool writes;
  } cases[] = {{StockFileFormat::kOwn, true}, {StockFileFormat::kM, false}};
  for (const auto& c : cases) {
    CoreState core;
    core.run.format = c.format;
    core.calendar.week_shift = 5;
    MemoryStocks stocks;
    stocks.records = {numbered_record(10), numbered_record(20), numbered_record(30)};
    EXPECT_TRUE(shift_all_stocks_week(core, stocks).is_ok());
    EXPECT_EQ(stocks.records[2].dollars(0), 35);
    EXPECT_EQ(stocks.stored, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stocks.written, (c.writes ? std::vector<int>{1, 2, 3} : std::vector<int>{}));
    EXPECT_TRUE(stocks.changed);
    EXPECT_EQ(core.calendar.week_shift, 0);
  }
}

}  // namespace
}  // namespace zeb
