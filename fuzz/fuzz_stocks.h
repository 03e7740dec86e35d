// Small stocks the fuzz targets evaluate tables over: prices that wander
// around their level, a day without data now and then, volumes and sixteen
// quarters of earnings.
#pragma once

#include <cstdint>
#include <string>

#include "analyzer/engine/evaluate.h"
#include "core/market/stock_record.h"

namespace zeb::fuzzing {

inline StockRecord fuzz_stock(int seed) {
  StockRecord r;
  r.set_symbol("S" + std::to_string(seed));
  int32_t price = 1000 + 100 * seed;
  for (int s = 0; s < kTradingDays; ++s) {
    price += (s * 37 + seed) % 11 - 5;
    if ((s + seed) % 17 != 0) r.set_day(s, price, 100 + (s * 13) % 50);
  }
  for (int i = 0; i < 16; ++i) r.set_earnings(i, static_cast<int16_t>(10 + i - seed));
  r.set_earnings(kEarningsStartCode, 1291);
  return r;
}

}  // namespace zeb::fuzzing
