#include "analyzer/engine/comparisons.h"

#include <algorithm>

#include "analyzer/engine/indicator_math.h"
#include "analyzer/engine/price_functions.h"

namespace zeb {

using namespace indic;

namespace {

constexpr int32_t kLargestRow = 999999;

ComparisonKind kind_of(int code) {
  switch (code) {
    case 181: return ComparisonKind::kVolume;
    case 182: return ComparisonKind::kEarnings;
    case 183: return ComparisonKind::kPriceEarnings;
    default: return ComparisonKind::kPrice;
  }
}

// Back offset of a window bound from the current trading day. Bounds lie in
// 1..260 (0 counts as 1, the oldest day held); larger ones would point past
// the current trading day, so they count as the current day.
int back_offset(int bound) { return kDays - std::clamp(bound, 1, kDays); }

}  // namespace

ComparisonValue comparison_value1(const Column& c) {
  return {c.word(kWord5), c.word(kWord6), c.word(kWord7)};
}
ComparisonValue comparison_value2(const Column& c) {
  return {c.word(kWordGraph), c.word(kWord3), c.word(kWord4)};
}

int32_t comparison_statistic(const StockRecord& rec, const CalendarState& cal, ComparisonKind kind,
                             const ComparisonValue& value) {
  const int a = back_offset(value.start), b = back_offset(value.end);
  const int older = std::max(a, b), newer = std::min(a, b);
  int32_t minimum = kNoData, maximum = 0, sum = 0;
  int count = 0;
  for (int offset = older; offset >= newer; --offset) {
    const int slot = (cal.current_day - offset + kDays) % kDays;
    const int dollars = rec.dollars(slot);
    if (kind != ComparisonKind::kEarnings && dollars == 0) continue;
    int32_t v = kNoData;
    switch (kind) {
      case ComparisonKind::kPrice: v = rec.price_cents(slot); break;
      case ComparisonKind::kVolume: v = rec.volume(slot); break;
      case ComparisonKind::kEarnings: v = earnings_at(rec, year_of_slot(slot, cal), slot); break;
      case ComparisonKind::kPriceEarnings: {
        const int32_t e = earnings_at(rec, year_of_slot(slot, cal), slot);
        if (dollars > 0 && e > 0) v = wrap_div(wrap_mul(rec.price_cents(slot), 100), e);
        if (v > 9999) v = kNoData;
        break;
      }
    }
    if (v == kNoData) continue;
    // The maximum starts from the first value, so that a window of losses
    // (negative earnings) reports its smallest loss rather than 0.
    if (count == 0 || v > maximum) maximum = v;
    if (v < minimum) minimum = v;
    sum = wrap_add(sum, v);
    ++count;
  }
  if (count == 0) return kNoData;
  if (value.type == 0) return minimum;
  if (value.type == 1) return maximum;
  return wrap_div(sum, count);
}

int32_t comparison_row(ComparisonKind kind, const ComparisonValue& value1,
                       const ComparisonValue& value2, int32_t v1, int32_t v2) {
  if (v1 == kNoData || v2 == kNoData) return kNoData;
  int32_t row;
  if (value1 == value2) {
    row = v1;
  } else {
    if (v1 == 0) return kNoData;
    const int32_t ratio = (kind != ComparisonKind::kEarnings && v2 > 99999)
                              ? wrap_mul(wrap_div(wrap_mul(v2, 100), v1), 100)
                              : wrap_div(wrap_mul(v2, 10000), v1);
    row = wrap_sub(ratio, 10000);
  }
  return row > kLargestRow ? kNoData : row;
}

void evaluate_comparison(EvalContext& ctx, const Column& column, int slot) {
  const ComparisonKind kind = kind_of(column.code());
  const ComparisonValue value1 = comparison_value1(column), value2 = comparison_value2(column);
  const int count = ctx.stock_count();
  const int first = std::max(ctx.page_start, 0);
  const int rows = std::clamp(comparison_page_rows(count, first, ctx.settings.stocks_per_page), 0, kDays);
  auto values = ctx.slot(slot);
  auto stock_rows = ctx.result.stock_slot(slot);
  std::fill(values.begin(), values.begin() + rows, kNoData);
  std::fill(stock_rows.begin(), stock_rows.begin() + rows, kNoData);
  if (rows == 0) return;
  if (kind == ComparisonKind::kEarnings || kind == ComparisonKind::kPriceEarnings)
    ctx.stocks.load_earnings();

  auto fill_row = [&](int number, const StockRecord& record) {
    const int i = (number == 0 ? count + 1 : number) - first - 1;
    const int32_t v1 = comparison_statistic(record, ctx.calendar, kind, value1);
    const int32_t v2 = comparison_statistic(record, ctx.calendar, kind, value2);
    values[i] = stock_rows[i] = comparison_row(kind, value1, value2, v1, v2);
  };
  // Stocks in ascending order, each fetched once; the index average (one
  // past the last stock) closes the last page and stays current.
  const int last_listed = std::min(first + rows, count);
  if (last_listed >= first + 1)
    ctx.stocks.for_each(first + 1, last_listed,
                        [&](int number, StockRecord& record) { fill_row(number, record); });
  if (first + rows > count) fill_row(0, ctx.stocks.fetch(0));
}

}  // namespace zeb
