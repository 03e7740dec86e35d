#include "analyzer/engine/comparisons.h"

#include <algorithm>
#include <vector>

#include "analyzer/engine/function_table.h"
#include "analyzer/engine/indicator_math.h"
#include "analyzer/engine/price_functions.h"

namespace zeb {

using namespace indic;

namespace {

constexpr int32_t kLargestRow = 999999;

// Back offset of a window bound from the current trading day. Bounds lie in
// 1..260 (0 counts as 1, the oldest day held); larger ones would point past
// the current trading day, so they count as the current day.
int back_offset(int bound) { return kTradingDays - std::clamp(bound, 1, kTradingDays); }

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
  int32_t minimum = kNoData, maximum = 0;
  int64_t sum = 0;
  int count = 0;
  for (int offset = older; offset >= newer; --offset) {
    const int slot = (cal.current_day - offset + kTradingDays) % kTradingDays;
    const int dollars = rec.dollars(slot);
    if (kind != ComparisonKind::kEarnings && dollars == 0) continue;
    int32_t v = kNoData;
    switch (kind) {
      case ComparisonKind::kPrice: v = rec.price_cents(slot); break;
      case ComparisonKind::kVolume: v = rec.volume(slot); break;
      case ComparisonKind::kEarnings: v = earnings_at(rec, year_of_slot(slot, cal), slot); break;
      case ComparisonKind::kPriceEarnings: {
        const int32_t e = earnings_at(rec, year_of_slot(slot, cal), slot);
        if (dollars > 0 && e > 0) v = to_value(int64_t{rec.price_cents(slot)} * 100 / e);
        if (v > 9999) v = kNoData;
        break;
      }
    }
    if (v == kNoData) continue;
    // The maximum starts from the first value, so that a window of losses
    // (negative earnings) reports its smallest loss rather than 0.
    if (count == 0 || v > maximum) maximum = v;
    if (v < minimum) minimum = v;
    sum += v;
    ++count;
  }
  if (count == 0) return kNoData;
  if (value.type == 0) return minimum;
  if (value.type == 1) return maximum;
  return to_value(sum / count);
}

int32_t comparison_row(ComparisonKind kind, const ComparisonValue& value1, const ComparisonValue& value2,
                       int32_t v1, int32_t v2) {
  if (v1 == kNoData || v2 == kNoData) return kNoData;
  int64_t row;
  if (value1 == value2) {
    row = v1;
  } else {
    if (v1 == 0) return kNoData;
    const int64_t ratio = (kind != ComparisonKind::kEarnings && v2 > 99999) ? int64_t{v2} * 100 / v1 * 100
                                                                            : int64_t{v2} * 10000 / v1;
    row = ratio - 10000;
  }
  return row > kLargestRow ? kNoData : to_value(row);
}

namespace {

// One walk over the page computes the rows of every comparison column of the
// table (up to the column that ends the table's evaluation).
void compute_page(EvalContext& ctx, int first, int rows, ComparisonWork& work) {
  const int count = ctx.stock_count();
  const int columns = ctx.max_columns();
  if (static_cast<int>(work.rows.size()) < columns) work.rows.resize(static_cast<size_t>(columns));
  struct Job {
    int slot;
    ComparisonKind kind;
    ComparisonValue value1, value2;
  };
  std::vector<Job> jobs;
  bool earnings = false;
  for (int c = 0; c < columns; ++c) {
    const Column& col = ctx.column(c);
    const FunctionInfo& info = function_info(col.code());
    if (info.kind == FunctionKind::kEmpty) break;
    if (info.kind != FunctionKind::kComparison) continue;
    jobs.push_back(
        {c, static_cast<ComparisonKind>(info.variant), comparison_value1(col), comparison_value2(col)});
    earnings = earnings || info.earnings;
    work.rows[static_cast<size_t>(c)].fill(kNoData);
  }
  work.valid = true;
  if (rows == 0 || jobs.empty()) return;
  if (earnings) ctx.load_earnings();

  auto fill_rows = [&](int number, const StockRecord& record) {
    const int i = (number == 0 ? count + 1 : number) - first - 1;
    for (const Job& job : jobs) {
      const int32_t v1 = comparison_statistic(record, ctx.calendar, job.kind, job.value1);
      const int32_t v2 = comparison_statistic(record, ctx.calendar, job.kind, job.value2);
      work.rows[static_cast<size_t>(job.slot)][static_cast<size_t>(i)] =
          comparison_row(job.kind, job.value1, job.value2, v1, v2);
    }
  };
  // Stocks in ascending order, each fetched once; the index average (one
  // past the last stock) closes the last page and stays current.
  const int last_listed = std::min(first + rows, count);
  if (last_listed >= first + 1)
    ctx.stocks.for_each(first + 1, last_listed,
                        [&](int number, StockRecord& record) { fill_rows(number, record); });
  if (first + rows > count) fill_rows(0, ctx.stocks.fetch(0));
}

}  // namespace

void evaluate_comparison(EvalContext& ctx, const Column&, int slot) {
  const int first = std::max(ctx.page_start, 0);
  const int rows = std::clamp(comparison_page_rows(ctx.stock_count(), first, ctx.settings.stocks_per_page), 0,
                              kTradingDays);
  ComparisonWork& work = ctx.kept.comparison;
  if (!work.valid || slot >= static_cast<int>(work.rows.size())) compute_page(ctx, first, rows, work);
  auto values = ctx.slot(slot);
  auto stock_rows = ctx.result.stock_slot(slot);
  const auto& mine = work.rows[static_cast<size_t>(slot)];
  std::copy(mine.begin(), mine.begin() + rows, values.begin());
  std::copy(mine.begin(), mine.begin() + rows, stock_rows.begin());
}

}  // namespace zeb
