#include "analyzer/engine/value_text.h"

#include <gtest/gtest.h>

#include "analyzer/engine/evaluate.h"

namespace zeb {
namespace {

TEST(ValueText, ScreenLogAndPlainTexts) {
  struct Case { int32_t value; bool volume; const char* screen; const char* plain; };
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_screen_text(c.value, c.volume), c.screen) << c.value;
    EXPECT_EQ(value_log_text(c.value, c.volume), std::string(c.screen) + "   ") << c.value;
    EXPECT_EQ(value_plain_text(c.value, c.volume), c.plain) << c.value;
  }
}

TEST(ValueText, ColumnHeadingsSplitNamesIntoThreeLines) {
  struct Case { const char* name; const char* l1; const char* l2; const char* l3; };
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

}  // namespace
}  // namespace zeb
