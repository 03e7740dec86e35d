/*
 * Checks the text form of a stock record: fixed-column lines whose values are characters offset by
 * 32, two digits each. Most tests format the sample record under a calendar, sometimes change the
 * text, then parse it into a freshly prepared record and compare. The calendar matters on both
 * sides, because the text carries the year and year start it was written with, and the reader may
 * shift the days when they differ from its own. Reading also raises a counter that the caller
 * owns.
 */
#include "core/market/own_stock_file.h"

#include <gtest/gtest.h>

#include "core/base/dos_text.h"
#include "core/market/stock_cache.h"
#include "tests/support/calendars.h"

namespace zeb {
namespace {

using testing_support::calendar_state;

// The record most tests start from. Prices are passed in cents, and the volume field keeps volume
// x 100 plus the cents: slot 3 gets 9000 + 111 = 9111, so 91 dollars, and volume 123757, so field
// 12375711. The varying steps give neighbouring slots different values, which makes a shifted slot
// show up.
StockRecord sample_record() {
  StockRecord r;
  prepare_record(r, "IBM", 92);
  r.set_name("INTL BUSINESS MACH");
  r.set_flag('$');
  const int16_t earnings[kEarningsElements] = {-5, 125, 0, 4999, -250, 12, 0,   0,    0, 0,  0, 0,
                                               0,  0,   0, 0,    1290, 98, 101, 5025, 0, 17, 3, 9};
  for (int i = 0; i < kEarningsElements; ++i) r.set_earnings(i, earnings[i]);
  for (int s = 0; s < kTradingDays; ++s) r.set_day(s, 9000 + 37 * s, 100000 + 7919 * s);
  // A volume of 21474836 with 99 cents would make the field 2147483699, beyond a 32-bit signed
  // integer.
  r.set_day(7, 1279999, 21474835);  // the largest dollars and volume the file holds
  r.set_day(8, 0, 0);
  return r;
}

// Prepares the record first, since symbol and flag are not taken from the text. Without a counter
// argument the reader raises a local one that is dropped. The check on the status does not stop
// the test, so the record is returned even after a failed read.
StockRecord read_back(std::string_view text, const CalendarState& cal, int* counter = nullptr) {
  StockRecord r;
  prepare_record(r, "IBM", cal.year);
  int c = 0;
  EXPECT_TRUE(read_own_stock_file(text, cal, r, counter ? *counter : c));
  return r;
}

// The record as the reader rebuilds it: symbol and flag come from the
// stock list and the preparing, not from the file.
void expect_same_data(const StockRecord& a, const StockRecord& b) {
  EXPECT_EQ(a.name(), b.name());
  for (int i = 0; i < kEarningsElements; ++i) EXPECT_EQ(a.earnings(i), b.earnings(i)) << "element " << i;
  for (int s = 0; s < kTradingDays; ++s) {
    // Stops at the first differing slot instead of reporting up to 260 of them; it leaves this
    // helper only, and the calling test goes on.
    ASSERT_EQ(a.dollars(s), b.dollars(s)) << "slot " << s;
    ASSERT_EQ(a.volume_field(s), b.volume_field(s)) << "slot " << s;
  }
}

// Pins the layout by line lengths: 49 is the letter plus 24 elements of two characters, 365 is the
// letter plus 52 slots of seven characters. Five such lines, G to K, cover the 260 slots.
TEST(OwnStockFileTest, WritesEightLinesInTheirColumns) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  const std::string text = format_own_stock_file(sample_record(), cal);
  LineReader reader(text);
  std::vector<std::string> lines;
  TextLine line;
  while (reader.next(line)) lines.emplace_back(line.text());
  // Line A ends at the name's terminating zero, which the reader takes for a line end.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "A$$IBM    INTL BUSINESS MACH ");
  // What remains between the terminating zero and the line feed behind it counts as an empty line,
  // hence nine lines from eight.
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2].size(), 49u);
  EXPECT_EQ(lines[2].substr(0, 3), std::string("B") + char(32 + 50) + char(32 + 5));  // -5 as 5005
  // Line C holds the calendar's year and its third argument, the start of the year, which the
  // realigning test depends on.
  EXPECT_EQ(lines[3], std::string("C") + char(32 + 92) + char(32 + 6));
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(lines[4 + k].size(), 365u);
    EXPECT_EQ(lines[4 + k][0], 'G' + k);
  }
  // Slot 7: 12799 dollars and volume field 2147483599 (21474835 x 100 + 99).
  EXPECT_EQ(lines[4].substr(1 + 7 * 7, 7),
            (std::string{char(32 + 127), char(32 + 99), char(32 + 21), char(32 + 47), char(32 + 48),
                         char(32 + 35), char(32 + 99)}));
  // The index found in the text also fits the DOS bytes, because only line feeds grow and this is
  // the first one. The explicit length 3 is needed since the literal starts with a zero byte.
  EXPECT_EQ(dos_bytes_from_text(text).substr(text.find('\n') - 1, 3), std::string("\0\r\n", 3));
}

