// Small fixtures for the indicator, breadth and comparison tests: a year of
// days from a few prices and volumes, stock records holding them, and the
// no-data value spelled short.
#pragma once

#include <cstdint>
#include <vector>

#include "analyzer/engine/evaluate.h"
#include "core/market/memory_stock_records.h"
#include "core/market/stock_record.h"

namespace zeb::testing_support {

inline constexpr int32_t ND = kNoData;

// Days 0.. hold the given prices (cents, 0 = no price) and volumes; later
// days have no price.
inline DaySeries days_of(const std::vector<int32_t>& prices, const std::vector<int32_t>& volumes = {}) {
  DaySeries d;
  for (size_t k = 0; k < prices.size() && k < static_cast<size_t>(kTradingDays); ++k) {
    const int32_t v = k < volumes.size() ? volumes[k] : 0;
    d.price[k] = prices[k];
    d.volume[k] = v;
    d.dollars[k] = static_cast<int16_t>(prices[k] / 100);
    d.field[k] = v * 100 + prices[k] % 100;
  }
  return d;
}

// A record whose day indexes 0.. (with the given current trading day) hold
// the prices and volumes.
inline StockRecord record_of(const std::vector<int32_t>& prices, const std::vector<int32_t>& volumes,
                             int current_day) {
  StockRecord r;
  for (size_t k = 0; k < prices.size() && k < static_cast<size_t>(kTradingDays); ++k)
    r.set_day(slot_of_day(static_cast<int>(k), current_day), prices[k], k < volumes.size() ? volumes[k] : 0);
  return r;
}

inline std::vector<int32_t> first_rows(std::span<const int32_t> rows, size_t n) {
  return std::vector<int32_t>(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace zeb::testing_support
