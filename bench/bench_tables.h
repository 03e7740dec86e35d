// Stocks and column words for benchmarks that evaluate tables in memory:
// a stock whose prices walk a little every day, and a column set from its
// words as the table file holds them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "core/market/stock_record.h"

namespace zeb::bench {

inline StockRecord sample_stock(int seed) {
  StockRecord r;
  r.set_symbol("BENCH");
  r.set_name("BENCH COMPANY");
  int32_t price = 5000 + seed;
  for (int s = 0; s < kTradingDays; ++s) {
    price += ((s * 7919 + seed) % 21) - 10;
    r.set_day(s, price, 1000 + (s * 31 + seed) % 500);
  }
  return r;
}

inline void set(Column& c, std::initializer_list<int> words) {
  size_t i = 0;
  for (int w : words) c.words[i++] = static_cast<int16_t>(w);
}

}  // namespace zeb::bench
