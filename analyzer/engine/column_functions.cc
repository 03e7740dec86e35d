#include "analyzer/engine/column_functions.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "analyzer/engine/moving_average.h"

namespace zeb {
namespace {

using Rows = std::array<int32_t, kDays>;

// Rows 0..259 of a slot copied out, so that a column reading its own slot
// sees the values it started with.
Rows rows_of(const EvalContext& ctx, int s) {
  Rows r;
  for (int k = 0; k < kDays; ++k) r[k] = ctx.value(s, k);
  return r;
}

void put(EvalContext& ctx, int slot, const Rows& r) {
  auto rows = ctx.slot(slot);
  std::copy(r.begin(), r.end(), rows.begin());
}

void fill_nodata(EvalContext& ctx, int slot) {
  auto rows = ctx.slot(slot);
  std::fill(rows.begin(), rows.begin() + kDays, kNoData);
}

// A 1-based source column; out of range means column 1.
int source_1based(const EvalContext& ctx, int word) {
  return word < 1 || word > ctx.max_columns() ? 0 : word - 1;
}

// Division by a small divisor fixed for a whole column, by multiplication
// for dividends below 2^32: the high half of magic x dividend, with magic =
// floor((2^64 - 1) / d) + 1, is the exact quotient (Lemire, Kaser and Kurz,
// "Faster remainder by direct computation", 2019).
class SmallDivisor {
 public:
  // d >= 1.
  explicit SmallDivisor(uint32_t d) : d_(d), magic_(d > 1 ? UINT64_MAX / d + 1 : 0) {}
  uint64_t divide(uint64_t x) const {
    if (x >> 32) return x / d_;
    return divide_small(static_cast<uint32_t>(x));
  }
  uint64_t magic() const { return magic_; }
  uint32_t divisor() const { return d_; }
  uint64_t divide_small(uint32_t x) const {
    if (d_ <= 1) return x;
    const uint64_t low = (magic_ & 0xffffffffu) * x, high = (magic_ >> 32) * x;
    return (high + (low >> 32)) >> 32;
  }

