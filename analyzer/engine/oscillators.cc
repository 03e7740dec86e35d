#include "analyzer/engine/oscillators.h"

#include <algorithm>
#include <array>

#include "analyzer/engine/indicator_math.h"

namespace zeb {

using namespace indic;

namespace {

// Price changes by day: day k against its previous priced day (within two
// days); no-data when either has no price. Row 0 has no change.
std::array<int32_t, kTradingDays> price_changes(const DaySeries& d) {
  std::array<int32_t, kTradingDays> change;
  change[0] = kNoData;
  for (int k = 1; k < kTradingDays; ++k) {
    const int prev = previous_day(d, k);
    const bool priced = d.price[k] != 0 && prev >= 0 && d.price[prev] != 0;
    change[k] = priced ? to_value(int64_t{d.price[k]} - d.price[prev]) : kNoData;
  }
  return change;
}

}  // namespace

void wilder_rsi(const DaySeries& d, int n, DayRows out) {
  // Running sums of the rises and of the sizes of the valid changes, oldest
  // first: the last n valid changes up to row r are the last n of them.
  const std::array<int32_t, kTradingDays> change = price_changes(d);
  std::array<int64_t, kTradingDays + 1> gains, sizes;
  gains[0] = sizes[0] = 0;
  int count = 0;
  out[0] = kNoData;
  for (int r = 1; r < kTradingDays; ++r) {
    out[r] = kNoData;
    const int32_t c = change[r];
    if (c == kNoData) continue;
    gains[count + 1] = gains[count] + (c > 0 ? c : 0);
    sizes[count + 1] = sizes[count] + (c < 0 ? -int64_t{c} : c);
    ++count;
    if (n < 1 || r < n || count < n) continue;
    const int64_t total = sizes[count] - sizes[count - n];
    if (total != 0) out[r] = to_value((gains[count] - gains[count - n]) * 10000 / total);
  }
}

void wilder_rsi_walk(const DaySeries& d, int n, DayRows out) {
  const std::array<int32_t, kTradingDays> change = price_changes(d);
  out[0] = kNoData;
  for (int r = kTradingDays - 1; r >= 1; --r) {
    out[r] = kNoData;
    if (r < n || change[r] == kNoData) continue;
    int64_t gains = 0, total = 0;
    int taken = 0;
    for (int j = r; j >= 1 && taken < n; --j) {
      if (change[j] == kNoData) continue;
      if (change[j] > 0) gains += change[j];
      total += change[j] < 0 ? -int64_t{change[j]} : change[j];
      ++taken;
    }
    if (taken < n || total == 0) continue;
    out[r] = to_value(gains * 10000 / total);
  }
}

namespace {

// Averages of the last n valid rows of `rows` from r down to 1 (row 0 is
// never read), taking absolute values when asked; no-data when none is
// found. By running sums over the valid rows, oldest first.
class BackAverages {
 public:
  BackAverages(const std::array<int32_t, kTradingDays>& rows, bool absolute) {
    sums_[0] = 0;
    valid_to_[0] = 0;
    int count = 0;
    for (int j = 1; j < kTradingDays; ++j) {
      if (rows[j] != kNoData) {
        sums_[count + 1] = sums_[count] + (absolute && rows[j] < 0 ? -int64_t{rows[j]} : rows[j]);
        ++count;
      }
      valid_to_[j] = count;
    }
  }
  int32_t at(int r, int n) const {
    const int count = valid_to_[r], taken = std::min(count, n);
    return taken <= 0 ? kNoData : to_value((sums_[count] - sums_[count - taken]) / taken);
  }

