#include "analyzer/engine/price_functions.h"

#include <algorithm>
#include <array>

namespace zeb {

// The windows of consecutive rows move up together (both bounds are
// non-decreasing in k), so one pass serves every row: prefix sums for the
// average, a queue of candidates for the minimum or the maximum.
void apply_day_window(std::span<int32_t> rows, int value_type, int start, int end) {
  if (start == 260 && end == 260) return;
  int a = start - 260, b = end - 260;
  if (a > b) std::swap(a, b);
  value_type = std::clamp(value_type, 0, 2);
  const int size = std::min(static_cast<int>(rows.size()), kDays);
  std::array<int32_t, kDays> raw{};  // rows past the span read as 0
  std::copy(rows.begin(), rows.begin() + size, raw.begin());
  auto window = [&](int k) {
    return std::pair<int, int>(std::max(k + a, 0), std::min(k + b, kDays - 1));
  };
  if (value_type == 2) {
    std::array<int64_t, kDays + 1> sum;
    std::array<int32_t, kDays + 1> count;
    sum[0] = 0;
    count[0] = 0;
    for (int j = 0; j < kDays; ++j) {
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
  std::array<int, kDays> queue;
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

// Two-digit years below 40 are 20xx; comparing years on this scale keeps the
// earnings of stocks whose data straddle 2000 in order.
int full_year(int yy) { return yy < 40 ? 2000 + yy : 1900 + yy; }

}  // namespace

int32_t earnings_at(const StockRecord& record, int year, int day) {
  int code = record.earnings(kEarningsStartCode);
  int m = code / 100 - 9;
  int r = full_year(code % 100);
  if (m < 0) {
    m += 12;
    r -= 1;
  }
  const int base = m * 260 / 12;
  int y = full_year(year);
  if (y < r) {
    y = r;
    day = base;
  }
  int64_t e = int64_t(y - r) * 260 - base + day;
  e = std::clamp<int64_t>(e, 0, 1039);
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

void evaluate_stock_price(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) rows[k] = ctx.days.price[k] == 0 ? kNoData : ctx.days.price[k];
  apply_day_window(rows.first(kDays), column.word(kWord5), column.word(kWord6),
                   column.word(kWord7));
}

void evaluate_stock_volume(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k)
    rows[k] = ctx.days.price[k] == 0 ? kNoData : ctx.days.volume[k];
  apply_day_window(rows.first(kDays), column.word(kWord5), column.word(kWord6),
                   column.word(kWord7));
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
  for (int k = 0; k < kDays; ++k) {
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
  if (changed) ctx.stocks.store(ctx.stock);
  apply_day_window(rows.first(kDays), column.word(kWord5), column.word(kWord6),
                   column.word(kWord7));
}

void evaluate_stock_earnings(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  (void)ctx.stocks.load_earnings();
  const StockRecord& rec = ctx.stocks.fetch(ctx.stock);
  int a = column.word(kWord6) - 260, b = column.word(kWord7) - 260;
  if (a > b) std::swap(a, b);
  const int type = std::clamp(column.word(kWord5), 0, 2);
  for (int k = 0; k < kDays; ++k) {
    const int s = slot_of_day(k, ctx.calendar.current_day);
    const int year = year_of_slot(s, ctx.calendar);
    int32_t lo = 0, hi = 0, count = 0;
    int64_t sum = 0;
    for (int d = s + a; d <= s + b; ++d) {
      int32_t e = earnings_at(rec, year, d);
      if (count == 0 || e < lo) lo = e;
      if (count == 0 || e > hi) hi = e;
      sum += e;
      ++count;
    }
    rows[k] = count == 0 ? kNoData
              : type == 0 ? lo
              : type == 1 ? hi
                          : static_cast<int32_t>(sum / count);
  }
}

void evaluate_stock_pe(EvalContext& ctx, const Column& column, int slot) {
  auto rows = ctx.slot(slot);
  (void)ctx.stocks.load_earnings();
  const StockRecord& rec = ctx.stocks.fetch(ctx.stock);
  for (int k = 0; k < kDays; ++k) {
    const int32_t price = ctx.days.price[k];
    if (price == 0) {
      rows[k] = kNoData;
      continue;
    }
    const int s = slot_of_day(k, ctx.calendar.current_day);
    const int32_t e = earnings_at(rec, year_of_slot(s, ctx.calendar), s);
    rows[k] = e > 0 ? static_cast<int32_t>(std::min<int64_t>(int64_t{price} * 100 / e, 9900)) : kNoData;
  }
  apply_day_window(rows.first(kDays), column.word(kWord5), column.word(kWord6),
                   column.word(kWord7));
}

}  // namespace zeb
