#include "analyzer/engine/column_functions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// and all but the largest volume swings) take the quick division, four
// values at a time where the processor has the lanes and no difference can
// pass 32 bits (`narrow`: the values span less than 2^31); a window with a
// larger square is summed again with full division, kept from passing the
// top of the range.
uint64_t std_variance(const int32_t* values, int count, int64_t mean, const SmallDivisor& divisor,
                      bool narrow) {
  uint64_t variance = 0, high_bits = 0;
  const uint32_t magic_low = static_cast<uint32_t>(divisor.magic()),
                 magic_high = static_cast<uint32_t>(divisor.magic() >> 32);
  const bool by_one = divisor.divisor() == 1;
  int i = 0;
#if defined(__SSE2__)
  if (narrow) {
    const __m128i centre = _mm_set1_epi32(static_cast<int32_t>(mean));
    const __m128i low = _mm_set1_epi32(static_cast<int32_t>(magic_low)),
                  high = _mm_set1_epi32(static_cast<int32_t>(magic_high));
    __m128i lanes = _mm_setzero_si128(), seen = _mm_setzero_si128();
    for (; i + 4 <= count; i += 4) {
      const __m128i d = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + i)), centre);
      const __m128i sign = _mm_srai_epi32(d, 31);
      const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(d, sign), sign);
      seen = _mm_or_si128(seen, magnitude);
      const __m128i odd = _mm_srli_epi64(magnitude, 32);
      __m128i even_q = _mm_mul_epu32(magnitude, magnitude), odd_q = _mm_mul_epu32(odd, odd);
      if (!by_one) {
        even_q = _mm_srli_epi64(_mm_add_epi64(_mm_mul_epu32(even_q, high),
                                              _mm_srli_epi64(_mm_mul_epu32(even_q, low), 32)),
                                32);
        odd_q = _mm_srli_epi64(
            _mm_add_epi64(_mm_mul_epu32(odd_q, high), _mm_srli_epi64(_mm_mul_epu32(odd_q, low), 32)),
            32);
      }
      lanes = _mm_add_epi64(lanes, _mm_add_epi64(even_q, odd_q));
    }
    alignas(16) uint64_t sum[2];
    alignas(16) uint32_t magnitudes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sum), lanes);
    _mm_store_si128(reinterpret_cast<__m128i*>(magnitudes), seen);
    variance = sum[0] + sum[1];
    high_bits = (magnitudes[0] | magnitudes[1] | magnitudes[2] | magnitudes[3]) >> 16;
  }
#endif
  (void)narrow;
  for (; i < count; ++i) {
    const int64_t d = values[i] - mean;
    const uint64_t magnitude = static_cast<uint64_t>(d < 0 ? -d : d);
    high_bits |= magnitude >> 16;  // the square reaches 2^32
    const uint64_t x = static_cast<uint32_t>(magnitude * magnitude);
    variance += by_one ? x : (magic_high * x + ((magic_low * x) >> 32)) >> 32;
  }
  if (high_bits == 0) return variance;
  variance = 0;
  for (i = 0; i < count; ++i) {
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
  // The bisection narrows [low, high] towards the root and stops on an
  // interval narrower than three, which may end one above the floor of the
  // root. The same halvings are taken here against the exact floor of the
  // root (a double's root is within one of it, and is corrected): while low
  // is 0 every halving above the root only halves high, so those are taken
  // at once by a shift; the rest without the unpredictable branch.
  if (variance < 2) return 0;
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(variance)));
  if (root > 0xffffffffu) root = 0xffffffffu;
  while (root * root > variance) --root;
  while (root < 0xffffffffu && (root + 1) * (root + 1) <= variance) ++root;
  // The first shift k whose next halving, variance >> (k + 1), is not
  // above the root; it is never below the difference of their widths.
  int shift = std::max(0, static_cast<int>(std::bit_width(variance)) - static_cast<int>(std::bit_width(root)) - 1);
  while ((variance >> (shift + 1)) > root) ++shift;
  uint64_t low = 0, high = variance >> shift;
  for (;;) {
    const uint64_t mid = low + (high - low) / 2;
    if (high - low < 3) return to_value(static_cast<int64_t>(mid));
    // mid <= root is mid x mid <= variance.
    const bool below = mid <= root;
    low = below ? mid : low;
    high = below ? high : mid;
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
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (int k = 1; k < kDays; ++k)
    if (src[k] != kNoData) {
      lowest = std::min(lowest, src[k]);
      highest = std::max(highest, src[k]);
    }
  const bool narrow = int64_t{highest} - lowest < (int64_t{1} << 31);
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
    out[k] = bisect_sqrt(std_variance(valid.data() + first, taken, mean, divisor, narrow));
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