 private:
  std::array<int64_t, kTradingDays + 1> sums_;
  std::array<int, kTradingDays> valid_to_;  // valid rows among 1..j
};

}  // namespace

void commodity_channel_index(const DaySeries& d, int n, int p, DayRows out) {
  const PricedDays priced(d, p);
  std::array<int32_t, kTradingDays> typical;
  for (int r = 0; r < kTradingDays; ++r) {
    typical[r] = kNoData;
    if (d.price[r] == 0) continue;
    const LookBack w = priced.look_back(r, p);
    if (w.priced == 0) continue;  // a period below 1 has no window
    typical[r] = to_value((int64_t{d.price[r]} + w.high + w.low) * 10 / 3);
  }
  if (n < 2) {
    for (int r = 0; r < kTradingDays; ++r) out[r] = typical[r];
    return;
  }
  std::array<int32_t, kTradingDays> deviation;
  const BackAverages typical_averages(typical, false);
  for (int r = kTradingDays - 1; r >= 0; --r) {
    const int32_t avg = typical[r] == kNoData ? kNoData : typical_averages.at(r, n);
    deviation[r] = avg == kNoData ? kNoData : to_value(int64_t{typical[r]} - avg);
  }
  const BackAverages deviation_averages(deviation, true);
  for (int r = kTradingDays - 1; r >= 0; --r) {
    out[r] = kNoData;
    if (deviation[r] == kNoData || !(r >= p + n || r >= 50)) continue;
    const int32_t mean_dev = deviation_averages.at(r, n);
    if (mean_dev == kNoData || mean_dev <= 0) continue;
    const int64_t scale = int64_t{mean_dev} * 15 / 10;
    if (scale <= 0) continue;
    out[r] = to_value(int64_t{deviation[r]} * 10000 / scale);
  }
}

void lane_stochastic(const DaySeries& d, int n, DayRows out) {
  // The priced days oldest first; the window of row r is the last n of
  // them up to r. In blocks of n of them, a window covers the end of one
  // block and the start of the next: its highest and lowest price come
  // from the block's running extremes from the start and from the end
  // (van Herk, Gil and Werman), without a branch on the prices.
  for (int r = 0; r < kTradingDays; ++r) out[r] = kNoData;
  if (n < 1) return;
  std::array<int32_t, kTradingDays> price;
  std::array<int16_t, kTradingDays> day;
  int count = 0;
  for (int r = 0; r < kTradingDays; ++r)
    if (d.price[r] != 0) {
      price[count] = d.price[r];
      day[count++] = static_cast<int16_t>(r);
    }
  if (count < n) return;
  std::array<int32_t, kTradingDays> high_from_start, low_from_start, high_to_end, low_to_end;
  for (int i = 0, at = 0; i < count; ++i, at = at + 1 == n ? 0 : at + 1) {
    high_from_start[i] = at == 0 ? price[i] : std::max(high_from_start[i - 1], price[i]);
    low_from_start[i] = at == 0 ? price[i] : std::min(low_from_start[i - 1], price[i]);
  }
  for (int i = count - 1, at = (count - 1) % n; i >= 0; --i, at = at == 0 ? n - 1 : at - 1) {
    const bool block_end = i == count - 1 || at == n - 1;
    high_to_end[i] = block_end ? price[i] : std::max(high_to_end[i + 1], price[i]);
    low_to_end[i] = block_end ? price[i] : std::min(low_to_end[i + 1], price[i]);
  }
  for (int i = n - 1; i < count; ++i) {
    const int32_t high = std::max(high_to_end[i - n + 1], high_from_start[i]);
    const int32_t low = std::min(low_to_end[i - n + 1], low_from_start[i]);
    if (high <= low) continue;
    // (p - low) x 10000 / (high - low) lies in 0..10000 and both are exact
    // in a double, whose quotient is then within far less than the 1 /
    // (high - low) that separates a fraction from the next whole number.
    out[day[i]] = static_cast<int32_t>(static_cast<double>((int64_t{price[i]} - low) * 10000) /
                                       static_cast<double>(int64_t{high} - low));
  }
}

namespace {

DayRows rows_of(EvalContext& ctx, int slot) { return ctx.slot(slot).first<kTradingDays>(); }

}  // namespace

void evaluate_rsi(EvalContext& ctx, const Column& column, int slot) {
  wilder_rsi(ctx.days, column.word(kWord3), rows_of(ctx, slot));
}

void evaluate_cci(EvalContext& ctx, const Column& column, int slot) {
  commodity_channel_index(ctx.days, column.word(kWord3), column.word(kWord6), rows_of(ctx, slot));
}

void evaluate_stochastic(EvalContext& ctx, const Column& column, int slot) {
  lane_stochastic(ctx.days, column.word(kWord3), rows_of(ctx, slot));
}

}  // namespace zeb
