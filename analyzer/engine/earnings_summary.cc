/*
 * Works out what a screen of one stock's earnings needs from its record: labelled quarters with
 * four-quarter sums and growth rates, and the year's range of prices, earnings per share and
 * price/earnings ratios. The quarter rows and the valuation are independent of each other; both
 * only read the record, in integer cents and hundredths, so divisions drop the fraction. Zero
 * serves throughout as the value for a figure that cannot be computed.
 */
#include "analyzer/engine/earnings_summary.h"

#include <algorithm>
#include <cstdlib>

#include "analyzer/engine/price_functions.h"
#include "core/base/text_format.h"
#include "core/market/calendar.h"

namespace zeb {
namespace {

constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A rate needs two profits, so a loss or zero on either side gives 0. Scale 100 gives percent: 120
// after 100 is 20. Scale 400 makes one quarter's change a yearly rate: 110 after 100 is 40.
int growth(int64_t now, int64_t before, int scale) {
  if (before <= 0 || now <= 0) return 0;
  return static_cast<int>(std::clamp<int64_t>((now - before) * scale / before, -kMaxGrowth, kMaxGrowth));
}

}  // namespace

const char* month_name(int month) { return kMonthNames[(std::clamp(month, 1, 12)) - 1]; }

void quarter_label(int start_code, int q, int& month, int& year) {
  // Months counted from January of year 0 of the two-digit years; the
  // quarter ends nine months before fiscal year 0's end, then every three.
  const int code_month = start_code / 100, code_year = start_code % 100;
  // Start code 1289 with q = 0 gives 89 * 12 + 11 - 9 = 1070, which is March of 89; q = 3 gives
  // 1079, December of 89.
  int64_t months = int64_t(code_year) * 12 + (code_month - 1) - 9 + 3 * q;
  const int64_t span = 100 * 12;
  // The second modulo lifts negative counts: code 100 with q = 0 gives -9, which becomes 1191,
  // April of 99.
  months = ((months % span) + span) % span;
  month = static_cast<int>(months % 12) + 1;
  year = static_cast<int>(months / 12);
}

std::array<QuarterRow, kQuarters> quarter_rows(const StockRecord& record) {
  std::array<QuarterRow, kQuarters> rows;
  // A zero quarter before the last non-zero one still counts as reported.
  int last = 0;
  for (int k = 0; k < kQuarters; ++k)
    if (record.earnings(k) != 0) last = k;
  const int code = record.earnings(kEarningsStartCode);
  auto sum_at = [&](int q) {
    int32_t s = 0;
    for (int k = q - 3; k <= q; ++k) s += record.earnings(k);
    return s;
  };
  for (int q = 0; q < kQuarters; ++q) {
    QuarterRow& r = rows[static_cast<size_t>(q)];
    quarter_label(code, q, r.month, r.year);
    r.earnings = record.earnings(q);
    r.has_sum = q >= 3;
    r.has_growth = q >= 4;
    if (q > last) continue;  // not reported yet: sums and growth show 0
    if (r.has_sum) r.sum = sum_at(q);
    if (r.has_growth) {
      r.quarter_growth = growth(r.earnings, record.earnings(q - 4), 100);
      r.annual_growth = growth(r.sum, sum_at(q - 1), 400);
    }
  }
  return rows;
}

int32_t price_earnings(int32_t price, int32_t earnings) {
  if (earnings <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(int64_t(price) * 100 / earnings, kMaxPriceEarnings));
}

Valuation valuation(const StockRecord& record, const CalendarState& calendar) {
  Valuation v;
  bool priced = false, eps_seen = false, pe_seen = false;
  for (int s = 0; s < kTradingDays; ++s) {
    const int32_t p = record.price_cents(s);
    if (p <= 0) continue;
    v.low_price = priced ? std::min(v.low_price, p) : p;
    v.high_price = priced ? std::max(v.high_price, p) : p;
    priced = true;
    const int32_t e = earnings_at(record, slot_year(calendar, s), s);
    v.eps_low = eps_seen ? std::min(v.eps_low, e) : e;
    v.eps_high = eps_seen ? std::max(v.eps_high, e) : e;
    eps_seen = true;
    if (e > 0) {
      const int32_t pe = price_earnings(p, e);
      v.pe_low = pe_seen ? std::min(v.pe_low, pe) : pe;
      v.pe_high = pe_seen ? std::max(v.pe_high, pe) : pe;
      pe_seen = true;
    }
  }
  // A best figure of exactly 0 also clears the low, even if some days showed a loss.
  if (v.eps_high == 0) v.eps_low = 0;
  if (v.eps_high == 0 || !pe_seen) v.pe_low = v.pe_high = 0;
  v.eps_current = v.eps_high == 0 ? 0 : earnings_at(record, calendar.year, calendar.current_day);
  v.last_price = record.price_cents(calendar.current_day);
  v.pe_current = price_earnings(v.last_price, v.eps_current);
  return v;
}

std::string earnings_number_text(int32_t value) {
  const int64_t magnitude = std::llabs(int64_t(value));
  std::string text = format_text("%4.4lld.%2.2lld", static_cast<long long>(magnitude / 100),
                                 static_cast<long long>(magnitude % 100));
  for (size_t i = 0; i < 3 && text[i] == '0'; ++i) text[i] = ' ';
  return text;
}

}  // namespace zeb
