/*
 * Checks how stock files in formats M, T and P are turned into the day slots of a StockRecord,
 * working from the inside out: single numbers first, then dates, then the slot a date falls into,
 * and last whole files built in memory. The slots are shared by two trading years, so a date that
 * decodes well may still get no slot, and the file tests that check slots set the current day to
 * 259 so that one year fills them all. Files that cannot be decoded must leave the record as it
 * was.
 */
#include "core/market/binary_stock_file.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/base/numbers.h"
#include "tests/support/binary_fixtures.h"
#include "tests/support/calendars.h"

namespace zeb {
namespace {

using testing::ieee_bytes;
using testing::mbf_bytes;
using testing::mbf_record;
using testing::metastock_date;
using testing::p_record;

// The pointer is good only while the string lives. A temporary will do in the calls below because
// the decoding ends within the same full expression.
const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Gives 0 for 1 January 1983. The signed difference is cast to unsigned, so an earlier date would
// wrap to a huge count.
unsigned day_count(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  return static_cast<unsigned>(
      (sys_days(year(y) / month(m) / day(d)) - sys_days(year(1983) / January / 1)).count());
}

TEST(NumbersTest, DecodesBothFormsExactly) {
  struct Case {
    float value;
  } cases[] = {{1.0f}, {0.5f}, {-1.0f}, {0.58f}, {125.37f}, {12500.0f}, {1110101.0f}, {3.0e-20f}, {1.0e30f}};
  // Every single converts to a double without loss, so the results are compared for equality and
  // not within a tolerance.
  for (const Case& c : cases) {
    EXPECT_EQ(decode_mbf_single(u8(mbf_bytes(c.value))), static_cast<double>(c.value)) << c.value;
    EXPECT_EQ(decode_ieee_single(u8(ieee_bytes(c.value))).value(), static_cast<double>(c.value)) << c.value;
  }
  // The exponent is the last byte and 0x81 stands for 2^0, so 0x80 in the next constant halves the
  // value. The sign is the top bit of the third byte. An exponent byte of 0 means zero whatever
  // the other bytes hold, as mbf_zero shows.
  const uint8_t mbf_one[4] = {0, 0, 0, 0x81};
  const uint8_t mbf_minus_half[4] = {0, 0, 0x80, 0x80};
  const uint8_t mbf_zero[4] = {0x12, 0x34, 0x56, 0};
  const uint8_t ieee_nan[4] = {0, 0, 0xc0, 0x7f};
  EXPECT_EQ(decode_mbf_single(mbf_one), 1.0);
  EXPECT_EQ(decode_mbf_single(mbf_minus_half), -0.5);
  EXPECT_EQ(decode_mbf_single(mbf_zero), 0.0);
  EXPECT_FALSE(decode_ieee_single(ieee_nan).has_value());
}

TEST(NumbersTest, HundredthsAreRoundedAndLimited) {
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {
      {static_cast<float>(0.58), 58},  // stored as 0.57999998
      {static_cast<float>(0.07), 7},
      {static_cast<float>(125.37), 12537},
      {0.004, 0},
      {0.006, 1},
      {12500.0, 1250000},
      {-3.5, 0},
      {40000.0, kMaxCloseHundredths},
      {1.0e30, kMaxCloseHundredths},
  };
  // The nearest hundredth is taken: 0.58 as a single is 57.999998 hundredths, which cutting off
  // would turn into 57. Negative values end at 0. The upper limit has to apply before the result
  // is narrowed to int32_t, which 1.0e30 would not fit.
  for (const Case& c : cases) EXPECT_EQ(to_hundredths(c.value, kMaxCloseHundredths), c.expected) << c.value;
}

// The date is one number, (year - 1900) x 10000 + month x 100 + day, so 3 January 2011 is 1110103,
// while BinaryDate keeps only the last two digits of the year. Numbers with a fraction, negative
// numbers and days missing from the calendar are refused.
TEST(BinaryDateTest, MetaStockDatesDecodeInFull) {
  struct Case {
    float value;
    bool valid;
    BinaryDate expected;
  } cases[] = {
      {metastock_date(1992, 1, 6), true, {92, 1, 6}},
      {metastock_date(1999, 12, 31), true, {99, 12, 31}},
      {metastock_date(2011, 1, 3), true, {11, 1, 3}},  // above 2^20: another exponent byte
      {metastock_date(2012, 2, 29), true, {12, 2, 29}},
      {metastock_date(2011, 2, 29), false, {}},
      {metastock_date(2011, 13, 1), false, {}},
      {metastock_date(2011, 4, 31), false, {}},
      {metastock_date(2011, 4, 0), false, {}},
      {1110101.5f, false, {}},
      {-920106.0f, false, {}},
      {0.0f, false, {}},
  };
  for (const Case& c : cases) {
    BinaryDate d;
    ASSERT_EQ(date_from_mbf(u8(mbf_bytes(c.value)), d), c.valid) << c.value;
    if (!c.valid) continue;
    EXPECT_EQ(d.year, c.expected.year) << c.value;
    EXPECT_EQ(d.month, c.expected.month) << c.value;
    EXPECT_EQ(d.day, c.expected.day) << c.value;
  }
  // The header record of a MetaStock data file is no date.
  const uint8_t header[4] = {0, 0, 0x1f, 0x08};
  // Its exponent byte 0x08 lies 121 below 0x81, so as a number it is about 1.24 x 2^-121 and holds
  // no month or day.
  BinaryDate d;
  EXPECT_FALSE(date_from_mbf(header, d));
}

// Leap days are what these counts test: 2557 is 7 x 365 + 2, for 1984 and 1988, and so 1 January
// 1990. 6939 is 19 x 365 + 5 - 1, the last day of 2001, whose year is kept as 1.
TEST(BinaryDateTest, DayCountsFromTheStartOf1983) {
  struct Case {
    unsigned days;
    BinaryDate expected;
  } cases[] = {
      {0, {83, 1, 1}},
      {2557, {90, 1, 1}},
      {4018, {94, 1, 1}},
      {day_count(1992, 2, 29), {92, 2, 29}},
      {day_count(1990, 12, 31), {90, 12, 31}},  // the last day of a common year
      {6939, {1, 12, 31}},
      {day_count(2011, 6, 15), {11, 6, 15}},
  };
  for (const Case& c : cases) {
    const BinaryDate d = date_from_day_count(c.days);
    EXPECT_EQ(d.year, c.expected.year) << c.days;
    EXPECT_EQ(d.month, c.expected.month) << c.days;
    EXPECT_EQ(d.day, c.expected.day) << c.days;
  }
}

// A slot is five times the full weeks since day 0 plus the weekday: 2 March 1992 is 56 days after
// 6 January, so slot 40. Slots up to the current day belong to the current trading year and those
// above it to the year before. A date whose slot belongs to the other year, or that lies outside
// both years, gets -1.
TEST(SlotOfDateTest, DatesFallIntoTheirTradingDaySlots) {
  const CalendarState c92 = testing_support::calendar_state(92, 7, 6, 4, 100);  // 6 January 1992 is day 0
  // At 259 no slot is left to the year before. 3 January 1992, which has slot 259 under c92, gets
  // -1 here, and 1 January 1993 takes that slot instead.
  CalendarState c92_end = c92;
  c92_end.current_day = 259;
  struct Case {
    const char* what;
    const CalendarState& cal;
    BinaryDate date;
    int slot;
  } cases[] = {
      {"first Monday", c92, {92, 1, 6}, 0},
      {"Friday", c92, {92, 1, 10}, 4},
      {"Saturday takes the next Monday's slot", c92, {92, 1, 11}, 5},
      {"2 March after 29 February", c92, {92, 3, 2}, 40},
      {"current day", c92, {92, 5, 25}, 100},
      {"after the current day", c92, {92, 5, 26}, -1},
      {"early January belongs to the year before", c92, {92, 1, 3}, 259},
      {"previous year above the current day", c92, {91, 10, 14}, 200},
      {"previous year at or below the current day", c92, {91, 3, 1}, -1},
      {"next January before its start", c92_end, {93, 1, 1}, 259},
      {"the year before on the current day's slot", c92_end, {92, 1, 3}, -1},
      {"next January after its start", c92_end, {93, 1, 4}, -1},
      {"next January, slot above the current day", c92, {93, 1, 1}, -1},
      {"two years back", c92, {90, 12, 3}, -1},
      {"before the previous year's start", c92, {91, 1, 2}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(slot_of_date(c.cal, c.date), c.slot) << c.what;
}

// slot_date and slot_of_date must undo each other. With current day 0 all slots but the first
// belong to the year before, with 259 none do, and 130 splits them.
TEST(SlotOfDateTest, EverySlotsDateMapsBackToTheSlot) {
  for (int y = 1985; y <= 2035; ++y) {
    for (int current : {0, 130, 259}) {
      const CalendarState cal = testing_support::calendar_state(y % 100, 0, 0, 0, current);
      for (int s = 0; s < kTradingDays; ++s) {
        const CalendarDate d = slot_date(cal, s);
        ASSERT_EQ(slot_of_date(cal, BinaryDate{d.year, d.month, d.day}), s)
            << y << " current " << current << " slot " << s;
      }
    }
  }
  // After a roll moved the year's start a week later (1995 starting 9 January).
  for (int current : {0, 130, 255, 259}) {
    // Slot 255 is the Monday 51 weeks after day 0. Counted from 9 January 1995 that is 1 January
    // 1996, so the last week of this trading year carries the next calendar year's number and must
    // still map back.
    const CalendarState cal = testing_support::calendar_state(95, 10, 9, 8, current);
    for (int s = 0; s < kTradingDays; ++s) {
      const CalendarDate d = slot_date(cal, s);
      ASSERT_EQ(slot_of_date(cal, BinaryDate{d.year, d.month, d.day}), s)
          << "current " << current << " slot " << s;
    }
  }
}

// The header is as long as one record, four bytes for each field, and carries the same two bytes
// that the date test above refuses.
std::string metastock_header(int fields) {
  std::string h(static_cast<size_t>(4 * fields), '\0');
  h[2] = 0x1f;
  h[3] = 0x08;
  return h;
}

TEST(BinaryStockFileTest, FormatMPutsClosesAndVolumesIntoSlots) {
  const CalendarState cal = testing_support::calendar_state(11, 0, 0, 0, 259);  // 3 January 2011 is day 0
  for (int fields : {5, 7}) {
    std::string file = metastock_header(fields);
    file += mbf_record(fields, metastock_date(2010, 12, 31), 9.0f, 100.0f);  // previous trading year
    file += mbf_record(fields, metastock_date(2011, 1, 3), 0.58f, 590000.0f);
    file += mbf_record(fields, metastock_date(2011, 1, 4), 33.86f, 51252392.0f);  // over the limit
    file += mbf_record(fields, metastock_date(2011, 1, 5), 0.004f, 1000.0f);      // below half a cent
    file += mbf_record(fields, metastock_date(2011, 1, 7), 1.0f, 10.0f);
    file += mbf_record(fields, metastock_date(2011, 1, 7), 1.25f, 20.0f);  // replaces the one before
    file += mbf_record(fields, metastock_date(2011, 1, 8), 2.0f, 30.0f);   // Saturday: Monday's slot
    file += mbf_record(fields, metastock_date(2011, 12, 30), 40000.0f, 7.0f);
    // Its close of 2.5 must not replace the 40000 before it, so slot 259 still expects the limit
    // and volume 7.
    file += mbf_record(fields, metastock_date(2011, 12, 30), 2.5f, 8.0f).substr(0, 9);  // cut short
    StockRecord r;
    r.set_earnings(0, 12);
    ASSERT_TRUE(decode_binary_stock_file(file, StockFileFormat::kM, fields, cal, r)) << fields;
    // Slot 2 shows that a close rounded to 0 does not drop its volume. Slot 3 is 6 January, which
    // has no record and stays empty.
    struct Expect {
      int slot;
      int32_t cents, volume;
    } expected[] = {{0, 58, 590000}, {1, 3386, kMaxRecordVolume},  {2, 0, 1000}, {3, 0, 0}, {4, 125, 20},
                    {5, 200, 30},    {259, kMaxCloseHundredths, 7}};
    for (const Expect& e : expected) {
      EXPECT_EQ(r.price_cents(e.slot), e.cents) << fields << " slot " << e.slot;
      EXPECT_EQ(r.volume(e.slot), e.volume) << fields << " slot " << e.slot;
    }
    EXPECT_EQ(r.earnings(0), 12);
  }
}

TEST(BinaryStockFileTest, VolumesMostlyWithHundredthsAreHundredsOfShares) {
  const CalendarState cal = testing_support::calendar_state(92, 7, 6, 4, 259);
  struct Case {
    const char* what;
    std::vector<float> volumes;
    std::vector<int32_t> expected;
    int held = 0;  // slots held at the largest volume
  } cases[] = {
      {"whole volumes", {12500.0f, 300.0f, 125.37f}, {12500, 300, 125}},
      {"volumes with hundredths", {125.37f, 3.5f, 12500.0f}, {12537, 350, 1250000}},
      {"as many of each stay in hundredths", {125.37f, 12500.0f}, {12537, 1250000}},
      {"volumes beyond the limit count as whole",
       {51252392.0f, 2.0e9f, 125.37f},
       {kMaxRecordVolume, kMaxRecordVolume, 125},
       2},
      // Every volume the record holds is kept (AWC on 30 January 2012).
      {"volumes above ten million", {13786615.0f, 9999999.0f, 10000000.0f}, {13786615, 9999999, 10000000}},
      {"volumes in hundreds beyond the limit",
       {21474835.37f, 125.37f, 3.5f},
       {kMaxRecordVolume, 12537, 350},
       1},
  };
  // In the last case 21474835.37 is too large for a single to keep its fraction and is stored as
  // 21474836, a whole number. The other two volumes still outvote it, and times 100 it passes the
  // limit and is held.
  for (const Case& c : cases) {
    std::string file = metastock_header(5);
    // The days run on from Monday 6 January 1992, so index i is also the slot.
    for (size_t i = 0; i < c.volumes.size(); ++i)
      file += mbf_record(5, metastock_date(1992, 1, 6 + static_cast<int>(i)), 10.0f, c.volumes[i]);
    StockRecord r;
    // Starting at -1 shows that the decoder writes the count even when it is 0.
    int held = -1;
    ASSERT_TRUE(decode_binary_stock_file(file, StockFileFormat::kM, 5, cal, r, &held));
    EXPECT_EQ(held, c.held) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(r.volume(static_cast<int>(i)), c.expected[i]) << c.what << " " << i;
      EXPECT_EQ(r.price_cents(static_cast<int>(i)), 1000) << c.what << " " << i;
    }
  }
}

TEST(BinaryStockFileTest, FormatTTakesTheNameFromItsHeader) {
  const CalendarState cal = testing_support::calendar_state(92, 7, 6, 4, 259);
  std::string file = "INTL BUSINESS MACHINES";  // 22 bytes: 20 reach the record
  // Brings the header to 24 bytes, the length of one record of six fields.
  file += std::string(2, '\0');
  file += mbf_record(6, metastock_date(1992, 1, 7), 98.75f, 1234.0f);
  StockRecord r;
  r.set_name("OLD NAME");
  ASSERT_TRUE(decode_binary_stock_file(file, StockFileFormat::kT, 6, cal, r));
  EXPECT_EQ(r.name(), "INTL BUSINESS MACHI");
  EXPECT_EQ(r.bytes()[31], 0);
  EXPECT_EQ(r.price_cents(1), 9875);
  EXPECT_EQ(r.volume(1), 1234);
}

TEST(BinaryStockFileTest, FormatPReadsIeeeNumbersAndDayCounts) {
  const CalendarState cal = testing_support::calendar_state(11, 0, 0, 0, 259);
  // Format P has no header, so the first record starts at byte 0.
  std::string file = p_record(day_count(2011, 1, 3), 12.5f, 4000.0f);
  file += p_record(day_count(2011, 12, 30), -2.0f, 5000.0f);  // a negative close is no price
  file += p_record(day_count(1995, 1, 3), 1.0f, 1.0f);        // another year
  StockRecord r;
  ASSERT_TRUE(decode_binary_stock_file(file, StockFileFormat::kP, kFieldCountP, cal, r));
  EXPECT_EQ(r.price_cents(0), 1250);
  EXPECT_EQ(r.volume(0), 4000);
  EXPECT_EQ(r.price_cents(259), 0);
  // Slots 0 and 259 are checked above; the rest being empty shows that the 1995 record was skipped
  // and not put into a slot of 2011.
  for (int s = 1; s < 259; ++s) ASSERT_EQ(r.price_cents(s), 0) << s;
}

// The decoder has to refuse before it changes anything, since the whole record is compared
// afterwards. A field count of 0 would also make each record zero bytes long.
TEST(BinaryStockFileTest, UnusableFilesLeaveTheRecord) {
  const CalendarState cal = testing_support::calendar_state(92, 7, 6, 4, 259);
  StockRecord prepared;
  prepared.set_symbol("IBM");
  prepared.set_day(3, 1234, 56);
  struct Case {
    const char* what;
    std::string bytes;
    StockFileFormat format;
    int fields;
  } cases[] = {
      {"field count without a volume", mbf_record(4, metastock_date(1992, 1, 6), 1, 1), StockFileFormat::kM,
       4},
      {"field count 0", std::string(40, '\x81'), StockFileFormat::kM, 0},
      {"format T shorter than its header", "IBM", StockFileFormat::kT, 6},
  };
  for (const Case& c : cases) {
    StockRecord r = prepared;
    EXPECT_FALSE(decode_binary_stock_file(c.bytes, c.format, c.fields, cal, r)) << c.what;
    EXPECT_EQ(r, prepared) << c.what;
  }
}

TEST(BinaryStockFileTest, FileNames) {
  struct Case {
    StockFileFormat format;
    const char* dir;
    const char* symbol;
    int number;
    const char* expected;
  } cases[] = {
      {StockFileFormat::kP, "\\ZEB2\\DATA\\", "IBM    ", 0, "\\ZEB2\\DATA\\IBM.PRO"},
      {StockFileFormat::kT, "\\ZEB2\\DATA", "IBM", 0, "\\ZEB2\\DATA\\I\\IBM.NDX"},
      {StockFileFormat::kM, "C:\\MS\\   ", "BHP", 27, "C:\\MS\\F27.DAT"},
      {StockFileFormat::kM, "\\MS\\", "BHP", 1000, "\\MS\\F1000.DAT"},
      {StockFileFormat::kM, "\\MS\\", "BHP", -3, ""},
      {StockFileFormat::kP, "\\ZEB2\\DATA\\", "..\\X", 0, ""},
      {StockFileFormat::kT, "\\ZEB2\\DATA\\", "A:B", 0, ""},
      {StockFileFormat::kOwn, "\\ZEB2\\DATA\\", "IBM", 0, ""},
  };
  // Trailing blanks are cut from directory and symbol, and a missing final backslash is added.
  // Format T adds a folder named by the symbol's first letter, while format M goes by the number
  // alone. An empty name means that there is no such file: a negative number, the format kOwn, or
  // a symbol with path characters that would lead out of the directory.
  for (const Case& c : cases)
    EXPECT_EQ(binary_stock_file_name(c.dir, c.format, c.symbol, c.number), c.expected) << c.symbol;
}

}  // namespace
}  // namespace zeb
