// The CSV quote reader: header lines as vendors write them, fields with
// quotes and the three separators, the date and number forms (with the
// day-first and decimal-comma options), days without a quote, and the
// problems of bad rows.
#include "updater/csv_quotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeb {
namespace {

// Field numbers count from 0, and -1 stands for a column the header does not have. The first two
// cases share one header line: the adjusted flag alone moves the close from field 4 to field 5.
// The other spellings show that quotes, angle brackets, asterisks, blanks around a name and letter
// case do not count.
TEST(CsvHeader, FindsTheColumnsInAnyCaseAndSpelling) {
  struct Case {
    const char* line;
    bool adjusted;
    char separator;
    int date, symbol, close, volume;
  } cases[] = {
      {"Date,Open,High,Low,Close,Adj Close,Volume", false, ',', 0, -1, 4, 6},
      {"Date,Open,High,Low,Close,Adj Close,Volume", true, ',', 0, -1, 5, 6},
      {"date;ticker;close;volume", false, ';', 0, 1, 2, 3},
      {"\"Symbol\"\t\"Date\"\t\"Close\"", false, '\t', 1, 0, 2, -1},
      {"<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>", false, ',', 2, 0, 7, 8},
      {"DATE , CLOSE* , ADJ_CLOSE** , VOLUME", true, ',', 0, -1, 2, 3},
      // A broker's download: the close is "Close/Last".
      {"Date,Close/Last,Volume,Open,High,Low", false, ',', 0, -1, 1, 2},
      // The first of two columns of one name counts.
      {"Date,Close,Close", false, ',', 0, -1, 1, -1},
  };
  for (const Case& c : cases) {
    CsvColumns cols;
    std::string problem;
    ASSERT_TRUE(read_csv_header(c.line, c.adjusted, cols, problem)) << c.line << ": " << problem;
    // The separator is worked out from the header line itself and kept in the columns, so that the
    // rows after it are split the same way.
    EXPECT_EQ(cols.separator, c.separator) << c.line;
    EXPECT_EQ(cols.date, c.date) << c.line;
    EXPECT_EQ(cols.symbol, c.symbol) << c.line;
    EXPECT_EQ(cols.close, c.close) << c.line;
    EXPECT_EQ(cols.volume, c.volume) << c.line;
  }
}

// With the adjusted flag set, neither "Close" nor "Close/Last" stands in for a missing Adj Close:
// the header is refused rather than read with unadjusted prices. An empty line fails on the date,
// the first column to be missed.
TEST(CsvHeader, SaysWhatIsMissing) {
  struct Case {
    const char* line;
    bool adjusted;
    const char* problem;
  } cases[] = {
      {"2000-01-03,12.50,1000", false, "no header line: the first line holds data"},
      {"When,Price,Shares", false, "no Date column"},
      {"Date,Open,Volume", false, "no Close column"},
      {"Date,Close,Volume", true, "no Adj Close column"},
      {"Date,Close/Last,Volume", true, "no Adj Close column"},
      {"", false, "no Date column"},
  };
  for (const Case& c : cases) {
    CsvColumns cols;
    std::string problem;
    EXPECT_FALSE(read_csv_header(c.line, c.adjusted, cols, problem)) << c.line;
    // A search from the end that may start no later than position 0 can match only at the start,
    // so this is a prefix test: the message may go on after the expected words.
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.line << ": " << problem;
  }
}

// Blanks around a field are cut, and a separator at the end of the line makes one more, empty
// field, so even an empty line has one field. Inside quotes the separator is plain text. A doubled
// quote comes back still doubled, a quote that is never closed runs to the end of the line, and
// text between a closing quote and the next separator is dropped.
TEST(CsvFields, QuotesSeparatorsAndBlanks) {
  struct Case {
    const char* line;
    char separator;
    std::vector<std::string> fields;
  } cases[] = {
      {"a,b,c", ',', {"a", "b", "c"}},
      {" a , b ,", ',', {"a", "b", ""}},
      {"\"1,234\",\"x\"\"y\",z", ',', {"1,234", "x\"\"y", "z"}},
      {"\"open", ',', {"open"}},
      {"\"a\" junk,b", ',', {"a", "b"}},
      {"a;b,c;d", ';', {"a", "b,c", "d"}},
      {"a\t b\t", '\t', {"a", "b", ""}},
      {"", ',', {""}},
  };
  for (const Case& c : cases) {
    std::string_view f[8];
    // The last argument is the room in the array. The result is the number of fields filled in,
    // and only that many entries are compared.
    const int n = split_csv_fields(c.line, c.separator, f, 8);
    ASSERT_EQ(n, static_cast<int>(c.fields.size())) << c.line;
    for (int i = 0; i < n; ++i) EXPECT_EQ(f[i], c.fields[static_cast<size_t>(i)]) << c.line;
  }
  // When the line has more fields than the array has room, the rest are dropped and the result
  // stops at the room: "1,2,3,4" with room for two gives 2. The result alone does not tell a
  // caller that fields were left out.
  std::string_view few[2];
  EXPECT_EQ(split_csv_fields("1,2,3,4", ',', few, 2), 2);
  EXPECT_EQ(few[1], "2");
  EXPECT_EQ(split_csv_fields("1", ',', few, 2), 1);
}

TEST(CsvLines, ByteOrderMarkCrLfAndAnUnendedLastLine) {
  // The literal is cut in two after the mark on purpose: a hex escape takes in every hex digit
  // that follows, and the D of "Date" is one, so joined text would not give the byte BF.
  CsvLines lines(
      "\xEF\xBB\xBF"
      "Date,Close\r\n2000-01-03,1\r\n\r\nlast");
  std::string_view line;
  int number = 0;
  std::vector<std::string> got;
  while (lines.next(line, number)) got.push_back(std::to_string(number) + ":" + std::string(line));
  // The blank third line is handed out and counted, so a number reported to the user matches the
  // line in the file. The mark and the carriage returns are gone from the text.
  EXPECT_EQ(got, (std::vector<std::string>{"1:Date,Close", "2:2000-01-03,1", "3:", "4:last"}));
}

// Leap years follow the Gregorian rule: 2000 divides by 400 and has a 29 February, 1900 divides
// only by 100 and has none. Years need four digits, so "11/09/00" is refused instead of guessing a
// century. In the all-number forms month and day need two digits as well; with a named month the
// day may have one.
TEST(CsvValues, Dates) {
  constexpr DateOrder mdy = DateOrder::kMonthFirst, dmy = DateOrder::kDayFirst;
  struct DateCase {
    const char* text;
    DateOrder order;
    bool ok;
    FullDate date;
  } dates[] = {
      {"2000-09-11", mdy, true, {2000, 9, 11}},
      {"20000911", mdy, true, {2000, 9, 11}},
      {"09/11/2000", mdy, true, {2000, 9, 11}},
      {"2000-09-11 16:00:00", mdy, true, {2000, 9, 11}},
      {"2000-09-11T16:00", mdy, true, {2000, 9, 11}},
      {"2000-02-29", mdy, true, {2000, 2, 29}},
      {"1900-02-29", mdy, false, {}},
      {"2000-13-01", mdy, false, {}},
      {"2000-04-31", mdy, false, {}},
      {"11/09/00", mdy, false, {}},
      {"2000-9-11", mdy, false, {}},
      {"", mdy, false, {}},
      {"0999-01-01", mdy, false, {}},
      // Year first with slashes; the month named in English.
      {"2000/09/11", mdy, true, {2000, 9, 11}},
      {"2000/09-11", mdy, false, {}},
      {"11-Sep-2000", mdy, true, {2000, 9, 11}},
      {"4-sep-2000", mdy, true, {2000, 9, 4}},
      {"14-OCT-2000", mdy, true, {2000, 10, 14}},
      {"01-September-2000", mdy, true, {2000, 9, 1}},
      {"Sep 11, 2000", mdy, true, {2000, 9, 11}},
      {"September 4 2000", mdy, true, {2000, 9, 4}},
      {"sept 14, 2000", mdy, true, {2000, 9, 14}},
      {"Oct 2, 2000 4:00 PM", mdy, true, {2000, 10, 2}},
      {"Sep 11, 2000", dmy, true, {2000, 9, 11}},
      {"11-Sep-2000", dmy, true, {2000, 9, 11}},
      {"Sep 31, 2000", mdy, false, {}},
      {"Sep 14,", mdy, false, {}},
      {"Foo 14, 2000", mdy, false, {}},
      {"11-Sep-00", mdy, false, {}},
      {"Sep 14, 00", mdy, false, {}},
      {"Se 14, 2000", mdy, false, {}},
      {"111-Sep-2000", mdy, false, {}},
      {"11-Sep-2000x", mdy, false, {}},
      // Day first only when asked for; year-first forms either way.
      {"14/09/2000", mdy, false, {}},
      {"14/09/2000", dmy, true, {2000, 9, 14}},
      {"14.09.2000", mdy, false, {}},
      {"14.09.2000", dmy, true, {2000, 9, 14}},
      {"09/14/2000", dmy, false, {}},
      {"05/09/2000", dmy, true, {2000, 9, 5}},
      {"2000-09-14", dmy, true, {2000, 9, 14}},
      {"14.09/2000", dmy, false, {}},
  };
  for (const DateCase& c : dates) {
    FullDate d;
    EXPECT_EQ(parse_date(c.text, d, DateForms::kQuoteFile, c.order), c.ok) << c.text;
    // The date is compared only for accepted text; what a refused call leaves in it is not fixed
    // here.
    if (c.ok) {
      EXPECT_EQ(d, c.date) << c.text;
    }
  }
  // True needs both halves: the given order refuses the text and the other order reads it.
  // "14/09/2000" has no month 14 but is 14 September with the day first. "05/09/2000" reads in
  // both orders and "31/31/2000" in neither, so both give false.
  EXPECT_TRUE(read_only_the_other_way("14/09/2000", mdy));
  EXPECT_TRUE(read_only_the_other_way("14.09.2000", mdy));
  EXPECT_TRUE(read_only_the_other_way("09/14/2000", dmy));
  EXPECT_FALSE(read_only_the_other_way("05/09/2000", mdy));
  EXPECT_FALSE(read_only_the_other_way("2000-09-14", dmy));
  EXPECT_FALSE(read_only_the_other_way("31/31/2000", mdy));
}

// Prices become whole cents, and digits after the second decimal are cut, not rounded: "12.505"
// gives 1250. With the decimal comma a dot may only stand before a group of three digits, so
// "1.234,50" gives 123450 while "12.50" is refused instead of being read as 1250 dollars.
TEST(CsvValues, Numbers) {
  struct NumberCase {
    const char* text;
    bool decimal_comma;
    bool ok;
    int64_t cents;
  } prices[] = {{"12.50", false, true, 1250},
                {"12.5", false, true, 1250},
                {"12.505", false, true, 1250},
                {"12", false, true, 1200},
                {".5", false, true, 50},
                {"0", false, true, 0},
                {"12,50", false, false, 0},
                {"-1.00", false, false, 0},
                {"", false, false, 0},
                {".", false, false, 0},
                {"1e3", false, false, 0},
                {"null", false, false, 0},
                {"1,234.50", false, false, 0},
                // A dollar sign before the number.
                {"$12.50", false, true, 1250},
                {"$", false, false, 0},
                {"$$1", false, false, 0},
                {"12.50$", false, false, 0},
                // The decimal comma, dots between groups of three digits.
                {"12,50", true, true, 1250},
                {"12,5", true, true, 1250},
                {"1.234,50", true, true, 123450},
                {"1.234.567", true, true, 123456700},
                {"$1.234,5", true, true, 123450},
                {"12.50", true, false, 0},
                {"1.23,5", true, false, 0},
                {"1.2345", true, false, 0},
                {".234", true, false, 0},
                {"1..234", true, false, 0}};
  for (const NumberCase& c : prices) {
    // No case expects -1, so a call that reports success without setting the value fails the
    // comparison below.
    int64_t v = -1;
    EXPECT_EQ(parse_cents(c.text, v, c.decimal_comma), c.ok) << c.text << " " << c.decimal_comma;
    if (c.ok) {
      EXPECT_EQ(v, c.cents) << c.text;
    }
  }
  // Volumes are more lenient than prices: empty text is accepted as 0, grouping commas are
  // skipped, and a fraction is cut, so "1234,7" with the decimal comma gives 1234. A sign, letters
  // or a comma before the first digit are still refused.
  struct SharesCase {
    const char* text;
    bool decimal_comma;
    bool ok;
    int64_t shares;
  } volumes[] = {{"1234567", false, true, 1234567},
                 {"1,234,567", false, true, 1234567},
                 {"1200.0", false, true, 1200},
                 {"", false, true, 0},
                 {"12x", false, false, 0},
                 {"-5", false, false, 0},
                 {",5", false, false, 0},
                 {".", false, false, 0},
                 {"1.234.567", true, true, 1234567},
                 {"1234,7", true, true, 1234},
                 {"1,234,567", true, false, 0}};
  for (const SharesCase& c : volumes) {
    int64_t v = -1;
    EXPECT_EQ(parse_shares(c.text, v, c.decimal_comma), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.shares) << c.text;
    }
  }
  // Only the whole text counts: "nul" and "nulls" do not match. "0" is a value, not a missing
  // quote.
  for (const char* none : {"", "null", "NULL", "N/A", "n/a"}) EXPECT_TRUE(is_no_quote(none)) << none;
  for (const char* some : {"0", "nul", "NA", "-", "nulls"}) EXPECT_FALSE(is_no_quote(some)) << some;
}

