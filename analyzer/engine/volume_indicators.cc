/*
 * Turns one stock's daily closes, volumes and price ranges into rows of volume indicators. The
 * trend walks the days with one running total; the other three ask PricedDays for a window of
 * priced days at each row. Sums stay in 64 bits and pass through to_value when stored. The
 * evaluators at the end only supply the variant or periods and the output rows.
 */
#include "analyzer/engine/volume_indicators.h"

#include <array>

#include "analyzer/engine/indicator_math.h"

namespace zeb {

using namespace indic;

void volume_trend(const DaySeries& d, VolumeTrend kind, DayRows out) {
  out[0] = kNoData;
  int64_t total = 0;
  for (int j = 1; j < kTradingDays; ++j) {
    const int32_t p = d.price[j];
    const int prev = previous_day(d, j);
    // A skipped day leaves the total as it was, so the line resumes at its old level. The test
    // also keeps q above zero for the divisions below.
    if (prev < 0 || p <= 0 || d.price[prev] <= 0) {
      out[j] = kNoData;
      continue;
    }
    const int64_t q = d.price[prev];
    const int64_t v = d.volume[j];
    const int64_t v_prev = d.volume[prev];
    switch (kind) {
      case VolumeTrend::kOnBalance:
        // Up or down is a coin toss: a sign, not a branch.
        total += (int64_t{p > q} - int64_t{p < q}) * v;
        break;
      // With v 5000, q 2000 and p 2050 this adds 5000 x 50 x 100 / 2000 = 12500. The index cases
      // would add 50 x 10000 / 2000 = 250, which is 2.5 percent in hundredths.
      case VolumeTrend::kPriceVolume: total += v * (p - q) * 100 / q; break;
      case VolumeTrend::kNegativeIndex:
        if (v < v_prev) total += (p - q) * 10000 / q;
        break;
      case VolumeTrend::kPositiveIndex:
        if (v > v_prev) total += (p - q) * 10000 / q;
        break;
    }
    out[j] = to_value(total);
  }
}

void volume_accumulator(const DaySeries& d, int n, DayRows out) {
  const PricedDays priced(d, n);
  std::array<int64_t, kTradingDays> raw{};
  for (int r = 0; r < kTradingDays; ++r) {
    out[r] = kNoData;
    if (d.price[r] == 0) continue;
    const LookBack w = priced.look_back(r, n);
    if (w.priced == 0) continue;  // a period below 1 has no window
    out[r] = 0;                   // has a value: the running sum below fills it
    const int64_t mid = (int64_t{w.high} + w.low) / 2;
    // Close 2080, midpoint 2050 and a volume sum of 500 give 30 x 500 / 100 = 150.
    raw[r] = (d.price[r] - mid) * w.volume_sum / 100;
  }
  int64_t sum = 0;
  for (int r = 0; r < kTradingDays; ++r) {
    if (out[r] == kNoData) continue;
    sum += raw[r];
    out[r] = to_value(sum);
  }
}

void ease_of_movement(const DaySeries& d, int n, DayRows out) {
  const PricedDays priced(d, n);
  for (int r = 0; r < kTradingDays; ++r) {
    out[r] = kNoData;
    if (d.price[r] == 0) continue;
    const LookBack w1 = priced.look_back(r, n);
    if (w1.priced == 0) continue;
    // The second window looks back from just before the day where the first one stopped.
    const LookBack w2 = priced.look_back(w1.last - 1, n);
    if (w2.priced == 0 || w1.field_sum <= 0) continue;
    const int64_t move = (int64_t{w1.high} + w1.low) / 2 - (int64_t{w2.high} + w2.low) / 2;
    out[r] = to_value(move * (int64_t{w1.high} - w1.low) * 10000 / w1.field_sum);
  }
}

void wvad(const DaySeries& d, int n, int p, DayRows out) {
  const PricedDays priced(d, p);
  std::array<int32_t, kTradingDays> raw;  // in the value range: the moving sum adds them wide
  for (int r = 0; r < kTradingDays; ++r) {
    raw[r] = kNoData;
    if (d.price[r] == 0) continue;
    const LookBack w = priced.look_back(r, p);
    if (w.priced == 0 || w.high <= w.low) continue;
    // The close the window starts from: its oldest priced day, also when the
    // walk ran out at a day without a price.
    const int32_t g = w.oldest_price;
    raw[r] = to_value((int64_t{d.price[r]} - g) * w.volume_sum / (int64_t{w.high} - w.low));
  }
  if (n < 2) {
    for (int r = 0; r < kTradingDays; ++r) out[r] = raw[r];
    return;
  }
  int first = -1;
  for (int r = 0; r < kTradingDays && first < 0; ++r)
    if (raw[r] != kNoData) first = r;
  for (int r = kTradingDays - 1; r >= 0; --r) {
    out[r] = kNoData;
    if (raw[r] == kNoData || first < 0) continue;
    // Rows wait for n + p rows after the first raw value, but never more than 50: with first 10, n
    // 10 and p 5 output starts at row 25; with n 60 and p 20 it starts at row 60, where the sum
    // holds fewer than n values.
    if (!(r >= first + n + p || r >= first + 50)) continue;
    int64_t sum = 0;
    int taken = 0;
    for (int j = r; j >= 1 && taken < n; --j) {
      if (raw[j] == kNoData) continue;
      sum += raw[j];
      ++taken;
    }
    out[r] = to_value(sum);
  }
}

namespace {

DayRows rows_of(EvalContext& ctx, int slot) { return ctx.slot(slot).first<kTradingDays>(); }

}  // namespace

void evaluate_volume_trend(EvalContext& ctx, const Column&, int slot) {
  // The cast makes the order of the VolumeTrend enumerators part of the variant numbering.
  volume_trend(ctx.days, static_cast<VolumeTrend>(ctx.variant), rows_of(ctx, slot));
}

void evaluate_volume_accumulator(EvalContext& ctx, const Column& column, int slot) {
  volume_accumulator(ctx.days, column.word(kWord3), rows_of(ctx, slot));
}

void evaluate_ease_of_movement(EvalContext& ctx, const Column& column, int slot) {
  ease_of_movement(ctx.days, column.word(kWord3), rows_of(ctx, slot));
}

void evaluate_wvad(EvalContext& ctx, const Column& column, int slot) {
  wvad(ctx.days, column.word(kWord3), column.word(kWord6), rows_of(ctx, slot));
}

}  // namespace zeb
