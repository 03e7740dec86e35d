// Comparison functions over a page of stocks: price (180), volume (181),
// earnings (182) and PE comparison (183). Each row is one stock of the page:
// the change from a first statistic of the stock's year to a second one (or
// the first statistic itself when both are defined alike), written to both
// arrays of the result table so that the table display can list and sort
// the stocks.
#pragma once

#include <cstdint>

#include "analyzer/engine/evaluate.h"

namespace zeb {

enum class ComparisonKind : uint8_t { kPrice, kVolume, kEarnings, kPriceEarnings };

// A statistic: value type (0 minimum, 1 maximum, other values the average)
// over the days of a window given by two bounds, 260 being the current
// trading day, 259 the day before and so on.
struct ComparisonValue {
  int type = 2;
  int start = 260;
  int end = 260;
  friend bool operator==(const ComparisonValue&, const ComparisonValue&) = default;
};

// Value 1 (words 5, 6, 7) and value 2 (words 2, 3, 4) of a column.
ComparisonValue comparison_value1(const Column& column);
ComparisonValue comparison_value2(const Column& column);

// The statistic of one stock, or no-data when the window holds no value.
int32_t comparison_statistic(const StockRecord& record, const CalendarState& calendar, ComparisonKind kind,
                             const ComparisonValue& value);
// The row from the two statistics: value 1 itself when both are defined
// alike, else the change from value 1 to value 2 in hundredths of a percent.
int32_t comparison_row(ComparisonKind kind, const ComparisonValue& value1, const ComparisonValue& value2,
                       int32_t v1, int32_t v2);

void evaluate_comparison(EvalContext& ctx, const Column& column, int slot);  // 180..183

}  // namespace zeb