TEST(OwnStockFileTest, RoundTripsByteForByte) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  const StockRecord original = sample_record();
  const std::string text = format_own_stock_file(original, cal);
  // Through DOS text mode, as the file is written and read.
  const std::string delivered = dos_text_from_bytes(dos_bytes_from_text(text));
  EXPECT_EQ(delivered, text);
  const StockRecord r = read_back(delivered, cal);
  expect_same_data(r, original);
  // The flag must be set again before formatting, as the reader does not restore it and line A
  // would differ.
  StockRecord again = r;
  again.set_flag('$');
  EXPECT_EQ(format_own_stock_file(again, cal), text);
  // The reader takes CR LF line ends as they stand, too.
  expect_same_data(read_back(dos_bytes_from_text(text), cal), original);
}

// Two value characters hold at most 127 x 100 + 99 = 12799. Negative earnings are written as 5000
// plus their size, so -7799 is the lowest that survives. Dollars and volume fields have no such
// negative form and become 0.
TEST(OwnStockFileTest, NegativeEarningsAndOutOfRangeValues) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  StockRecord r = sample_record();
  struct Case {
    int element;
    int16_t written;
    int16_t read;
  } cases[] = {
      {0, -5, -5},        {3, 4999, 4999},   {4, 5003, -3},  // elements 0..15 above 4999 read as negative
      {5, -7799, -7799},  {6, -9000, -7799},                 // 5000 + 9000 does not fit: limited
      {17, -3, 5003},                                        // later elements read 5000 plus the size
      {18, 20000, 12799},
  };
  for (const Case& c : cases) r.set_earnings(c.element, c.written);
  r.set_dollars(9, 20000);
  r.set_dollars(10, -4);
  r.set_volume_field(11, -100);
  const StockRecord back = read_back(format_own_stock_file(r, cal), cal);
  for (const Case& c : cases) EXPECT_EQ(back.earnings(c.element), c.read) << "element " << c.element;
  EXPECT_EQ(back.dollars(9), kMaxOwnFileValue);
  EXPECT_EQ(back.dollars(10), 0);
  EXPECT_EQ(back.volume_field(11), 0);
}

TEST(OwnStockFileTest, ControlCharactersInTheNameCannotBreakTheLines) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  StockRecord r = sample_record();
  auto& b = r.bytes();
  b[StockRecord::kNameOffset + 3] = '\n';
  b[StockRecord::kNameOffset + 4] = 0;
  b[StockRecord::kNameOffset + 5] = 26;  // Ctrl-Z would end the file in text mode
  const std::string text = dos_text_from_bytes(dos_bytes_from_text(format_own_stock_file(r, cal)));
  const StockRecord back = read_back(text, cal);
  EXPECT_EQ(back.name(), "INT   USINESS MACH ");
  // Slot 259 is the last group of line K, so a match shows that no control character cut the text
  // short.
  EXPECT_EQ(back.dollars(259), sample_record().dollars(259));
}

