// Functions over one stock's prices, volumes, target prices and earnings:
// STOCK PRICE, STOCK VOLUME, TRUNCATED STOCK VOLUME, the two target prices,
// STOCK EARNINGS and STOCK PE, the day windows they share, and the earnings
// of a stock at a day.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "analyzer/engine/evaluate.h"

namespace zeb {

// The function table's variants of the target prices (24, 25).
enum class TargetPrice : uint8_t { kFirst, kSecond };

// Replaces each valid row k by the minimum (0), maximum (1) or average (2)
// of the valid raw rows in k + a .. k + b (a = start - 260, b = end - 260).
// Windows (260, 260) leave the rows alone.
void apply_day_window(std::span<int32_t> rows, int value_type, int start, int end);

// Four-quarter earnings in cents at trading day `day` (may lie outside
// 0..259) of two-digit year `year`, moving linearly over each quarter.
int32_t earnings_at(const StockRecord& record, int year, int day);

// The earnings of one record over its 1040 days of quarters, for windows of
// many days: minimum, maximum and sum of earnings_at over first_day ..
// last_day (first_day <= last_day) of a year, each day counted once.
inline constexpr int kEarningsPositions = 1040;
class EarningsCurve {
 public:
  // Windows of up to `longest` days (the table of minima and maxima is
  // built as far as they need).
  EarningsCurve(const StockRecord& record, int64_t longest);
  struct Window {
    int32_t low, high;
    int64_t sum;
    bool any;
  };
  Window window(int year, int first_day, int last_day) const;

 private:
  struct Bounds {
    int32_t low, high;
  };
  static constexpr int kLevels = 11;  // windows of 1 .. 1024 positions
  int first_year_ = 0, base_ = 0, levels_built_ = 1;
  std::array<int64_t, kEarningsPositions + 1> sums_;
  std::array<std::array<Bounds, kEarningsPositions>, kLevels> levels_;
};

void evaluate_stock_price(EvalContext& ctx, const Column& column, int slot);     // 20
void evaluate_stock_volume(EvalContext& ctx, const Column& column, int slot);    // 21, 26
void evaluate_target_price(EvalContext& ctx, const Column& column, int slot);    // 24, 25
void evaluate_stock_earnings(EvalContext& ctx, const Column& column, int slot);  // 22
void evaluate_stock_pe(EvalContext& ctx, const Column& column, int slot);        // 23

}  // namespace zeb
