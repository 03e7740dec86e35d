#include "analyzer/engine/moving_average.h"

#include <algorithm>
#include <array>

#include "analyzer/engine/evaluate.h"

namespace zeb {

void simple_average(std::span<int32_t> rows, int n) {
  if (n < 2) return;
  const int last = static_cast<int>(rows.size()) - 1;
  int64_t sum = 0;
  int count = 0;
  int w = last;
  for (int k = last; k >= 0; --k) {
    if (rows[k] == kNoData) continue;
    sum += rows[k];
    if (count < n) ++count;
    if (count < n) continue;
    while (w > 0 && rows[w] == kNoData) --w;
    int32_t leaving = rows[w];
    rows[w] = static_cast<int32_t>(sum / n);
    --w;
    sum -= leaving;
  }
  // The oldest rows, whose windows are incomplete: the average of what is
  // left, above day index 49; no data below.
  int left = count < n ? count : n - 1;
  for (; w >= 0; --w) {
    if (w > 49 && rows[w] != kNoData && left > 0) {
      int32_t v = rows[w];
      rows[w] = static_cast<int32_t>(sum / left);
      sum -= v;
      --left;
    } else {
      rows[w] = kNoData;
    }
  }
}

// Row k is the average of the last n valid rows from k down to 1 (row 0 is
// never read), weighted n, n - 1, ... from the newest. Every row reads only
// rows at or below it, all still unsmoothed, so the sums run upwards over
// the valid rows: with S the weighted and W the plain sum of the window
// ending at the previous valid row, the window ending at v has the weighted
// sum S - W + n x v.
void weighted_average(std::span<int32_t> rows, int n) {
  if (n < 2) return;
  const int size = std::min(static_cast<int>(rows.size()), kTradingDays);
  std::array<int32_t, kTradingDays> valid;  // the valid rows from 1 up, oldest first
  int count = 0;
  int64_t weighted = 0, plain = 0;  // of the window ending at valid[count - 1]
  for (int k = 1; k < size; ++k) {
    const int32_t v = rows[k];
    if (v == kNoData) continue;
    weighted += int64_t{n} * v - plain;
    plain += v;
    valid[count++] = v;
    if (count > n) plain -= valid[count - 1 - n];
    const int64_t taken = std::min(count, n);
    if (k < n - 1 && k < 50) {
      rows[k] = kNoData;
      continue;
    }
    // Weights n down to n - taken + 1.
    const int64_t weights = taken * (2 * int64_t{n} - taken + 1) / 2;
    rows[k] = to_value(weighted / weights);
  }
  if (size > 0 && rows[0] != kNoData) rows[0] = kNoData;  // no row below it: weight 0
}

void exponential_average(std::span<int32_t> rows, int n) {
  if (n < 2) return;
  const int size = static_cast<int>(rows.size());
  for (int k = 0; k < size; ++k) {
    if (rows[k] == kNoData) continue;
    int32_t p = kNoData;
    if (k >= 1 && rows[k - 1] != kNoData) p = rows[k - 1];
    else if (k >= 2 && rows[k - 2] != kNoData) p = rows[k - 2];
    if (p == kNoData) continue;  // the series restarts
    rows[k] = to_value(p + 2 * (int64_t{rows[k]} - p) / (n + 1));
  }
  int cut = std::min(std::min(n - 1, 50), size);
  for (int k = 0; k < cut; ++k) rows[k] = kNoData;
}

void moving_average(std::span<int32_t> rows, int kind, int n) {
  if (n < 2) return;
  switch (kind) {
    case 0: simple_average(rows, n); break;
    case 1: weighted_average(rows, n); break;
    case 2: exponential_average(rows, n); break;
    default: break;
  }
}

}  // namespace zeb
