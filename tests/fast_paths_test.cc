// The one-pass versions of the day window, the weighted average, the
// standard deviation and its root, RSI, the stochastic, the column
// statistics and the stock-earnings window, checked against plain
// walks written straight from their definitions, over rows with no-data
// gaps, large volumes and windows from hand-made table files.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "analyzer/engine/column_functions.h"
#include "analyzer/engine/indicator_math.h"
#include "analyzer/engine/moving_average.h"
#include "analyzer/engine/oscillators.h"
#include "analyzer/engine/price_functions.h"
#include "support/engine_fixture.h"

namespace zeb {
namespace {

using testing::EngineFixture;
using testing::ND;
using Rows = std::array<int32_t, kTradingDays>;

// Row k: minimum, maximum or average of the valid raw rows k + a .. k + b.
void day_window_walk(Rows& rows, int type, int start, int end) {
  // Bounds count days with 260 as the row itself, so 260, 260 is a window of one row, whose
  // minimum, maximum and average are all its own value.
  if (start == 260 && end == 260) return;
  // Turns the bounds into offsets from the row: 250, 260 becomes -10, 0, the row and the ten
  // before it.
  int a = start - 260, b = end - 260;
  // Bounds may come in either order: 260, 250 gives 0, -10, which the swap turns into the same
  // window as 250, 260.
  if (a > b) std::swap(a, b);
  type = std::clamp(type, 0, 2);
  // The results overwrite rows in place, while later rows still look back at earlier ones, so the
  // walk reads from an untouched copy.
  const Rows raw = rows;
  for (int k = 0; k < kTradingDays; ++k) {
    if (raw[k] == ND) continue;
    int32_t lo = 0, hi = 0;
    int64_t sum = 0;
    int count = 0;
    // The window is cut to the existing rows. One lying wholly outside, such as -9999, -5, runs
    // the loop zero times, so count stays 0 and the row becomes ND.
    for (int j = std::max(k + a, 0); j <= std::min(k + b, kTradingDays - 1); ++j) {
      if (raw[j] == ND) continue;
      if (count == 0 || raw[j] < lo) lo = raw[j];
      if (count == 0 || raw[j] > hi) hi = raw[j];
      sum += raw[j];
      ++count;
    }
    // The division drops the fraction toward zero, so a sum of -7 over 2 rows gives -3. A fast
    // version that rounds down instead would differ on negative averages.
    rows[k] = count == 0 ? ND : type == 0 ? lo : type == 1 ? hi : static_cast<int32_t>(sum / count);
  }
}

// Row k: the last n valid rows from k down to 1, weighted n, n - 1, ...
void weighted_walk(Rows& rows, int n) {
  // Going from the last row down makes working in place possible: row k reads only rows up to k,
  // and those have not been replaced yet.
  for (int k = kTradingDays - 1; k >= 0; --k) {
    if (rows[k] == ND) continue;
    // The first rows stay empty until n - 1 or 50, whichever comes first. With n = 20 results
    // start at row 19; with n = 400 they start at row 50, from fewer than n values.
    if (k < n - 1 && k < 50) {
      rows[k] = ND;
      continue;
    }
    int64_t sum = 0, weights = 0;
    // The weight falls only when a valid row is used, so gaps cost nothing. With n = 3, values 30,
    // gap, 20, 10 going back give (90 + 40 + 10) / 6 = 23.
    int w = n;
    for (int j = k; j >= 1 && w > 0; --j) {
      if (rows[j] == ND) continue;
      sum += int64_t{rows[j]} * w;
      weights += w;
      --w;
    }
    rows[k] = weights == 0 ? ND : static_cast<int32_t>(sum / weights);
  }
}

// The root by bisection, dividing: halves [0, v] until the interval is
// narrower than three.
int32_t bisected_root(uint64_t v) {
  uint64_t low = 0, high = v, mid = 0;
  for (;;) {
    // The answer is the midpoint of the last interval, not the rounded-down root, so it depends on
    // the path of the halving. For 16 the intervals are 0..16, 0..8, 4..8 and 4..6, which gives 5.
    // The fast versions must reproduce such results exactly.
    mid = low + (high - low) / 2;
    if (high - low < 3 || mid == 0) break;
    // Asks whether mid * mid <= v without forming the square, which could overflow 64 bits. An
    // interval of three or more has a midpoint of at least 1, so the divisor is not zero here.
    if (v / mid >= mid) low = mid;
    else high = mid;
  }
  // Roots of 64-bit values reach about 2^32, more than int32_t holds, so the cap has to come
  // before the cast.
  return static_cast<int32_t>(std::min<uint64_t>(mid, kLargestValue));
}

// Standard deviation of the last n valid rows from k down to 1, each
// squared deviation divided by n - 1 before adding; bisected root.
Rows std_deviation_walk(const Rows& src, int n) {
  Rows out;
  for (int k = 0; k < kTradingDays; ++k) {
    out[k] = ND;
    if (src[k] == ND) continue;
    std::vector<int64_t> taken;
    for (int j = k; j >= 1 && static_cast<int>(taken.size()) < n; --j)
      if (src[j] != ND) taken.push_back(src[j]);
    // Only row 0 gets here with nothing taken: it is never read as a source row, while a later
    // valid row at least takes itself.
    if (taken.empty()) continue;
    int64_t sum = 0;
    for (int64_t v : taken) sum += v;
    // The size is cast to a signed type because a negative sum divided by an unsigned size would
    // be converted to a huge positive number.
    const int64_t mean = sum / static_cast<int64_t>(taken.size());
    uint64_t variance = 0;
    for (int64_t v : taken) {
      const uint64_t d = static_cast<uint64_t>(v > mean ? v - mean : mean - v);
      // Dividing each square first loses its fraction every time: with n = 9, deviations of 2 add
      // 4 / 8 = 0 each, however many there are. The divisor stays n - 1 even when fewer than n
      // rows were taken. Unsigned arithmetic is needed because a deviation near 4000000000 has a
      // square beyond int64_t.
      variance += d * d / static_cast<uint64_t>(n - 1);
    }
    out[k] = bisected_root(variance);
  }
  return out;
}

Rows random_rows(std::mt19937& rng, int32_t low, int32_t high, int gaps_in_ten) {
  std::uniform_int_distribution<int32_t> value(low, high);
  std::uniform_int_distribution<int> gap(0, 9);
  Rows r;
  // A draw of 0 to 9 below gaps_in_ten makes a gap, so 3 leaves about three rows in ten empty and
  // 0 leaves none by this draw.
  for (int32_t& v : r) v = gap(rng) < gaps_in_ten ? ND : value(rng);
  return r;
}

TEST(FastPaths, DayWindowMatchesThePlainWalk) {
  std::mt19937 rng(7);
  // Covers the row alone, reversed bounds, windows overlapping both ends, and windows wholly after
  // or before the rows. Type 7 below checks that large types are clamped to the average.
  const int bounds[][2] = {{260, 260}, {250, 260}, {240, 260}, {260, 250},  {1, 260},
                           {0, 0},     {255, 255}, {-40, 300}, {400, 9999}, {-9999, -5}};
  for (int gaps : {0, 3, 9})
    for (const auto& b : bounds)
      for (int type : {0, 1, 2, 7}) {
        Rows fast = random_rows(rng, -50000, 3000000, gaps), plain = fast;
        apply_day_window(fast, type, b[0], b[1]);
        day_window_walk(plain, type, b[0], b[1]);
        EXPECT_EQ(fast, plain) << "window " << b[0] << ".." << b[1] << " type " << type << " gaps " << gaps;
      }
}

TEST(FastPaths, WeightedAverageMatchesThePlainWalk) {
  std::mt19937 rng(11);
  for (int gaps : {0, 2, 8})
    for (int n : {2, 3, 20, 49, 51, 200, 260, 400}) {
      Rows fast = random_rows(rng, -2000000000, 2000000000, gaps), plain = fast;
      weighted_average(fast, n);
      weighted_walk(plain, n);
      EXPECT_EQ(fast, plain) << "n " << n << " gaps " << gaps;
    }
}

TEST(FastPaths, StandardDeviationMatchesThePlainWalk) {
  std::mt19937 rng(13);
  struct Range {
    int32_t low, high;
  };
  // Spans on both sides of the one-pass limit (2^26), negative values,
  // divisors on both sides of its table's length (64).
  const Range ranges[] = {{9000, 12000},   {0, 900000},        {-2000000000, 2000000000}, {-40000, -39000},
                          {-30000, 30000}, {0, (1 << 26) - 1}, {-(1 << 25), 1 << 25},     {5, 5}};
  for (const Range& range : ranges)
    for (int gaps : {0, 4})
      for (int n : {2, 3, 8, 9, 20, 64, 65, 66, 259, 300}) {
        // A new fixture for each case keeps results of an earlier n or range out of the column
        // being read.
        EngineFixture f;
        const Rows src = random_rows(rng, range.low, range.high, gaps);
        f.fill_slot(0, std::vector<int32_t>(src.begin(), src.end()));
        f.set(1, {30, 0, 0, n, 0, 0, 1, 0});
        EvalContext ctx = f.context_for(1);
        evaluate_std_deviation(ctx, f.column(1), 1);
        const Rows plain = std_deviation_walk(src, n);
        EXPECT_EQ(f.rows(1, 0, kTradingDays - 1), std::vector<int32_t>(plain.begin(), plain.end()))
            << "n " << n << " range " << range.low << ".." << range.high << " gaps " << gaps;
      }
}

TEST(FastPaths, RootMatchesTheDividingBisection) {
  std::vector<uint64_t> values;
  for (uint64_t v = 0; v <= 70000; ++v) values.push_back(v);
  // Around every square whose root is near a power of two or the top of
  // the 32-bit range, where a double's root is least exact.
  for (int bit = 1; bit <= 32; ++bit)
    for (int64_t dk = -3; dk <= 3; ++dk) {
      // A negative dk wraps when cast, and the unsigned addition then subtracts it: 8 with dk = -3
      // gives 5. For 2 with dk = -3 the sum itself wraps to a huge number, which the next line
      // skips.
      const uint64_t k = (uint64_t{1} << bit) + static_cast<uint64_t>(dk);
      if (k > 0xffffffffu) continue;
      for (int64_t dv = -2; dv <= 2; ++dv) values.push_back(k * k + static_cast<uint64_t>(dv));
    }
  for (uint64_t top = 0; top < 8; ++top) values.push_back(UINT64_MAX - top);
  std::mt19937_64 rng(23);
  for (int bits = 1; bits <= 64; ++bits)
    for (int i = 0; i < 2000; ++i) {
      // Shifting a 64-bit value by 64 is undefined, so the full width takes the generator's output
      // unmasked.
      const uint64_t v = bits == 64 ? rng() : rng() & ((uint64_t{1} << bits) - 1);
      // The upper half fits in 32 bits, so its square fits in 64. When it is 0, k * k - 1 wraps to
      // the largest 64-bit value, which is also a valid input.
      const uint64_t k = v >> 32;  // a square and its neighbours too
      values.insert(values.end(), {v, k * k - 1, k * k, k * k + 1});
    }
  // Stops at the first mismatch, since there are over half a million values and a systematic error
  // would flood the output.
  for (uint64_t v : values) ASSERT_EQ(bisect_sqrt(v), bisected_root(v)) << v;
  // Many at once: in runs of eight and the rest, wide values among them.
  std::vector<int32_t> roots(values.size());
  bisect_sqrt_rows(values.data(), static_cast<int>(values.size()), roots.data());
  for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(roots[i], bisected_root(values[i])) << values[i];
}

TEST(FastPaths, ColumnStatisticsMatchThePlainWalk) {
  std::mt19937 rng(41);
  const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -65536, -1,     0,
                              65535,     65536,         ND - 1, ND + 1, INT32_MAX};
  // Also rows whose valid values all lie above the no-data value.
  for (bool above : {false, true})
    for (int gaps : {0, 3, 10})
      for (size_t length :
           {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{260}, size_t{263}}) {
        std::vector<int32_t> rows(length);
        // With every valid value above ND, an implementation that lets ND take part in the minimum
        // is caught.
        std::uniform_int_distribution<int32_t> any(above ? ND + 1 : INT32_MIN, INT32_MAX);
        std::uniform_int_distribution<int> pick(0, 19);
        for (int32_t& v : rows) {
          const int p = pick(rng);
          // p runs from 0 to 19, so 2 * gaps of the 20 draws are gaps and 10 makes every row one.
          // Draws left below 10 index the ten extremes; with gaps = 3 only entries 6 to 9 can
          // appear.
          v = p < 2 * gaps ? ND : p < 10 && !above ? extremes[static_cast<size_t>(p)] : any(rng);
        }
        int64_t sum = 0;
        int32_t count = 0, lowest = 0, highest = 0;
        for (int32_t v : rows) {
          if (v == ND) continue;
          // The first valid value seeds both limits, so no starting value can be mistaken for
          // data.
          lowest = count == 0 ? v : std::min(lowest, v);
          highest = count == 0 ? v : std::max(highest, v);
          sum += v;
          ++count;
        }
        const ColumnStats st = column_stats(rows);
        const std::vector<int32_t> got = {st.average, st.minimum, st.maximum};
        const std::vector<int32_t> want =
            count == 0 ? std::vector<int32_t>{ND, ND, ND}
                       : std::vector<int32_t>{static_cast<int32_t>(sum / count), lowest, highest};
        EXPECT_EQ(got, want) << "length " << length << " gaps " << gaps;
      }
}

TEST(FastPaths, StochasticMatchesTheWalk) {
  std::mt19937 rng(31);
  for (int gaps : {0, 2, 7})
    for (int n : {-1, 0, 1, 2, 3, 14, 100, 259, 260, 261}) {
      DaySeries d;
      // Dividing by 50, multiplying back and adding 1 leaves ten prices, from -49 and 1 up to 401.
      // None is 0, which marks a day without a price.
      std::uniform_int_distribution<int32_t> price(-50, 400);
      std::uniform_int_distribution<int> gap(0, 9);
      // Few distinct prices: equal highs and lows enter and leave together.
      for (int k = 0; k < kTradingDays; ++k) d.price[k] = gap(rng) < gaps ? 0 : price(rng) / 50 * 50 + 1;
      Rows fast, plain;
      lane_stochastic(d, n, fast);
      for (int r = 0; r < kTradingDays; ++r) {
        plain[r] = ND;
        const indic::LookBack w = indic::look_back(d, r, n);
        // A result needs n priced days and some spread between high and low, which also keeps the
        // divisor above zero. The separate test for 0 matters when n is zero or negative.
        if (d.price[r] == 0 || w.priced < n || w.priced == 0 || w.high <= w.low) continue;
        // The position in the range is scaled to 10000: price 51 between 1 and 201 gives 50 *
        // 10000 / 200 = 2500.
        plain[r] = to_value((int64_t{d.price[r]} - w.low) * 10000 / (int64_t{w.high} - w.low));
      }
      EXPECT_EQ(fast, plain) << "n " << n << " gaps " << gaps;
    }
}

TEST(FastPaths, RsiMatchesTheWalk) {
  std::mt19937 rng(29);
  for (int gaps : {0, 1, 5})
    for (int n : {-3, 0, 1, 2, 3, 14, 100, 258, 259, 260, 1000}) {
      DaySeries d;
      std::uniform_int_distribution<int32_t> step(-300, 300);
      std::uniform_int_distribution<int> gap(0, 9);
      int32_t price = 5000;
      for (int k = 0; k < kTradingDays; ++k) {
        // The floor of 1 keeps a falling price from reaching 0, the mark for a gap. The walk
        // continues beneath gaps and flat runs, so the price can jump when it shows again.
        price = std::max(1, price + step(rng));
        // Flat runs give changes of 0, and a run of them a total of 0.
        d.price[k] = gap(rng) < gaps ? 0 : k % 37 < 3 ? 5000 : price;
      }
      Rows fast, plain;
      wilder_rsi(d, n, fast);
      wilder_rsi_walk(d, n, plain);
      EXPECT_EQ(fast, plain) << "n " << n << " gaps " << gaps;
    }
}

// Commodity channel index with its averages walked back row by row.
void cci_walk(const DaySeries& d, int n, int p, Rows& out) {
  // Averages up to n valid rows from r back to row 1, optionally by magnitude. Values are widened
  // before negation, because the smallest int32_t has no positive counterpart.
  const auto back = [&](const Rows& rows, int r, bool absolute) {
    int64_t sum = 0;
    int taken = 0;
    for (int j = r; j >= 1 && taken < n; --j) {
      if (rows[j] == ND) continue;
      sum += absolute && rows[j] < 0 ? -int64_t{rows[j]} : rows[j];
      ++taken;
    }
    return taken == 0 ? ND : to_value(sum / taken);
  };
  Rows typical;
  for (int r = 0; r < kTradingDays; ++r) {
    typical[r] = ND;
    if (d.price[r] == 0) continue;
    const indic::LookBack w = indic::look_back(d, r, p);
    if (w.priced == 0) continue;
    // Ten times the mean of price, high and low, keeping one more digit: 100, 110 and 90 give
    // 1000.
    typical[r] = to_value((int64_t{d.price[r]} + w.high + w.low) * 10 / 3);
  }
  // Below two rows there is nothing to average, so the typical prices themselves are the result.
  if (n < 2) {
    out = typical;
    return;
  }
  Rows deviation;
  for (int r = 0; r < kTradingDays; ++r) {
    const int32_t avg = typical[r] == ND ? ND : back(typical, r, false);
    deviation[r] = avg == ND ? ND : to_value(int64_t{typical[r]} - avg);
  }
  for (int r = 0; r < kTradingDays; ++r) {
    out[r] = ND;
    // Output starts at row p + n or row 50, whichever is earlier: row 25 for p = 5, n = 20, but
    // row 50 for p = 60, n = 259.
    if (deviation[r] == ND || !(r >= p + n || r >= 50)) continue;
    // Each deviation was measured from the average at its own row, not from the one at r, so a
    // fast version may not recompute them against a single mean.
    const int32_t mean_dev = back(deviation, r, true);
    if (mean_dev == ND || mean_dev <= 0) continue;
    // One and a half times the mean deviation, rounded down. A deviation of 40 with a mean of 20
    // gives 40 * 10000 / 30 = 13333.
    const int64_t scale = int64_t{mean_dev} * 15 / 10;
    if (scale > 0) out[r] = to_value(int64_t{deviation[r]} * 10000 / scale);
  }
}

TEST(FastPaths, CommodityChannelIndexMatchesTheWalk) {
  std::mt19937 rng(29);
  std::uniform_int_distribution<int32_t> price(1, 3000000);
  std::uniform_int_distribution<int> gap(0, 9);
  for (int gaps : {0, 3, 9})
    for (int n : {-1, 1, 2, 3, 20, 259, 300})
      for (int p : {0, 1, 5, 60}) {
        DaySeries d;
        for (int k = 0; k < kTradingDays; ++k) {
          d.price[k] = gap(rng) < gaps ? 0 : price(rng);
          d.volume[k] = 1000;
          d.field[k] = d.price[k] + gap(rng) * 100;
        }
        Rows fast, plain;
        commodity_channel_index(d, n, p, fast);
        cci_walk(d, n, p, plain);
        // Guards against a comparison that passes because both sides are nearly empty: in this
        // ordinary case fewer than half the rows may be ND.
        if (n == 20 && p == 5 && gaps == 0) {
          EXPECT_LT(std::count(plain.begin(), plain.end(), ND), kTradingDays / 2);
        }
        EXPECT_EQ(fast, plain) << "n " << n << " p " << p << " gaps " << gaps;
      }
}

TEST(FastPaths, EarningsWindowsMatchDayByDay) {
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> earnings(-300, 900), month(1, 12), year(0, 99);
  for (int trial = 0; trial < 40; ++trial) {
    StockRecord r;
    for (int q = 0; q < 16; ++q) r.set_earnings(q, static_cast<int16_t>(earnings(rng)));
    // The start code packs month * 100 + year, so month 7 of year 45 is 745; the largest, 1299,
    // fits in int16_t.
    r.set_earnings(kEarningsStartCode, static_cast<int16_t>(month(rng) * 100 + year(rng)));
    // The second argument alternates between trials, and the answers must be the same for both.
    // One curve serves all years and windows of its trial.
    const EarningsCurve curve(r, trial % 2 ? 7000 : 2);
    const int windows[][2] = {{0, 0}, {-259, 0}, {-3000, 4000}, {100, 2000}, {-9999, -9000}};
    for (int y : {0, 39, 40, 99, year(rng)})
      for (const auto& w : windows)
        for (int s : {0, 130, 259}) {
          int32_t lo = 0, hi = 0;
          int64_t sum = 0;
          bool any = false;
          // Both ends are included, so a window of 0, 0 covers one day and the first day always
          // seeds lo and hi.
          for (int d = s + w[0]; d <= s + w[1]; ++d) {
            const int32_t e = earnings_at(r, y, d);
            lo = any ? std::min(lo, e) : e;
            hi = any ? std::max(hi, e) : e;
            sum += e;
            any = true;
          }
          const EarningsCurve::Window fast = curve.window(y, s + w[0], s + w[1]);
          EXPECT_EQ(fast.low, lo) << trial << " year " << y << " day " << s + w[0];
          EXPECT_EQ(fast.high, hi) << trial << " year " << y << " day " << s + w[0];
          EXPECT_EQ(fast.sum, sum) << trial << " year " << y << " day " << s + w[0];
        }
  }
}

TEST(FastPaths, PricedDaysLookBacksMatchTheWalk) {
  std::mt19937 rng(19);
  std::uniform_int_distribution<int32_t> price(1, 3000000), volume(0, 21000000);
  for (int gaps : {0, 3, 9, 10}) {
    DaySeries d;
    std::uniform_int_distribution<int> gap(0, 9);
    for (int k = 0; k < kTradingDays; ++k) {
      d.price[k] = gap(rng) < gaps ? 0 : price(rng);
      d.volume[k] = volume(rng);
      // Packs the volume above two decimal digits of the price. The volume limit of 21000000 keeps
      // this within int32_t: the largest value is 2100000099.
      d.field[k] = d.volume[k] * 100 + d.price[k] % 100;
    }
    for (int longest : {1, 14, 9999})
      for (int from : {-1, 0, 1, 17, 130, 258, 259})
        for (int m : {-3, 0, 1, 2, 10, 14, 100, 259, 260, 9999}) {
          // The look-back asked for may be much longer than the one the object was built for, such
          // as 9999 against 1, and must still match the walk.
          const indic::PricedDays priced(d, longest);
          const indic::LookBack a = priced.look_back(from, m), b = indic::look_back(d, from, m);
          const std::vector<int64_t> got = {a.priced,    a.high,        a.low,          a.volume_sum,
                                            a.field_sum, a.first_price, a.oldest_price, a.last};
          const std::vector<int64_t> want = {b.priced,    b.high,        b.low,          b.volume_sum,
                                             b.field_sum, b.first_price, b.oldest_price, b.last};
          EXPECT_EQ(got, want) << "gaps " << gaps << " from " << from << " m " << m << " built for "
                               << longest;
        }
  }
}

}  // namespace
}  // namespace zeb