 private:
  uint32_t d_;
  uint64_t magic_;
};

// The variance of standard deviation: the sum of (value - mean)^2 / d over
// the values, each term divided before adding. Squares below 2^32 (prices,
// and all but the largest volume swings) take the quick division; a window
// with a larger one is summed again with full division, kept from passing
// the top of the range.
uint64_t std_variance(const int32_t* values, int count, int64_t mean, const SmallDivisor& divisor) {
  uint64_t variance = 0, high_bits = 0;
  const uint64_t magic_low = divisor.magic() & 0xffffffffu, magic_high = divisor.magic() >> 32;
  for (int i = 0; i < count; ++i) {
    const int64_t d = values[i] - mean;
    const uint64_t magnitude = static_cast<uint64_t>(d < 0 ? -d : d);
    const uint64_t square = magnitude * magnitude;
    high_bits |= square >> 32;
    const uint64_t x = static_cast<uint32_t>(square);
    variance += divisor.divisor() == 1 ? x : (magic_high * x + ((magic_low * x) >> 32)) >> 32;
  }
  if (high_bits == 0) return variance;
  variance = 0;
  for (int i = 0; i < count; ++i) {
    const int64_t d = values[i] - mean;
    const uint64_t magnitude = static_cast<uint64_t>(d < 0 ? -d : d);
    const uint64_t term = divisor.divide(magnitude * magnitude);
    variance = term > UINT64_MAX - variance ? UINT64_MAX : variance + term;
  }
  return variance;
}

int magnitude_class(int32_t v) {
  if (v > 10000000) return 7;
  if (v > 1000000) return 6;
  if (v > 100000) return 5;
  if (v > 10000) return 4;
  if (v > 1000) return 3;
  if (v > 100) return 2;
  if (v > 10) return 1;
  return 0;
}

}  // namespace

int32_t bisect_sqrt(uint64_t variance) {
  uint64_t low = 0, high = variance;
  for (;;) {
    const uint64_t mid = low + (high - low) / 2;
    if (high - low < 3 || mid == 0) return to_value(static_cast<int64_t>(mid));
    // variance / mid >= mid, without the division: mid x mid <= variance
    // (a mid of 2^32 or more squares past any variance).
    if (mid <= 0xffffffffu && mid * mid <= variance)
      low = mid;
    else
      high = mid;
  }
}

void evaluate_column_math(EvalContext& ctx, const Column& column, int slot) {
  const int op_word = std::clamp(column.word(kWord5), 0, 7);
  const int op = op_word % 4;
  const bool with_constant = op_word >= 4;
  const int max = ctx.max_columns();
  const int a_col = column.word(kWord6), b_col = column.word(kWord7);
  const bool a_none = a_col < 1 || a_col > max;
  const bool b_none = !with_constant && (b_col < 1 || b_col > max);
  const int32_t constant = wrap_add(wrap_mul(column.word(kWord7), 100), column.word(kWord4));

  Rows a{}, b{};
  if (!a_none) a = rows_of(ctx, a_col - 1);
  if (with_constant)
    b.fill(constant);
  else if (!b_none)
    b = rows_of(ctx, b_col - 1);
  const int32_t max_a = a_none ? 0 : ctx.value(a_col - 1, kRowMaximum);
  const int32_t max_b = with_constant ? constant : b_none ? 0 : ctx.value(b_col - 1, kRowMaximum);

  int32_t factor = 100;
  if (op_word == 3 && max_a != 0 && max_b != 0) {
    const int64_t ma = std::llabs(max_a), mb = std::llabs(max_b);
    if (mb > ma) factor = 1000;
    if (mb > 10 * ma) factor = 10000;
  }
  int32_t div_a = 1, div_b = 1;
  if (op == 2 && (max_a > 45000 || max_b > 45000)) {
    static constexpr int32_t kDivB[8] = {1, 1, 1, 1, 10, 100, 1000, 10000};
    const int class_b = magnitude_class(max_b), class_a = magnitude_class(max_a);
    div_b = kDivB[class_b];
    int reduction = 0;
    if (class_a == 7 && class_b > 0) {
      div_a = 1000;
      reduction = 3;
    } else if (class_a == 6 && class_b > 1) {
      div_a = 100;
      reduction = 2;
    } else if (class_a == 5 && class_b > 2) {
      div_a = 10;
      reduction = 1;
    }
    if (class_a - reduction + class_b - 7 <= 0) div_b = 1;
  }

  Rows out;
  for (int k = 0; k < kDays; ++k) {
    const int32_t x = a[k], y = b[k];
    if (x == kNoData || y == kNoData) {
      out[k] = kNoData;
      continue;
    }
    switch (op) {
      case 0: out[k] = to_value(int64_t{x} + y); break;
      case 1: out[k] = to_value(int64_t{x} - y); break;
      case 2: out[k] = to_value(int64_t{y / div_b} * (x / div_a) / 100); break;
      default: out[k] = y == 0 ? kNoData : to_value(int64_t{factor} * x / y); break;
    }
  }
  put(ctx, slot, out);
}

void evaluate_column_change(EvalContext& ctx, const Column& column, int slot) {
  const auto change_kind = static_cast<ColumnChange>(ctx.variant);
  const int source = std::clamp(column.word(kWord5), 0, ctx.max_columns() - 1);
  const int change = std::clamp(column.word(kWord6), 0, 5);
  const bool absolute = std::clamp(column.word(kWord7), 0, 1) == 1;
  const Rows src = rows_of(ctx, source);
  int32_t avg = ctx.value(source, kRowAverage);
  if (avg == 0) avg = 10000;
  int32_t previous = 0;
  for (int32_t v : src)
    if (v != kNoData) {
      previous = v;
      break;
    }

  Rows out;
  for (int k = 0; k < kDays; ++k) {
    const int32_t v = src[k];
    if (v == kNoData) {
      out[k] = kNoData;
      continue;
    }
    int32_t r = 0;
    switch (change_kind) {
      case ColumnChange::kDifference: r = to_value(int64_t{v} - previous); break;
      case ColumnChange::kPercent:
        r = previous == 0 ? kNoData : to_value((int64_t{v} - previous) * 10000 / previous);
        break;
      case ColumnChange::kVersusAverage: r = to_value(int64_t{v} * 10000 / avg); break;
      case ColumnChange::kLogic: r = v > previous ? 1 : v < previous ? -1 : 0; break;
    }
    previous = v;
    if (r != kNoData) {
      switch (change) {
        case 0: r = std::max(r, 0); break;
        case 1: r = std::min(r, 0); break;
        case 2: break;
        case 3: r = r >= 0 ? 100 : 0; break;
        case 4: r = r <= 0 ? 100 : 0; break;
        default: r = r == 0 ? 0 : r > 0 ? 100 : -100; break;
      }
      if (absolute && r < 0) r = -r;  // to_value keeps -r in range
    }
    out[k] = r;
  }
  put(ctx, slot, out);
}

void evaluate_summation(EvalContext& ctx, const Column& column, int slot) {
  // The source is clamped to the table's own columns: a clamp to the tenth
  // column would sum a column other than the one chosen on wider tables.
  const int source = std::clamp(column.word(kWord5), 0, ctx.max_columns() - 1);
  const int period = std::clamp(column.word(kWord7), 0, kDays - 1);
  const Rows src = rows_of(ctx, source);
  Rows out;
  for (int k = 0; k < kDays; ++k) {
    if (src[k] == kNoData) {
      out[k] = kNoData;
      continue;
    }
    int64_t sum = src[k];
    int taken = 0;
    for (int j = k - 1; j >= 0 && taken < period; --j) {
      if (src[j] == kNoData) continue;
      sum += src[j];
      ++taken;
    }
    out[k] = to_value(sum);
  }
  put(ctx, slot, out);
}

void evaluate_std_deviation(EvalContext& ctx, const Column& column, int slot) {
  const int n = column.word(kWord3);
  if (n < 2) return fill_nodata(ctx, slot);
  const Rows src = rows_of(ctx, source_1based(ctx, column.word(kWord6)));
  // The valid rows from 1 up (row 0 is never read), oldest first, with
  // their running sums: row k's window is the last n of them up to k.
  std::array<int32_t, kDays> valid;
  std::array<int64_t, kDays + 1> sums;
  sums[0] = 0;
  int count = 0;
  const SmallDivisor divisor(static_cast<uint32_t>(n - 1));
  Rows out;
  for (int k = 0; k < kDays; ++k) {
    if (src[k] == kNoData) {
      out[k] = kNoData;
      continue;
    }
    if (k == 0) {  // row 0 alone: nothing to measure
      out[k] = kNoData;
      continue;
    }
    valid[count] = src[k];
    sums[count + 1] = sums[count] + src[k];
    ++count;
    const int taken = std::min(count, n);
    const int first = count - taken;
    const int64_t mean = (sums[count] - sums[first]) / taken;
    out[k] = bisect_sqrt(std_variance(valid.data() + first, taken, mean, divisor));
  }
  put(ctx, slot, out);
}

void evaluate_momentum(EvalContext& ctx, const Column& column, int slot) {
  const int n = column.word(kWord3);
  if (n < 2) return fill_nodata(ctx, slot);
  const bool rate = static_cast<MomentumLine>(ctx.variant) == MomentumLine::kRateOfChange;
  const Rows src = rows_of(ctx, source_1based(ctx, column.word(kWord6)));
  Rows out;
  for (int k = 0; k < kDays; ++k) {
    const int32_t v = src[k], ref = src[std::max(k - n, 0)];
    if (v == kNoData || ref == kNoData) {
      out[k] = kNoData;
    } else if (!rate) {
      out[k] = to_value(int64_t{v} - ref);
    } else if (ref == 0) {
      out[k] = kNoData;
    } else if (v > 9999) {
      out[k] = to_value(int64_t{v} * 100 / ref * 100);
    } else {
      out[k] = to_value(int64_t{v} * 10000 / ref);
    }
  }
  put(ctx, slot, out);
}

void evaluate_oscillator(EvalContext& ctx, const Column& column, int slot) {
  const int max = ctx.max_columns();
  const Rows src = rows_of(ctx, source_1based(ctx, column.word(kWord6)));
  auto first = ctx.slot(max + 2).first<kDays>();
  auto second = ctx.slot(max + 1).first<kDays>();
  std::copy(src.begin(), src.end(), first.begin());
  std::copy(src.begin(), src.end(), second.begin());
  if (column.word(kWord3) > 1) simple_average(first, column.word(kWord3));
  if (column.word(kWord7) > 1) simple_average(second, column.word(kWord7));
  Rows out;
  for (int k = 0; k < kDays; ++k)
    out[k] = first[k] == kNoData || second[k] == kNoData ? kNoData
                                                         : to_value(int64_t{first[k]} - second[k]);
  put(ctx, slot, out);
}

}  // namespace zeb