TEST(OwnStockFileTest, UnreadableValuesBecomeZero) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  std::string text = format_own_stock_file(sample_record(), cal);
  // Points just past the letter G, at the first dollars character of slot 0; slot s then begins at
  // g + 7 x s.
  const size_t g = text.find("\nG") + 2;
  text[g] = static_cast<char>(200);  // dollars / 100 negative
  const StockRecord back = read_back(text, cal);
  EXPECT_EQ(back.dollars(0), 0);
  EXPECT_EQ(back.dollars(3), sample_record().dollars(3));
  // The volume field's five value characters, combined in 64 bits.
  struct Case {
    const char* what;
    int c[5];
    int32_t volume_field;
  } cases[] = {
      {"127 x 100000000 is beyond a volume field", {127, 0, 0, 0, 0}, 0},
      {"50 x 100000000 is too (in 32 bits 705032704)", {50, 0, 0, 0, 0}, 0},
      {"-1 x 100000000: negative", {-1, 0, 0, 0, 0}, 0},
      {"the largest field", {21, 47, 48, 36, 47}, 2147483647},
      {"one above it", {21, 47, 48, 36, 48}, 0},
      {"each character in its place", {1, 2, 3, 4, 5}, 102030405},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string t = format_own_stock_file(sample_record(), cal);
    const size_t group = g + 7 * (10 + i);
    // The offset 2 skips the dollars pair. The five characters weigh 100000000, 1000000, 10000,
    // 100 and 1.
    for (int k = 0; k < 5; ++k) t[group + 2 + static_cast<size_t>(k)] = encode_value_char(cases[i].c[k]);
    EXPECT_EQ(read_back(t, cal).volume_field(10 + static_cast<int>(i)), cases[i].volume_field)
        << cases[i].what;
  }
}

TEST(OwnStockFileTest, ShortSlotLineReadsBlanksPastItsEnd) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  const StockRecord r = sample_record();
  std::string text = format_own_stock_file(r, cal);
  // The G line ends three columns into slot 2: its dollars and the first
  // of its five volume digits pairs are there, the rest blank (value 0).
  const size_t g = text.find("\nG") + 2;
  // Keeps 17 characters after the letter: two whole slots, then the dollars pair and one volume
  // character of slot 2.
  text.erase(g + 7 * 2 + 3, text.find('\n', g) - (g + 7 * 2 + 3));
  const StockRecord back = read_back(text, cal);
  EXPECT_EQ(back.dollars(1), r.dollars(1));
  EXPECT_EQ(back.volume_field(1), r.volume_field(1));
  EXPECT_EQ(back.dollars(2), r.dollars(2));
  // Dividing and multiplying keeps only the highest pair. For the sample's field 11583874 that
  // pair is 00, so the expected value is 0.
  EXPECT_EQ(back.volume_field(2), r.volume_field(2) / 100000000 * 100000000);
  EXPECT_EQ(back.dollars(3), 0);
  EXPECT_EQ(back.volume_field(51), 0);
  EXPECT_EQ(back.dollars(52), r.dollars(52));  // the H line is whole
}

// The counter becomes the larger of its old value and the record's element plus one: 7 gives 8,
// while 12 stays. It never falls, so reading several files in turn leaves the highest.
TEST(OwnStockFileTest, WriteCounterRaisesTheRunsCounter) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  StockRecord r = sample_record();
  r.set_earnings(kWriteCounter, 7);
  const std::string text = format_own_stock_file(r, cal);
  struct Case {
    int before, after;
  } cases[] = {{0, 8}, {8, 8}, {12, 12}};
  for (const Case& c : cases) {
    int counter = c.before;
    read_back(text, cal, &counter);
    EXPECT_EQ(counter, c.after) << c.before;
  }
}

