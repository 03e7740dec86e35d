#include "analyzer/engine/price_functions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "core/market/calendar.h"

namespace zeb {

// The windows of consecutive rows move up together (both bounds are
// non-decreasing in k), so one pass serves every row: prefix sums for the
// average, a queue of candidates for the minimum or the maximum.
void apply_day_window(std::span<int32_t> rows, int value_type, int start, int end) {
  if (start == 260 && end == 260) return;
  int a = start - 260, b = end - 260;
  if (a > b) std::swap(a, b);
  value_type = std::clamp(value_type, 0, 2);
  const int size = std::min(static_cast<int>(rows.size()), kTradingDays);
  std::array<int32_t, kTradingDays> raw{};  // rows past the span read as 0
  std::copy(rows.begin(), rows.begin() + size, raw.begin());
  auto window = [&](int k) {
    return std::pair<int, int>(std::max(k + a, 0), std::min(k + b, kTradingDays - 1));
  };
  if (value_type == 2) {
    std::array<int64_t, kTradingDays + 1> sum;
    std::array<int32_t, kTradingDays + 1> count;
    sum[0] = 0;
    count[0] = 0;
    for (int j = 0; j < kTradingDays; ++j) {
      const bool valid = raw[j] != kNoData;
      sum[j + 1] = sum[j] + (valid ? raw[j] : 0);
      count[j + 1] = count[j] + valid;
    }
    for (int k = 0; k < size; ++k) {
      if (raw[k] == kNoData) continue;
      const auto [from, to] = window(k);
      const int n = from <= to ? count[to + 1] - count[from] : 0;
      rows[k] = n == 0 ? kNoData : static_cast<int32_t>((sum[to + 1] - sum[from]) / n);
    }
    return;
  }
  // Candidates in window order, each one beating every later one it is kept
  // beside: the front is the window's minimum (or maximum).
  const bool low = value_type == 0;
  std::array<int, kTradingDays> queue;
  int head = 0, tail = 0, next = 0;
  for (int k = 0; k < size; ++k) {
    if (raw[k] == kNoData) continue;
    const auto [from, to] = window(k);
    for (; next <= to; ++next) {
      const int32_t v = raw[next];
      if (v == kNoData) continue;
      while (tail > head && (low ? raw[queue[tail - 1]] >= v : raw[queue[tail - 1]] <= v)) --tail;
      queue[tail++] = next;
    }
    while (head < tail && queue[head] < from) ++head;
    rows[k] = head < tail && from <= to ? raw[queue[head]] : kNoData;
  }
}

namespace {

constexpr int64_t kShortEarningsWindow = 8;

}  // namespace

namespace {

// Where (year, day) falls on the record's 1040 days of quarters, before
// clamping: a year before the first quarter's counts as its first day.
struct EarningsStart {
  int first_year;  // full year of the first quarter's start
  int base;        // day of that year the quarters start on
};

EarningsStart earnings_start(const StockRecord& record) {
  const int code = record.earnings(kEarningsStartCode);
  int m = code / 100 - 9;
  int r = full_year(code % 100);
  if (m < 0) {
    m += 12;
    r -= 1;
  }
  return {r, m * 260 / 12};
}

int64_t earnings_position(const EarningsStart& start, int year, int day) {
  const int y = full_year(year);
  if (y < start.first_year) return 0;
  return int64_t(y - start.first_year) * 260 - start.base + day;
}

// Earnings at a clamped position 0..1039: four quarters, moving linearly
// towards the next four over each 65-day quarter.
int32_t earnings_at_position(const StockRecord& record, int64_t position) {
  const int64_t e = std::clamp<int64_t>(position, 0, kEarningsPositions - 1);
  const int q = static_cast<int>(e / 65), t = static_cast<int>(e % 65);
  int32_t s = 0, tsum = 0;
  for (int i = 0; i < 4; ++i) {
    int f = std::clamp(q - i, 0, 15);
    s += record.earnings(f);
    tsum += record.earnings(std::min(f + 1, 15));
  }
  if (tsum == 0) return s;
  return s + t * (tsum - s) / 65;
}

}  // namespace

int32_t earnings_at(const StockRecord& record, int year, int day) {
  return earnings_at_position(record, earnings_position(earnings_start(record), year, day));
}

EarningsCurve::EarningsCurve(const StockRecord& record, int64_t longest) {
  const EarningsStart start = earnings_start(record);
  first_year_ = start.first_year;
  base_ = start.base;
  sums_[0] = 0;
  // Each 65-day quarter moves linearly from one four-quarter sum to the
  // next: the sums of a quarter's first day, once per quarter.
  for (int q = 0; q < kEarningsPositions / 65; ++q) {
    const int32_t s = earnings_at_position(record, int64_t{q} * 65);
    int32_t tsum = 0;
    for (int i = 0; i < 4; ++i) tsum += record.earnings(std::min(std::clamp(q - i, 0, 15) + 1, 15));
    for (int t = 0; t < 65; ++t) {
      const int e = q * 65 + t;
      const int32_t v = tsum == 0 ? s : s + t * (tsum - s) / 65;
      levels_[0][e] = {v, v};
      sums_[e + 1] = sums_[e] + v;
    }
  }
  levels_built_ = static_cast<int>(
      std::bit_width(static_cast<uint64_t>(std::clamp<int64_t>(longest, 1, kEarningsPositions))));
  for (int l = 1; l < levels_built_; ++l)
    for (int e = 0; e + (1 << l) <= kEarningsPositions; ++e) {
      const Bounds& a = levels_[l - 1][e];
      const Bounds& b = levels_[l - 1][e + (1 << (l - 1))];
      levels_[l][e] = {std::min(a.low, b.low), std::max(a.high, b.high)};
    }
}

EarningsCurve::Window EarningsCurve::window(int year, int first_day, int last_day) const {
  const int64_t days = int64_t{last_day} - first_day + 1;
  const int32_t first = levels_[0][0].low, last = levels_[0][kEarningsPositions - 1].low;
  // A year before the first quarter's puts every day at position 0.
  if (full_year(year) < first_year_) return {first, first, first * days, true};
  const int64_t from = earnings_position({first_year_, base_}, year, first_day);
  const int64_t to = from + days - 1;
  Window w{0, 0, 0, false};
  auto add = [&](int32_t low, int32_t high, int64_t sum) {
    w.low = w.any ? std::min(w.low, low) : low;
    w.high = w.any ? std::max(w.high, high) : high;
    w.sum += sum;
    w.any = true;
  };
  if (from < 0) add(first, first, first * (std::min<int64_t>(to, -1) - from + 1));
  const int64_t m0 = std::max<int64_t>(from, 0), m1 = std::min<int64_t>(to, kEarningsPositions - 1);
  if (m0 <= m1) {
    const int a = static_cast<int>(m0), b = static_cast<int>(m1);
    const int l =
        std::min(static_cast<int>(std::bit_width(static_cast<unsigned>(b - a + 1))) - 1, levels_built_ - 1);
    // Two runs of 2^l cover the positions; past the levels built, more of them.
    int32_t low = levels_[l][a].low, high = levels_[l][a].high;
    for (int i = a; i <= b; i += 1 << l) {
      const Bounds& x = levels_[l][std::min(i, b - (1 << l) + 1)];
      low = std::min(low, x.low);
      high = std::max(high, x.high);
    }
    add(low, high, sums_[b + 1] - sums_[a]);
  }
  if (to >= kEarningsPositions)
    add(last, last, last * (to - std::max<int64_t>(from, kEarningsPositions) + 1));
  return w;
}

void evaluate_stock_price(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  for (int k = 0; k < kTradingDays; ++k) rows[k] = ctx.days.price[k] == 0 ? kNoData : ctx.days.price[k];
  apply_day_window(rows.first(kTradingDays), column.word(kWord5), column.word(kWord6), column.word(kWord7));
}

void evaluate_stock_volume(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  for (int k = 0; k < kTradingDays; ++k) rows[k] = ctx.days.price[k] == 0 ? kNoData : ctx.days.volume[k];
  apply_day_window(rows.first(kTradingDays), column.word(kWord5), column.word(kWord6), column.word(kWord7));
}

void evaluate_target_price(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  const bool first = static_cast<TargetPrice>(ctx.variant) == TargetPrice::kFirst;
  StockRecord& rec = ctx.stocks.fetch(ctx.stock);
  auto target = [&] {
    int cents = rec.earnings(kTargetCents);
    return first ? 100 * rec.earnings(kTargetDollars1) + cents / 100
                 : 100 * rec.earnings(kTargetDollars2) + cents % 100;
  };
  bool changed = false;
  for (int k = 0; k < kTradingDays; ++k) {
    const int32_t price = ctx.days.price[k];
    if (price == 0) {
      rows[k] = kNoData;
      continue;
    }
    if (target() <= 0) {
      // The oldest priced day of the year supplies a missing target.
      const int old = rec.earnings(kTargetCents);
      if (first) {
        rec.set_earnings(kTargetDollars1, static_cast<int16_t>(price / 100));
        rec.set_earnings(kTargetCents, static_cast<int16_t>((price % 100) * 100 + old % 100));
      } else {
        rec.set_earnings(kTargetDollars2, static_cast<int16_t>(price / 100));
        rec.set_earnings(kTargetCents, static_cast<int16_t>(old / 100 * 100 + price % 100));
      }
      changed = true;
    }
    rows[k] = target();
  }
  // A target the cache cannot keep (expanded memory failing) serves this
  // evaluation only; the rows stand either way.
  if (changed) ctx.stocks.store(ctx.stock);
  apply_day_window(rows.first(kTradingDays), column.word(kWord5), column.word(kWord6), column.word(kWord7));
}

void evaluate_stock_earnings(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  ctx.load_earnings();
  const StockRecord& rec = ctx.stocks.fetch(ctx.stock);
  int a = column.word(kWord6) - 260, b = column.word(kWord7) - 260;
  if (a > b) std::swap(a, b);
  const int type = std::clamp(column.word(kWord5), 0, 2);
  // One value per day of the window. Long windows (words from a hand-made
  // table file can span thousands of days) read the record's earnings
  // curve instead of every day.
  const int64_t days = int64_t{b} - a + 1;
  std::unique_ptr<EarningsCurve> curve;
  if (days > kShortEarningsWindow) curve = std::make_unique<EarningsCurve>(rec, days);
  for (int k = 0; k < kTradingDays; ++k) {
    const int s = slot_of_day(k, ctx.calendar.current_day);
    const int year = year_of_slot(s, ctx.calendar);
    EarningsCurve::Window w{0, 0, 0, false};
    if (curve) {
      w = curve->window(year, s + a, s + b);
    } else {
      for (int d = s + a; d <= s + b; ++d) {
        const int32_t e = earnings_at(rec, year, d);
        w.low = w.any ? std::min(w.low, e) : e;
        w.high = w.any ? std::max(w.high, e) : e;
        w.sum += e;
        w.any = true;
      }
    }
    rows[k] = type == 0 ? w.low : type == 1 ? w.high : static_cast<int32_t>(w.sum / days);
  }
}

void evaluate_stock_pe(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  ctx.load_earnings();
  const StockRecord& rec = ctx.stocks.fetch(ctx.stock);
  for (int k = 0; k < kTradingDays; ++k) {
    const int32_t price = ctx.days.price[k];
    if (price == 0) {
      rows[k] = kNoData;
      continue;
    }
    const int s = slot_of_day(k, ctx.calendar.current_day);
    const int32_t e = earnings_at(rec, year_of_slot(s, ctx.calendar), s);
    rows[k] = e > 0 ? static_cast<int32_t>(std::min<int64_t>(int64_t{price} * 100 / e, 9900)) : kNoData;
  }
  apply_day_window(rows.first(kTradingDays), column.word(kWord5), column.word(kWord6), column.word(kWord7));
}

}  // namespace zeb
