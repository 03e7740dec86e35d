#include "analyzer/engine/directional.h"

#include <algorithm>
#include <span>

#include "analyzer/engine/indicator_math.h"
#include "analyzer/engine/moving_average.h"

namespace zeb {

using namespace indic;

DirectionalSeries directional_series(const DaySeries& d, int n, int p) {
  const PricedDays priced(d, p);
  DirectionalSeries s{};
  for (int r = 0; r < kTradingDays; ++r) {
    s[kTrueRange][r] = s[kPlusMovement][r] = s[kMinusMovement][r] = kNoData;
    if (d.price[r] == 0) continue;
    const LookBack w1 = priced.look_back(r, p);
    if (w1.priced == 0) continue;
    const LookBack w2 = priced.look_back(w1.last - 1, p);
    if (w2.priced == 0) continue;
    int32_t plus = wrap_sub(w1.high, w2.high);
    int32_t minus = wrap_sub(w2.low, w1.low);
    if (plus < 0) plus = 0;
    if (minus < 0) minus = 0;
    if (minus >= plus) plus = 0;
    else minus = 0;
    const int32_t q = w2.first_price;  // the latest price before window 1
    const int32_t tr = std::max(
        {wrap_abs(wrap_sub(w1.high, w1.low)), wrap_abs(wrap_sub(w1.high, q)), wrap_abs(wrap_sub(w1.low, q))});
    s[kTrueRange][r] = to_value(int64_t{tr} * 100);
    s[kPlusMovement][r] = to_value(int64_t{plus} * 100);
    s[kMinusMovement][r] = to_value(int64_t{minus} * 100);
  }
  if (n > 1) {
    simple_average(std::span<int32_t>(s[kTrueRange]), n);
    simple_average(std::span<int32_t>(s[kPlusMovement]), n);
    simple_average(std::span<int32_t>(s[kMinusMovement]), n);
  }
  return s;
}

void directional_line(const DirectionalSeries& s, DirectionalLine line, DayRows out) {
  for (int r = kTradingDays - 1; r >= 0; --r) {
    out[r] = kNoData;
    const int32_t tr = s[kTrueRange][r];
    if (tr == kNoData || s[kPlusMovement][r] == kNoData || s[kMinusMovement][r] == kNoData || tr == 0)
      continue;
    // The movements x 100 times 10000 leave 32 bits from a true range of
    // $21.48 on; the indexes themselves lie in 0..10000 for real prices.
    const int64_t plus_di = int64_t{s[kPlusMovement][r]} * 10000 / tr;
    const int64_t minus_di = int64_t{s[kMinusMovement][r]} * 10000 / tr;
    switch (line) {
      case DirectionalLine::kPositive: out[r] = to_value(plus_di); break;
      case DirectionalLine::kNegative: out[r] = to_value(minus_di); break;
      case DirectionalLine::kMovement: {
        const int64_t sum = plus_di + minus_di;
        if (sum == 0) break;
        const int64_t dx = (plus_di - minus_di) * 10000 / sum;
        out[r] = to_value(dx < 0 ? -dx : dx);
        break;
      }
    }
  }
}

void evaluate_directional(EvalContext& ctx, const Column& column, int slot) {
  const auto line = static_cast<DirectionalLine>(ctx.variant);
  const int n = column.word(kWord3);
  const int p = column.word(kWord6);
  DirectionalWork& kept = ctx.kept.directional;
  if (!kept.valid || kept.n != n || kept.p != p) {
    kept.series = directional_series(ctx.days, n, p);
    kept.valid = true;
    kept.n = n;
    kept.p = p;
  }
  // The work slots show the series as the rest of the table sees them; the
  // kept copy is what later directional columns reuse, so a column that
  // writes the work slots in between (the oscillator) cannot spoil them.
  const int work = ctx.max_columns();
  const std::array<const std::array<int32_t, kTradingDays>*, 3> series = {
      &kept.series[kTrueRange], &kept.series[kPlusMovement], &kept.series[kMinusMovement]};
  for (int i = 0; i < 3; ++i) std::copy(series[i]->begin(), series[i]->end(), ctx.slot(work + i).begin());

  directional_line(kept.series, line, ctx.slot(slot).first<kTradingDays>());
}

}  // namespace zeb
