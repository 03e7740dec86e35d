/*
 * Checks that text built in place by chained calls equals what printf gives, and that a panel
 * line's trailing blanks can be turned off.
 */
#include "updater/import_report.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

namespace zeb {
namespace {

// Report and panel lines built in place give numbers exactly as printf does.
TEST(ReportText, NumbersMatchPrintf) {
  struct Case {
    long value;
    int digits;
  };
  // The digits are a minimum that leaves out the sign: 5 in 3 digits gives 005, -5 gives -005, and
  // 1000 stays whole.
  const Case cases[] = {{0, 1},    {0, 2},  {7, 2},  {45, 2},      {5, 3},        {260, 3},
                        {1000, 3}, {-7, 1}, {-5, 3}, {9999999, 1}, {LONG_MAX, 1}, {LONG_MIN, 2}};
  for (const Case& c : cases) {
    char want[64];
    std::snprintf(want, sizeof want, "x=%.*ld.", c.digits, c.value);
    ReportText t;
    t.text("x=").number(c.value, c.digits).text(".");
    EXPECT_EQ(t.view(), want) << c.value << " " << c.digits;
  }
  EXPECT_EQ(panel_text("Total Errors     = ", 12).view(), "Total Errors     = 12   ");
  EXPECT_EQ(panel_text("Total Errors     = ", 12, false).view(), "Total Errors     = 12");
}

}  // namespace
}  // namespace zeb
