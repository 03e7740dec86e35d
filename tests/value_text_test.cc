/*
 * Checks the texts made from stored values, function names and calendar slots, and the order in
 * which a page of stocks is listed. A value is a 32-bit integer, either a price in hundredths or a
 * whole volume, with kNoData for a missing one. The label test sets up a calendar first, and the
 * order test fills a result table by hand before sorting.
 */
#include "analyzer/engine/value_text.h"

#include <gtest/gtest.h>

#include "analyzer/engine/evaluate.h"
#include "core/market/calendar.h"

namespace zeb {
namespace {

// A price on screen takes nine places with the minus in the first; 9999899 still fits, and from
// 9999900 stars stand in. A volume loses its minus on screen, so -42 shows as 42, while the plain
// form keeps sign and digits.
TEST(ValueText, ScreenLogAndPlainTexts) {
  struct Case {
    int32_t value;
    bool volume;
    const char* screen;
    const char* plain;
  };
  // The lowest value is a case of its own: its magnitude, 2147483648, does not fit in int32_t, so
  // negating it needs a wider type.
  const Case cases[] = {
      {12345, false, "   123.45", "123.45"},
      {-5, false, "-    0.05", "-0.05"},
      {0, false, "     0.00", "0.00"},
      {9999899, false, " 99998.99", "99998.99"},
      {9999900, false, " *****.**", "99999.00"},
      {-123456789, false, "-*****.**", "-1234567.89"},
      {1234567, true, "  1234567", "1234567"},
      {-42, true, "       42", "-42"},
      {kNoData, false, "  No Data", ""},
      {kNoData, true, "  No Data", ""},
      {-2147483647 - 1, false, "-*****.**", "-21474836.48"},
      {-2147483647 - 1, true, "2147483648", "-2147483648"},
      {7, false, "     0.07", "0.07"},
      {-100, false, "-    1.00", "-1.00"},
      {2147483647, false, " *****.**", "21474836.47"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_screen_text(c.value, c.volume), c.screen) << c.value;
    EXPECT_EQ(value_log_text(c.value, c.volume), std::string(c.screen) + "   ") << c.value;
    EXPECT_EQ(value_plain_text(c.value, c.volume), c.plain) << c.value;
  }
}

// A word longer than nine characters runs on into the next line, and what is left after three
// lines is dropped, as "OSC." and "MOVEMENT" are. Repeated blanks leave no empty line between
// words.
TEST(ValueText, ColumnHeadingsSplitNamesIntoThreeLines) {
  struct Case {
    const char* name;
    const char* l1;
    const char* l2;
    const char* l3;
  };
  const Case cases[] = {
      {"TRUNCATED STOCK VOLUME", "TRUNCATED", "STOCK    ", "VOLUME   "},
      {"ARMS EASE OF MOVEMENT", "ARMS     ", "EASE     ", "OF       "},
      {"VOLUME ACCUMULATOR OSC.", "VOLUME   ", "ACCUMULAT", "OR       "},
      {"ABCDEFGHIJKL", "ABCDEFGHI", "JKL      ", "         "},
      {"A  B", "A        ", "B        ", "         "},
      {"", "         ", "         ", "         "},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    name.resize(27, ' ');
    ColumnHeading h = column_heading(name);
    EXPECT_EQ(h.lines[0], c.l1) << c.name;
    EXPECT_EQ(h.lines[1], c.l2) << c.name;
    EXPECT_EQ(h.lines[2], c.l3) << c.name;
  }
}

// Slots count weekdays, so five of them make a calendar week: slot 0 is 01/06 and slot 5 is 01/13.
TEST(ValueText, DayRowLabelsUseTheRingConvention) {
  CalendarState cal;  // 92 with start days 7, 6, 4
  cal.current_day = 100;
  set_up_calendar(cal);
  EXPECT_EQ(day_number_text(0), "001");
  EXPECT_EQ(day_number_text(259), "260");
  EXPECT_EQ(trading_date_text(cal, 0), "01/06/92");  // Monday 6 January 1992
  EXPECT_EQ(trading_date_text(cal, 5), "01/13/92");
  EXPECT_EQ(trading_date_text(cal, 101).substr(6), "91");  // after the current day: 1991
  // The first day row with the current day at slot 100 is day 102 of 1991.
  EXPECT_EQ(day_row_label(cal, 101).substr(0, 4), "102 ");
  EXPECT_EQ(day_row_label(cal, 0), "001 01/06/92");
  EXPECT_EQ(day_row_log_start(cal, 4), "\n 005  01/10/92  ");
  EXPECT_EQ(stock_row_label(3, "IBM"), "0003 IBM    ");
  EXPECT_EQ(stock_row_log_start(12, "INDEX"), "\n 0012  INDEX     ");
}

// The sort character is an offset from '0': 2 is column 3 ascending, and 10 more, 12, is the same
// column descending. Equal keys keep their page order both ways, so descending is not ascending
// reversed: column 3 gives 22, 20, 21.
TEST(ComparisonRowOrder, SortSettingPicksColumnAndDirection) {
  ResultTable result(10);
  // Page starting at position 20, three stock rows; column 1 and column 3 keys.
  const int32_t col1[3] = {300, kNoData, 100};
  const int32_t col3[3] = {5, 5, 9};
  for (int r = 0; r < 3; ++r) {
    result.stock_slot(0)[r] = col1[r];
    result.stock_slot(2)[r] = col3[r];
  }
  struct Case {
    char sort;
    std::vector<int> order;
  };
  const Case cases[] = {
      {'0', {22, 20, 21}},       // ascending by column 1: no data last
      {'0' + 10, {21, 20, 22}},  // descending by column 1: no data first
      {'2', {20, 21, 22}},       // ascending by column 3: equal keys keep their order
      {'0' + 12, {22, 20, 21}},  // descending by column 3
      {'Z', {20, 21, 22}},       // names no column
  };
  for (const Case& c : cases) {
    std::vector<int> order = comparison_row_order(result, 20, 3, c.sort);
    // The order holds page positions and goes on past the stock rows, so it is cut to the three
    // sorted ones.
    order.resize(3);
    EXPECT_EQ(order, c.order) << c.sort;
  }
  EXPECT_EQ(comparison_row_order(result, 20, 3, '0')[3], 23);  // statistics rows unsorted
}

}  // namespace
}  // namespace zeb
