/*
 * Checks the readers that cut a captured text log into lines and take prices and volumes from
 * fixed columns. The line reader advances a position through the text and fills a CaptureLine,
 * from which the field readers parse starting at a given column. They return a value together with
 * an error code, so the tests check both.
 */
#include "updater/capture_fields.h"

#include <gtest/gtest.h>

#include "support/capture_fixture.h"

namespace zeb {
namespace {

using testing_support::capture_line;
using testing_support::Cols;

struct PriceCase {
  const char* field;
  int32_t cents;
  int error;
};

// Prices are cents with the excess cut off, not rounded: 11/16 is 68.75 cents and gives 68. The
// limit applies to the whole number before the fraction is added.
TEST(CapturePrice, ReadsDecimalsFractionsAndRejectsMalformedFields) {
  const PriceCase cases[] = {
      {"12 1/2", 1250, kFieldOk},
      {"12.50", 1250, kFieldOk},
      {"12.5", 1250, kFieldOk},
      {"12.505", 1250, kFieldOk},
      {"1/2", 50, kFieldOk},
      {".5", 50, kFieldOk},
      {"12", 1200, kFieldOk},
      {"12.", 1200, kFieldOk},
      {"3/4", 75, kFieldOk},
      {"12 1/16", 1206, kFieldOk},
      {"12 11/16", 1268, kFieldOk},
      {"7 3/2", 850, kFieldOk},
      {"9999 3/2", 1000050, kFieldOk},
      {"12 345", 0, kFieldNonNumeric},
      {"12x", 0, kFieldNonNumeric},
      {"12.x5", 0, kFieldNonNumeric},
      {"12 1/0", 0, kFieldNonNumeric},
      {"1/0", 0, kFieldNonNumeric},
      {"12 1/2x", 0, kFieldNonNumeric},
      {"12 a/2", 0, kFieldNonNumeric},
      {"10000", 0, kFieldPriceTooHigh},
      {"99999999999999999999", 0, kFieldPriceTooHigh},
      {"", 0, kFieldBlank},
  };
  for (const auto& c : cases) {
    CaptureLine line = capture_line(Cols().at(0, "X").at(5, c.field));
    // Reading starts two columns before the field, so leading blanks must be skipped.
    PriceField p = read_price(line, 3);
    EXPECT_EQ(p.error, c.error) << c.field;
    EXPECT_EQ(p.cents, c.cents) << c.field;
  }
}

TEST(CapturePrice, BlankFieldLooksElevenColumnsFar) {
  // From column 5 the search covers columns 5 to 15; a value at 16 counts as blank.
  EXPECT_EQ(read_price(capture_line(Cols().at(0, "X").at(15, "5")), 5).error, kFieldOk);
  EXPECT_EQ(read_price(capture_line(Cols().at(0, "X").at(16, "5")), 5).error, kFieldBlank);
  bool held = false;
  // An "H" is accepted as a held field only when the caller asks for it; otherwise it is a
  // non-numeric character.
  PriceField h = read_price(capture_line(Cols().at(48, "H 12")), 48, true, &held);
  EXPECT_TRUE(held);
  EXPECT_EQ(h.cents, 0);
  EXPECT_EQ(read_price(capture_line(Cols().at(48, "H 12")), 48, false, &held).error, kFieldNonNumeric);
}

struct VolumeCase {
  const char* field;
  int32_t volume;
  int error;
};

// Failed reads give -1, which keeps them apart from a real volume of 0; a fraction reads as 0
// without error, and large numbers stop at 9999999.
TEST(CaptureVolume, ReadsDigitsWithCommasAndCaps) {
  const VolumeCase cases[] = {
      {"12,345", 12345, kFieldOk},
      {"500", 500, kFieldOk},
      {"1/2", 0, kFieldOk},
      {"12/", 0, kFieldOk},
      {"99999999999", 9999999, kFieldOk},
      {"12a", -1, kFieldNonNumeric},
      {"-5", -1, kFieldNonNumeric},
      {"", -1, kFieldBlank},
  };
  for (const auto& c : cases) {
    VolumeField v = read_volume(capture_line(Cols().at(0, "X").at(5, c.field)), 2);
    EXPECT_EQ(v.error, c.error) << c.field;
    EXPECT_EQ(v.volume, c.volume) << c.field;
  }
}

TEST(CaptureLineReader, LineEndsLengthsAndDroppedCharacters) {
  std::string text = "AB\nX";
  size_t pos = 0;
  CaptureLine line;
  ASSERT_TRUE(read_capture_line(text, pos, line));
  EXPECT_EQ(line.text.substr(0, 2), "AB");
  EXPECT_FALSE(read_capture_line(text, pos, line)) << "one character before the end is not read";

  text = "AB\nXY";
  pos = 0;
  ASSERT_TRUE(read_capture_line(text, pos, line));
  ASSERT_TRUE(read_capture_line(text, pos, line));
  EXPECT_EQ(line.length, 2);

  // Tabs, braces and high codes are dropped but count towards the 90.
  text = std::string("A\t{|}~\xC8Z") + std::string(90, 'q') + "\n";
  pos = 0;
  ASSERT_TRUE(read_capture_line(text, pos, line));
  // The first 90 raw characters are the 8 leading ones and 82 of the q's; six are dropped, leaving
  // 84.
  EXPECT_EQ(line.length, 90 - 6);
  EXPECT_EQ(line.text.substr(0, 2), "AZ");
  EXPECT_EQ(line.text.substr(84), "  ");
  ASSERT_TRUE(read_capture_line(text, pos, line));
  // Of 98 raw characters 90 are used up, so the other 8 come back as a line of their own.
  EXPECT_EQ(line.length, 8);
}

}  // namespace
}  // namespace zeb
