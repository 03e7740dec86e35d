#include "analyzer/engine/moving_average.h"

#include <algorithm>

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

void weighted_average(std::span<int32_t> rows, int n) {
  if (n < 2) return;
  const int last = static_cast<int>(rows.size()) - 1;
  for (int k = last; k >= 0; --k) {
    if (rows[k] == kNoData) continue;
    if (k < n - 1 && k < 50) {
      rows[k] = kNoData;
      continue;
    }
    int64_t sum = 0, weights = 0;
    int w = n;
    for (int j = k; j >= 1 && w > 0; --j) {
      if (rows[j] == kNoData) continue;
      sum += int64_t{rows[j]} * w;
      weights += w;
      --w;
    }
    rows[k] = weights == 0 ? kNoData : to_value(sum / weights);
  }
}

void exponential_average(std::span<int32_t> rows, int n) {
  if (n < 2) return;
  const int size = static_cast<int>(rows.size());
  for (int k = 0; k < size; ++k) {
    if (rows[k] == kNoData) continue;
    int32_t p = kNoData;
    if (k >= 1 && rows[k - 1] != kNoData)
      p = rows[k - 1];
    else if (k >= 2 && rows[k - 2] != kNoData)
      p = rows[k - 2];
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
