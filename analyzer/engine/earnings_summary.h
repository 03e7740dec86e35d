// What the earnings screen shows of one stock: the sixteen quarters with
// their labels, four-quarter sums and growth rates, and the valuation over
// the trading year in memory (low, high and last price, earnings per share
// and price/earnings ratios). Amounts are cents (ratios hundredths, 1500 is
// 15.00); growth rates are whole percent.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/files/run_state.h"
#include "core/market/stock_record.h"

namespace zeb {

inline constexpr int kQuarters = 16;
inline constexpr int32_t kMaxPriceEarnings = 9900;  // 99.00
inline constexpr int kMaxGrowth = 999;

struct QuarterRow {
  int month = 1;  // 1..12, the month the quarter ends in
  int year = 0;   // two digits
  int32_t earnings = 0;
  bool has_sum = false;     // quarters 3 and later
  int32_t sum = 0;          // this and the three quarters before it
  bool has_growth = false;  // quarters 4 and later
  int quarter_growth = 0;   // against the quarter a year earlier
  int annual_growth = 0;    // of the sum against the sum a quarter earlier, annualised
};

// The quarter rows of a record's earnings block. Sums and growth rates of
// quarters after the last reported (non-zero) quarter are 0.
std::array<QuarterRow, kQuarters> quarter_rows(const StockRecord& record);

// The end month and two-digit year of quarter `q` for an earnings start
// code (month x 100 + year of the end of fiscal year 0). Years wrap within
// two digits; a month outside 1..12 in the code counts on into the next years.
void quarter_label(int start_code, int q, int& month, int& year);

// "JAN" .. "DEC".
const char* month_name(int month);

struct Valuation {
  int32_t low_price = 0, high_price = 0, last_price = 0;
  int32_t eps_low = 0, eps_high = 0, eps_current = 0;
  int32_t pe_low = 0, pe_high = 0, pe_current = 0;
};

// The valuation over the priced slots of the year, earnings per share at
// each day as the analysis functions compute them.
Valuation valuation(const StockRecord& record, const CalendarState& calendar);

// A price/earnings ratio in hundredths: price x 100 / earnings, at most
// 99.00; 0 when the earnings are 0 or a loss.
int32_t price_earnings(int32_t price, int32_t earnings);

// An amount as the screen writes it: "%4.4d.%2.2d" of its magnitude with up
// to three leading zeros blanked (5 cents "   0.05", 1234 cents "  12.34").
// The minus of a negative amount stands apart, at a column of its own.
std::string earnings_number_text(int32_t value);

}  // namespace zeb
