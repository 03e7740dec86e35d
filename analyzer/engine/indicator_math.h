// Price look-backs shared by the stock indicators and the breadth functions:
// the walk back over the last m days with a price, and the day a change is
// measured against. Sums of volumes are wide (evaluate.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "analyzer/engine/evaluate.h"

namespace zeb::indic {

// A walk back from one day over the last m days with a price: the days met
// from `from` down to day index 0 until m priced days have been seen.
struct LookBack {
  int priced = 0;    // priced days seen (at most m)
  int32_t high = 0;  // highest and lowest price of them
  int32_t low = 0;
  int64_t volume_sum = 0;    // sum of their volumes
  int64_t field_sum = 0;     // sum of their whole volume fields
  int32_t first_price = 0;   // price of the newest priced day met
  int32_t oldest_price = 0;  // price of the oldest priced day met
  int last = -1;             // the last day examined (the m-th priced day, or 0), -1 when none
};

// Walks days from `from` down to 0 (never wrapping) until m priced days have
// been seen. m <= 0 or from < 0 examines nothing. The plain walk, for one
// look-back; PricedDays answers many of them over one year at once.
inline LookBack look_back(const DaySeries& d, int from, int m) {
  LookBack w;
  if (m <= 0 || from < 0) return w;
  for (int j = from; j >= 0; --j) {
    w.last = j;
    int32_t p = d.price[j];
    if (p == 0) continue;
    if (w.priced == 0) {
      w.high = w.low = w.first_price = p;
    } else {
      if (p > w.high) w.high = p;
      if (p < w.low) w.low = p;
    }
    w.oldest_price = p;
    w.volume_sum += d.volume[j];
    w.field_sum += d.field[j];
    if (++w.priced == m) break;
  }
  return w;
}

// The priced days of one year with running sums and a table of highs and
// lows, so that a look-back of any length costs the same few steps as the
// walk's: the look-back from `from` over m priced days covers the last
// min(m, priced days up to from) of them.
class PricedDays {
 public:
  // Look-backs of up to `longest` priced days (the table of highs and lows
  // is built as far as they need).
  PricedDays(const DaySeries& d, int longest) {
    volume_[0] = field_[0] = 0;
    for (int j = 0; j < kTradingDays; ++j) {
      before_[j] = count_;
      if (d.price[j] == 0) continue;
      day_[count_] = j;
      range_[0][count_] = {d.price[j], d.price[j]};
      volume_[count_ + 1] = volume_[count_] + d.volume[j];
      field_[count_ + 1] = field_[count_] + d.field[j];
      ++count_;
    }
    before_[kTradingDays] = count_;
    levels_ = static_cast<int>(
        std::bit_width(static_cast<unsigned>(std::clamp(std::min(longest, count_), 1, kTradingDays))));
    for (int l = 1; l < levels_; ++l)
      for (int i = 0; i + (1 << l) <= count_; ++i) {
        const Range& a = range_[l - 1][i];
        const Range& b = range_[l - 1][i + (1 << (l - 1))];
        range_[l][i] = {std::max(a.high, b.high), std::min(a.low, b.low)};
      }
  }

  LookBack look_back(int from, int m) const {
    LookBack w;
    if (m <= 0 || from < 0) return w;
    from = std::min(from, kTradingDays - 1);
    const int upto = before_[from + 1];  // priced days at or before `from`
    const int taken = std::min(m, upto);
    // The walk stops at the m-th priced day, or runs out at day 0.
    w.last = upto >= m ? day_[upto - m] : 0;
    w.priced = taken;
    if (taken == 0) return w;
    const int first = upto - taken, newest = upto - 1;
    const int l = std::min(static_cast<int>(std::bit_width(static_cast<unsigned>(taken))) - 1, levels_ - 1);
    // Two runs of 2^l cover the days; past the levels built, more of them.
    w.high = range_[l][first].high;
    w.low = range_[l][first].low;
    for (int i = first; i <= newest; i += 1 << l) {
      const Range& r = range_[l][std::min(i, newest - (1 << l) + 1)];
      w.high = std::max(w.high, r.high);
      w.low = std::min(w.low, r.low);
    }
    w.first_price = range_[0][newest].high;
    w.oldest_price = range_[0][first].high;
    w.volume_sum = volume_[upto] - volume_[first];
    w.field_sum = field_[upto] - field_[first];
    return w;
  }

 private:
  struct Range {
    int32_t high, low;
  };
  static constexpr int kLevels = 9;  // runs of 1 .. 256 priced days
  int count_ = 0;
  int levels_ = 1;                            // levels of range_ built
  std::array<int, kTradingDays + 1> before_;  // priced days before day j
  std::array<int, kTradingDays> day_;         // day of the i-th priced day
  std::array<std::array<Range, kTradingDays>, kLevels> range_;
  std::array<int64_t, kTradingDays + 1> volume_, field_;
};

// The day a change is measured against: day k - 1, or day k - 2 when day
// k - 1 has no price; -1 when there is none (never before day index 0).
inline int previous_day(const DaySeries& d, int k) {
  if (k < 1) return -1;
  if (d.price[k - 1] != 0) return k - 1;
  return k >= 2 ? k - 2 : -1;
}

}  // namespace zeb::indic