// The written year start, the third argument, is compared with the reader's third argument in the
// same year and with its second in the following year. For 95 with start 2 read in 96 with (2, 1,
// 6), 2 equals 2 and nothing moves. Any other distance between years leaves the slots alone.
TEST(OwnStockFileTest, RealignsFilesWrittenBeforeTheYearStartMoved) {
  StockRecord r = sample_record();
  struct Case {
    const char* what;
    CalendarState written, reading;
    bool realigned;
  } cases[] = {
      {"same year, start moved a week", calendar_state(95, 3, 2, 1), calendar_state(95, 10, 9, 8), true},
      {"next year, previous start moved", calendar_state(95, 3, 2, 1), calendar_state(96, 9, 8, 6), true},
      {"99 followed by 0", calendar_state(99, 5, 4, 3), calendar_state(0, 11, 3, 1), true},
      {"same calendar", calendar_state(95, 3, 2, 1), calendar_state(95, 3, 2, 1), false},
      {"next year, start unmoved", calendar_state(95, 3, 2, 1), calendar_state(96, 2, 1, 6), false},
      {"another year", calendar_state(93, 3, 2, 1), calendar_state(95, 10, 9, 8), false},
  };
  for (const Case& c : cases) {
    const StockRecord back = read_back(format_own_stock_file(r, c.written), c.reading);
    for (int d = 0; d < kTradingDays; ++d) {
      // Realigning rotates by one week of five slots: slot 0 takes slot 5, and slots 255 to 259
      // take slots 0 to 4.
      const int from = c.realigned ? (d + 5) % kTradingDays : d;
      ASSERT_EQ(back.dollars(d), r.dollars(from)) << c.what << " slot " << d;
      ASSERT_EQ(back.volume_field(d), r.volume_field(from)) << c.what << " slot " << d;
    }
  }
}

TEST(OwnStockFileTest, FileWithoutKLineIsIncomplete) {
  const CalendarState cal = calendar_state(92, 7, 6, 4);
  std::string text = format_own_stock_file(sample_record(), cal);
  // Keeps the line feed that ends line J, so the text is well formed up to there and lacks only
  // line K.
  text.resize(text.find("\nK") + 1);
  StockRecord r;
  int counter = 0;
  EXPECT_EQ(read_own_stock_file(text, cal, r, counter).kind(), Status::Kind::kCorruption);
  std::string unended = format_own_stock_file(sample_record(), cal);
  unended.pop_back();  // a last line without its line end is not read
  EXPECT_FALSE(read_own_stock_file(unended, cal, r, counter));
}

// Trailing blanks are dropped from directory and symbol, and a backslash is added unless the
// directory is empty or already ends in one. A symbol that is blank, is "..", or holds a slash,
// backslash or colon gives an empty name; a dot inside, as in BRK.A, is kept.
TEST(OwnStockFileTest, FileNames) {
  struct Case {
    const char* dir;
    const char* symbol;
    const char* expected;
  } cases[] = {
      {"\\ZEB2\\DATA\\", "IBM    ", "\\ZEB2\\DATA\\IBM.DAT"},
      {"\\ZEB2\\DATA       ", "IBM", "\\ZEB2\\DATA\\IBM.DAT"},
      {"C:", "BRK.A", "C:\\BRK.A.DAT"},
      {"", "IBM", "IBM.DAT"},
      {"\\ZEB2\\DATA\\", "..", ""},
      {"\\ZEB2\\DATA\\", "..\\..\\X", ""},
      {"\\ZEB2\\DATA\\", "A/B", ""},
      {"\\ZEB2\\DATA\\", "C:X", ""},
      {"\\ZEB2\\DATA\\", "   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(own_stock_file_name(c.dir, c.symbol), c.expected) << c.symbol;
}

}  // namespace
}  // namespace zeb
