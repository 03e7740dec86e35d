#include "analyzer/engine/column_functions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analyzer/engine/lanes.h"
#include "analyzer/engine/moving_average.h"

namespace zeb {
namespace {

using Rows = std::array<int32_t, kTradingDays>;

// Rows 0..259 of a slot copied out, so that a column reading its own slot
// sees the values it started with.
Rows rows_of(const EvalContext& ctx, int s) {
  Rows r;
  for (int k = 0; k < kTradingDays; ++k) r[k] = ctx.value(s, k);
  return r;
}

void put(EvalContext& ctx, int slot, const Rows& r) {
  auto rows = ctx.slot(slot);
  std::copy(r.begin(), r.end(), rows.begin());
}

void fill_nodata(EvalContext& ctx, int slot) {
  auto rows = ctx.slot(slot);
  std::fill(rows.begin(), rows.begin() + kTradingDays, kNoData);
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
        even_q = _mm_srli_epi64(
            _mm_add_epi64(_mm_mul_epu32(even_q, high), _mm_srli_epi64(_mm_mul_epu32(even_q, low), 32)), 32);
        odd_q = _mm_srli_epi64(
            _mm_add_epi64(_mm_mul_epu32(odd_q, high), _mm_srli_epi64(_mm_mul_epu32(odd_q, low), 32)), 32);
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

namespace {

// The bisection narrows [low, high] towards the root r (the exact floor)
// and stops on an interval narrower than three, which ends one above r
// when it is [r, r + 2]. The same halvings are taken here: while low is 0
// every halving above r only halves high, so those are taken at once by a
// shift; the rest as offsets from low (the halvings below), without
// branches, as many as the width can take. `Root` is where they start.
struct Root {
  uint64_t root = 0;   // r, or the result when width is 1
  uint64_t width = 1;  // of the interval still to halve
  uint64_t at = 0;     // r's offset in it
};

Root start_root(uint64_t variance) {
  if (variance < 2) return {};
  uint64_t root = static_cast<uint64_t>(std::sqrt(static_cast<double>(variance)));
  if (variance < (uint64_t{1} << 52)) {
    // A double holds the variance and its correctly rounded root is r or r + 1.
    root -= root * root > variance;
  } else {
    if (root > 0xffffffffu) root = 0xffffffffu;
    while (root * root > variance) --root;
    while (root < 0xffffffffu && (root + 1) * (root + 1) <= variance) ++root;
  }
  // The first shift k whose next halving, variance >> (k + 1), is not above
  // the root: the difference of their widths less one, or one more.
  int shift =
      std::max(0, static_cast<int>(std::bit_width(variance)) - static_cast<int>(std::bit_width(root)) - 1);
  shift += (variance >> (shift + 1)) > root;
  const uint64_t high = variance >> shift;
  if (high < 3) return {high / 2, 1, 0};
  // [high / 2, high) by its width and the root's offset in it.
  return {root, high - high / 2, root - high / 2};
}

#if defined(__GNUC__)
// Eight rows' roots side by side (GCC's vectors: the processor's lanes).
using Lanes = int32_t __attribute__((vector_size(32)));
#endif

// One halving of the interval; masks, not branches: which way a halving
// goes is a coin toss. T is an integer or a vector of them, whose
// comparisons are masks already.
template <typename T>
void halve(T& width, T& at) {
  const T half = width >> 1;
  T narrowing, up;
  if constexpr (std::is_integral_v<T>) {
    narrowing = 0 - T{width > 2};
    up = 0 - T{at >= half};
  } else {
    narrowing = width > 2;
    up = at >= half;
  }
  at -= half & up & narrowing;
  // The upper part is half wide, one more for an odd width.
  width -= (width - half - (width & 1 & up)) & narrowing;
}

int32_t finish_root(uint64_t root, uint64_t width, uint64_t at) {
  return to_value(static_cast<int64_t>(root + (width == 2 && at == 0)));
}

}  // namespace

int32_t bisect_sqrt(uint64_t variance) {
  Root r = start_root(variance);
  for (int steps = static_cast<int>(std::bit_width(r.width)); steps > 0; --steps) halve(r.width, r.at);
  return finish_root(r.root, r.width, r.at);
}

namespace {

// start_root for a variance below 2^52, without branches, so that eight of
// them go side by side: a double holds it exactly, and the bit widths of
// it and its root are their doubles' exponents.
inline void start_narrow_root(uint64_t variance, int32_t& root, int32_t& width, int32_t& at) {
  const double v = std::bit_cast<double>(variance | 0x4330000000000000u) - 0x1p52;
  uint32_t r = static_cast<uint32_t>(static_cast<int32_t>(__builtin_sqrt(v)));
  r -= uint64_t{r} * r > variance;
  const int64_t variance_width = static_cast<int64_t>(std::bit_cast<uint64_t>(v) >> 52) - 1022;
  const int64_t root_width =
      static_cast<int64_t>(std::bit_cast<uint64_t>(static_cast<double>(static_cast<int32_t>(r))) >> 52) -
      1022;
  int64_t shift = std::max<int64_t>(0, variance_width - root_width - 1);
  shift += (variance >> (shift + 1)) > r;
  const uint64_t high = variance >> shift;
  const bool small = high < 3 || variance < 2;
  const uint32_t half = static_cast<uint32_t>(high / 2);
  root = static_cast<int32_t>(variance < 2 ? 0 : small ? half : r);
  width = small ? 1 : static_cast<int32_t>(high - half);
  at = small ? 0 : static_cast<int32_t>(r - half);
}

}  // namespace

ZEB_LANE_CLONES void bisect_sqrt_rows(const uint64_t* variances, int count, int32_t* out) {
  int i = 0;
#if defined(__GNUC__)
  // Below 2^52 the widths and offsets fit 31 bits; as many halvings as the
  // widest of the eight takes.
  constexpr int kLanes = 8;
  for (; i + kLanes <= count; i += kLanes) {
    uint64_t largest = 0;
    for (int l = 0; l < kLanes; ++l) largest |= variances[i + l];
    if (largest >= (uint64_t{1} << 52)) break;
    alignas(32) int32_t roots[kLanes], widths[kLanes], ats[kLanes];
    for (int l = 0; l < kLanes; ++l) start_narrow_root(variances[i + l], roots[l], widths[l], ats[l]);
    Lanes width, at;
    std::memcpy(&width, widths, sizeof width);
    std::memcpy(&at, ats, sizeof at);
    uint32_t widest = 0;
    for (int l = 0; l < kLanes; ++l) widest |= static_cast<uint32_t>(widths[l]);
    for (int steps = std::bit_width(widest); steps > 0; --steps) halve(width, at);
    for (int l = 0; l < kLanes; ++l) out[i + l] = roots[l] + (width[l] == 2 && at[l] == 0);
  }
#endif
  for (; i < count; ++i) out[i] = bisect_sqrt(variances[i]);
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
  if (with_constant) b.fill(constant);
  else if (!b_none) b = rows_of(ctx, b_col - 1);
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
  for (int k = 0; k < kTradingDays; ++k) {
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
  for (int k = 0; k < kTradingDays; ++k) {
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
  const int period = std::clamp(column.word(kWord7), 0, kTradingDays - 1);
  const Rows src = rows_of(ctx, source);
  Rows out;
  for (int k = 0; k < kTradingDays; ++k) {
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

namespace {

// Exact division by a divisor d fixed for a whole column, of dividends that
// d divides: the odd part's inverse modulo 2^64 after the shift of the even
// part.
class ExactDivisor {
 public:
  explicit ExactDivisor(uint64_t d) : shift_(std::countr_zero(d)) {
    const uint64_t odd = d >> shift_;
    inverse_ = odd;  // correct to 3 bits; each step doubles them
    for (int i = 0; i < 5; ++i) inverse_ *= 2 - odd * inverse_;
  }
  uint64_t divide(uint64_t x) const { return (x >> shift_) * inverse_; }

 private:
  int shift_;
  uint64_t inverse_;
};

// The counts by residue of a window's values, after a value of residue
// `enter` came in and one of residue `leave` (or none: -1) went out, and
// the sum of count[j] x squares[j] over them. Length: a multiple of 8;
// counts and squares hold as many. Eight counts at a time where the
// processor has the lanes, each read where it was stored whole (a load
// wider than the store before it would wait for it).
int64_t update_remainders(int16_t* counts, int enter, int leave, const int16_t* squares, int length) {
#if defined(__SSE2__)
  __m128i sum = _mm_setzero_si128();
  const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  for (int j = 0; j < length; j += 8) {
    const __m128i at = _mm_add_epi16(lane, _mm_set1_epi16(static_cast<int16_t>(j)));
    __m128i n = _mm_load_si128(reinterpret_cast<const __m128i*>(counts + j));
    // A lane equal to the residue gets -1 from the comparison.
    n = _mm_sub_epi16(n, _mm_cmpeq_epi16(at, _mm_set1_epi16(static_cast<int16_t>(enter))));
    n = _mm_add_epi16(n, _mm_cmpeq_epi16(at, _mm_set1_epi16(static_cast<int16_t>(leave))));
    _mm_store_si128(reinterpret_cast<__m128i*>(counts + j), n);
    sum =
        _mm_add_epi32(sum, _mm_madd_epi16(n, _mm_loadu_si128(reinterpret_cast<const __m128i*>(squares + j))));
  }
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4e));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xb1));
  return _mm_cvtsi128_si32(sum);
#else
  ++counts[enter];
  if (leave >= 0) --counts[leave];
  int64_t sum = 0;
  for (int j = 0; j < length; ++j) sum += int32_t{counts[j]} * squares[j];
  return sum;
#endif
}

// Divisors up to this take the one-pass way (its table of residues is d
// long); the values must span less than 2^26 so that the window's sums of
// squares stay below 2^63.
constexpr int kLargestQuickDivisor = 64;
constexpr int64_t kQuickSpan = int64_t{1} << 26;

}  // namespace

void standard_deviation(std::span<const int32_t, kTradingDays> src, int n,
                        std::span<int32_t, kTradingDays> out) {
  // The valid rows from 1 up (row 0 is never read), oldest first: row k's
  // window is the last n of them up to k.
  std::array<int32_t, kTradingDays> valid;
  std::array<int16_t, kTradingDays> row_of;
  int count = 0;
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (int k = 0; k < kTradingDays; ++k) out[k] = kNoData;
  for (int k = 1; k < kTradingDays; ++k)
    if (src[k] != kNoData) {
      valid[count] = src[k];
      row_of[count++] = static_cast<int16_t>(k);
      lowest = std::min(lowest, src[k]);
      highest = std::max(highest, src[k]);
    }
  if (count == 0 || n < 2) return;
  const uint32_t d = static_cast<uint32_t>(n - 1);
  const SmallDivisor divisor(d);
  if (d > kLargestQuickDivisor || int64_t{highest} - lowest >= kQuickSpan) {
    // Each window's squares summed again.
    std::array<int64_t, kTradingDays + 1> sums;
    sums[0] = 0;
    const bool narrow = int64_t{highest} - lowest < (int64_t{1} << 31);
    for (int i = 0; i < count; ++i) {
      sums[i + 1] = sums[i] + valid[i];
      const int taken = std::min(i + 1, n), first = i + 1 - taken;
      const int64_t mean = (sums[i + 1] - sums[first]) / taken;
      out[row_of[i]] = bisect_sqrt(std_variance(valid.data() + first, taken, mean, divisor, narrow));
    }
    return;
  }
  // One pass. With the values taken from the lowest (c = value - lowest,
  // below 2^26) and the mean likewise (u, never below 0: a truncated mean
  // is not below the lowest value), each term of the variance is
  // floor((c - u)^2 / d) = ((c - u)^2 - ((c - u)^2 mod d)) / d. The window's
  // sums of c and c^2 give the sum of (c - u)^2; the sum of the remainders
  // depends only on how many of the window's values have each residue
  // modulo d, and on u's: (c - u)^2 mod d = g((c mod d - u mod d) mod d)
  // with g(x) = x^2 mod d, read from a table of g(t mod d) by t < 2d.
  alignas(16) std::array<int16_t, kLargestQuickDivisor + 8> counts{};  // window's values by c mod d
  alignas(16) std::array<int16_t, 2 * kLargestQuickDivisor + 8> squares{};
  // (r + 1)^2 = r^2 + 2r + 1: each square from the last, without dividing.
  for (uint32_t t = 0, residue = 0, square = 0; t < 2 * d; ++t) {
    squares[t] = static_cast<int16_t>(square);
    square += 2 * residue + 1;
    while (square >= d) square -= d;
    residue = residue + 1 == d ? 0 : residue + 1;
    if (residue == 0) square = 0;
  }
  const int length = static_cast<int>(d + 7) / 8 * 8;
  std::array<uint32_t, kTradingDays> c, residue;
  for (int i = 0; i < count; ++i) {
    c[i] = static_cast<uint32_t>(int64_t{valid[i]} - lowest);
    residue[i] = c[i] - static_cast<uint32_t>(divisor.divide_small(c[i])) * d;
  }
  const ExactDivisor exact(d);
  std::array<double, kTradingDays + 1> reciprocal;
  for (int t = 1; t <= std::min(n, kTradingDays); ++t) reciprocal[t] = 1.0 / t;
  std::array<uint64_t, kTradingDays> variances;
  uint64_t sum = 0, sum_of_squares = 0;
  for (int i = 0; i < count; ++i) {
    sum += c[i];
    sum_of_squares += uint64_t{c[i]} * c[i];
    int leave = -1;
    if (i >= n) {
      const int gone = i - n;
      sum -= c[gone];
      sum_of_squares -= uint64_t{c[gone]} * c[gone];
      leave = static_cast<int>(residue[gone]);
    }
    const int taken = std::min(i + 1, n);
    // The mean truncated towards zero, from the lowest: the floor of
    // sum / taken, or its ceiling for a negative mean; by a double's
    // quotient (within one), corrected.
    const bool negative = static_cast<int64_t>(sum) + int64_t{taken} * lowest < 0;
    const uint64_t dividend = sum + (negative ? taken - 1 : 0);
    uint64_t u = static_cast<uint64_t>(static_cast<double>(dividend) * reciprocal[taken]);
    u -= u * taken > dividend;
    u += (u + 1) * taken <= dividend;
    // (c - u)^2 summed: below 2^61, exact in the wrapping arithmetic.
    const uint64_t squared = sum_of_squares - 2 * u * sum + uint64_t(taken) * u * u;
    uint64_t variance = squared;
    if (d > 1) {
      const uint32_t u_residue = static_cast<uint32_t>(u) -
                                 static_cast<uint32_t>(divisor.divide_small(static_cast<uint32_t>(u))) * d;
      const int64_t remainders = update_remainders(counts.data(), static_cast<int>(residue[i]), leave,
                                                   squares.data() + (d - u_residue), length);
      variance = exact.divide(squared - static_cast<uint64_t>(remainders));
    }
    variances[i] = variance;
  }
  std::array<int32_t, kTradingDays> roots;
  bisect_sqrt_rows(variances.data(), count, roots.data());
  for (int i = 0; i < count; ++i) out[row_of[i]] = roots[i];
}

void evaluate_std_deviation(EvalContext& ctx, const Column& column, int slot) {
  const int n = column.word(kWord3);
  if (n < 2) return fill_nodata(ctx, slot);
  const Rows src = rows_of(ctx, source_1based(ctx, column.word(kWord6)));
  Rows out;
  standard_deviation(src, n, out);
  put(ctx, slot, out);
}

void evaluate_momentum(EvalContext& ctx, const Column& column, int slot) {
  const int n = column.word(kWord3);
  if (n < 2) return fill_nodata(ctx, slot);
  const bool rate = static_cast<MomentumLine>(ctx.variant) == MomentumLine::kRateOfChange;
  const Rows src = rows_of(ctx, source_1based(ctx, column.word(kWord6)));
  Rows out;
  for (int k = 0; k < kTradingDays; ++k) {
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
  auto first = ctx.slot(max + 2).first<kTradingDays>();
  auto second = ctx.slot(max + 1).first<kTradingDays>();
  std::copy(src.begin(), src.end(), first.begin());
  std::copy(src.begin(), src.end(), second.begin());
  if (column.word(kWord3) > 1) simple_average(first, column.word(kWord3));
  if (column.word(kWord7) > 1) simple_average(second, column.word(kWord7));
  Rows out;
  for (int k = 0; k < kTradingDays; ++k)
    out[k] = first[k] == kNoData || second[k] == kNoData ? kNoData : to_value(int64_t{first[k]} - second[k]);
  put(ctx, slot, out);
}

}  // namespace zeb
