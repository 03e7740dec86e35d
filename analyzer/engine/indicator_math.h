// Price look-backs shared by the stock indicators and the breadth functions:
// the walk back over the last m days with a price, and the day a change is
// measured against. Sums of volumes are wide (evaluate.h).
#pragma once

#include <cstdint>

#include "analyzer/engine/evaluate.h"

namespace zeb::indic {

// A walk back from one day over the last m days with a price: the days met
// from `from` down to day index 0 until m priced days have been seen.
struct LookBack {
  int priced = 0;          // priced days seen (at most m)
  int32_t high = 0;        // highest and lowest price of them
  int32_t low = 0;
  int64_t volume_sum = 0;  // sum of their volumes
  int64_t field_sum = 0;   // sum of their whole volume fields
  int32_t first_price = 0; // price of the newest priced day met
  int32_t oldest_price = 0; // price of the oldest priced day met
  int last = -1;           // the last day examined (the m-th priced day, or 0), -1 when none
};

// Walks days from `from` down to 0 (never wrapping) until m priced days have
// been seen. m <= 0 or from < 0 examines nothing.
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

// The day a change is measured against: day k - 1, or day k - 2 when day
// k - 1 has no price; -1 when there is none (never before day index 0).
inline int previous_day(const DaySeries& d, int k) {
  if (k < 1) return -1;
  if (d.price[k - 1] != 0) return k - 1;
  return k >= 2 ? k - 2 : -1;
}

}  // namespace zeb::indic
