// What the earnings screen computes: quarter labels, four-quarter sums,
// growth rates, the valuation over the year and the number texts.
#include "analyzer/engine/earnings_summary.h"

#include <gtest/gtest.h>

#include "tests/support/calendars.h"

namespace zeb {
namespace {

StockRecord with_quarters(std::initializer_list<int> cents, int start_code = 1291) {
  StockRecord r;
  int q = 0;
  for (int c : cents) r.set_earnings(q++, static_cast<int16_t>(c));
  r.set_earnings(kEarningsStartCode, static_cast<int16_t>(start_code));
  return r;
}

TEST(EarningsSummary, SumsAndGrowthOfTheExample) {
  const auto rows = quarter_rows(with_quarters({100, 110, 120, 130, 110}));
  EXPECT_FALSE(rows[2].has_sum);
  EXPECT_EQ(rows[3].sum, 460);
  EXPECT_FALSE(rows[3].has_growth);
  EXPECT_EQ(rows[4].sum, 470);
  EXPECT_EQ(rows[4].quarter_growth, 10);
  EXPECT_EQ(rows[4].annual_growth, 8);  // (470 - 460) x 400 / 460
  // After the last reported quarter sums and growth show 0.
  EXPECT_EQ(rows[5].sum, 0);
  EXPECT_EQ(rows[5].quarter_growth, 0);
  EXPECT_EQ(rows[7].annual_growth, 0);
}

TEST(EarningsSummary, GrowthNeedsProfitsAndIsLimited) {
  struct Case {
    const char* name;
    std::initializer_list<int> quarters;
    int quarter_growth, annual_growth;
  } cases[] = {
      // The quarter a year earlier is a loss: 0%. Sums 2.90 and 3.50: 82%.
      {"loss a year earlier", {-10, 100, 100, 100, 50}, 0, 82},
      {"limited to 999", {1, 100, 100, 100, 999}, 999, 999},
      // A loss now: no quarter growth; the sums are still profits: -150%.
      {"loss now", {100, 100, 100, 100, -50}, 0, -150},
  };
  for (const Case& c : cases) {
    const auto rows = quarter_rows(with_quarters(c.quarters));
    EXPECT_EQ(rows[4].quarter_growth, c.quarter_growth) << c.name;
    EXPECT_EQ(rows[4].annual_growth, c.annual_growth) << c.name;
  }
}

TEST(EarningsSummary, QuarterLabelsFromTheStartCode) {
  struct Case {
    int code, q;
    const char* month;
    int year;
  } cases[] = {
      {1291, 0, "MAR", 91}, {1291, 15, "DEC", 94}, {392, 0, "JUN", 91},
      {900, 0, "DEC", 99},   // fiscal year ending September 2000: quarter 0 ends December 1999
      {1298, 15, "DEC", 1},  // 2001
  };
  for (const Case& c : cases) {
    int month = 0, year = 0;
    quarter_label(c.code, c.q, month, year);
    EXPECT_STREQ(month_name(month), c.month) << c.code << " " << c.q;
    EXPECT_EQ(year, c.year) << c.code << " " << c.q;
  }
}

TEST(EarningsSummary, PriceEarningsRatio) {
  EXPECT_EQ(price_earnings(5000, 250), 2000);  // 20.00
  EXPECT_EQ(price_earnings(5000, 40), 9900);   // 125.00 is shown as 99.00
  EXPECT_EQ(price_earnings(5000, 0), 0);
  EXPECT_EQ(price_earnings(5000, -10), 0);
}

TEST(EarningsSummary, ValuationOverTheYear) {
  const CalendarState cal = testing_support::calendar_1992(100);
  // Quarters repeating 60, 60, 65, 65: every four-quarter sum is 2.50; the
  // year's days fall in quarters 4 to 8 of fiscal years ending December.
  StockRecord r = with_quarters({60, 60, 65, 65, 60, 60, 65, 65, 60, 60, 65, 65, 60, 60, 65, 65}, 1290);
  for (int s = 0; s < kTradingDays; ++s)
    r.set_day(s, s == 100 ? 5000 : (s == 7 ? 2500 : (s == 9 ? 0 : 4000)), 1);
  const Valuation v = valuation(r, cal);
  EXPECT_EQ(v.low_price, 2500);
  EXPECT_EQ(v.high_price, 5000);
  EXPECT_EQ(v.last_price, 5000);
  EXPECT_EQ(v.eps_low, 250);
  EXPECT_EQ(v.eps_high, 250);
  EXPECT_EQ(v.eps_current, 250);
  EXPECT_EQ(v.pe_low, 1000);
  EXPECT_EQ(v.pe_high, 2000);
  EXPECT_EQ(v.pe_current, 2000);

  // Without earnings: EPS and PE are 0 throughout.
  const Valuation none = valuation(with_quarters({}), cal);
  EXPECT_EQ(none.eps_high, 0);
  EXPECT_EQ(none.pe_high, 0);
  EXPECT_EQ(none.pe_current, 0);
  EXPECT_EQ(none.low_price, 0);
}

TEST(EarningsSummary, NumberTextsBlankUpToThreeLeadingZeros) {
  EXPECT_EQ(earnings_number_text(5), "   0.05");
  EXPECT_EQ(earnings_number_text(1234), "  12.34");
  EXPECT_EQ(earnings_number_text(-10), "   0.10");
  EXPECT_EQ(earnings_number_text(0), "   0.00");
  EXPECT_EQ(earnings_number_text(999999), "9999.99");
  EXPECT_EQ(earnings_number_text(1234567), "12345.67");
}

}  // namespace
}  // namespace zeb