TEST(CsvRows, ValuesAndProblems) {
  CsvColumns cols;
  std::string problem;
  ASSERT_TRUE(read_csv_header("Date,Symbol,Open,Close,Volume", false, cols, problem));
  CsvRow row;
  // The quoted "4,100" stays one field because of its quotes, and its comma is then skipped as
  // grouping, giving 4100. The symbol loses its blanks but keeps its lower case.
  ASSERT_TRUE(read_csv_row("2000-09-11, ibm ,1,123.89,\"4,100\"", cols, row, problem)) << problem;
  EXPECT_EQ(row.date, (FullDate{2000, 9, 11}));
  EXPECT_EQ(row.symbol, "ibm");
  EXPECT_EQ(row.cents, 12389);
  EXPECT_EQ(row.shares, 4100);
  // A close that says there is no quote: the row is read, without a value
  // (and without looking at the volume).
  for (const char* line : {"2000-09-08,IBM,1,,", "2000-09-08,IBM,null,null,null", "2000-09-08,IBM,1,N/A,x"}) {
    ASSERT_TRUE(read_csv_row(line, cols, row, problem)) << line << ": " << problem;
    EXPECT_TRUE(row.no_quote) << line;
    EXPECT_EQ(row.date, (FullDate{2000, 9, 8})) << line;
    // The same row object held 12389 cents from the read above, so 0 here also shows that old
    // values do not survive into a row without a quote.
    EXPECT_EQ(row.cents, 0) << line;
  }
  // A refused row still says which day and symbol it names, when it can.
  struct Case {
    const char* line;
    CsvValueForms forms;
    const char* problem;
    bool dated;
    const char* symbol;
  } cases[] = {
      {"2000-09-31,IBM,1,2,3", {}, "bad date '2000-09-31'", false, "IBM"},
      {"2000-09-11,IBM,1,12;5,3", {}, "bad close '12;5'", true, "IBM"},
      {"2000-09-11,IBM,1,2,many", {}, "bad volume 'many'", true, "IBM"},
      {"2000-09-11,IBM,1,2", {}, "the row has 4 fields, the Volume column is field 5", true, "IBM"},
      {"2000-09-11", {}, "the row has 1 field, the Volume column is field 5", true, ""},
      // What the other option would read is named.
      {"14/09/2000,IBM,1,2,3",
       {},
       "bad date '14/09/2000' (day first? --date-order dmy reads "
       "DD/MM/YYYY and DD.MM.YYYY)",
       false,
       "IBM"},
      {"09/14/2000,IBM,1,2,3",
       {DateOrder::kDayFirst, false},
       "bad date '09/14/2000' (month first? it is read without --date-order dmy)",
       false,
       "IBM"},
      {"2000-09-14,IBM,1,\"12,50\",3",
       {},
       "bad close '12,50' (a decimal comma? --decimal-comma reads it)",
       true,
       "IBM"},
      {"2000-09-14,IBM,1,12.50,3",
       {DateOrder::kMonthFirst, true},
       "bad close '12.50' (a decimal point? it is read without --decimal-comma)",
       true,
       "IBM"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(read_csv_row(c.line, cols, row, problem, nullptr, c.forms)) << c.line;
    EXPECT_EQ(problem, c.problem) << c.line;
    EXPECT_EQ(row.dated, c.dated) << c.line;
    EXPECT_EQ(row.symbol, c.symbol) << c.line;
  }
  // The options' forms in one row: day first, decimal comma, dollar sign.
  ASSERT_TRUE(read_csv_header("Date;Symbol;Open;Close;Volume", false, cols, problem));
  // The new header set the separator to a semicolon, which is what lets "$123,89" stay one field.
  // It gives 12389 cents, and the dots in "1.234.500" are grouping, giving 1234500 shares.
  ASSERT_TRUE(read_csv_row("14.09.2000;IBM;1;$123,89;1.234.500", cols, row, problem, nullptr,
                           {DateOrder::kDayFirst, true}))
      << problem;
  EXPECT_EQ(row.date, (FullDate{2000, 9, 14}));
  EXPECT_EQ(row.cents, 12389);
  EXPECT_EQ(row.shares, 1234500);
}

}  // namespace
}  // namespace zeb
