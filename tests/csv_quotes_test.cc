// The CSV quote reader: header lines as vendors write them, fields with
// quotes and the three separators, the date and number forms, and the
// problems of bad rows.
#include "updater/csv_quotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeb {
namespace {

// Checks the CSV reader one function at a time with tables of input and expected outcome. CsvLines
// cuts a text into numbered lines, read_csv_header() turns a header line into a CsvColumns, and
// read_csv_row() uses those columns to pick and convert the fields of a data line. A refusal is a
// false return with the reason in the problem string.
TEST(CsvHeader, FindsTheColumnsInAnyCaseAndSpelling) {
  // Columns count from 0, and -1 stands for one that is absent. The adjusted flag picks the close:
  // the same first line gives column 4 without it and 5 with it. Angle brackets, stars, blanks and
  // underscores in the names make no difference.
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
      // The first of two columns of one name counts.
      {"Date,Close,Close", false, ',', 0, -1, 1, -1},
  };
  for (const Case& c : cases) {
    CsvColumns cols;
    std::string problem;
    ASSERT_TRUE(read_csv_header(c.line, c.adjusted, cols, problem)) << c.line << ": " << problem;
    EXPECT_EQ(cols.separator, c.separator) << c.line;
    EXPECT_EQ(cols.date, c.date) << c.line;
    EXPECT_EQ(cols.symbol, c.symbol) << c.line;
    EXPECT_EQ(cols.close, c.close) << c.line;
    EXPECT_EQ(cols.volume, c.volume) << c.line;
  }
}

TEST(CsvHeader, SaysWhatIsMissing) {
  // A missing Symbol or Volume is no error, but with the adjusted flag a plain Close isn't taken
  // in place of Adj Close.
  struct Case {
    const char* line;
    bool adjusted;
    const char* problem;
  } cases[] = {
      {"2000-01-03,12.50,1000", false, "no header line: the first line holds data"},
      {"When,Price,Shares", false, "no Date column"},
      {"Date,Open,Volume", false, "no Close column"},
      {"Date,Close,Volume", true, "no Adj Close column"},
      {"", false, "no Date column"},
  };
  for (const Case& c : cases) {
    CsvColumns cols;
    std::string problem;
    EXPECT_FALSE(read_csv_header(c.line, c.adjusted, cols, problem)) << c.line;
    // rfind from position 0 can match at the start alone, so the message may go on after the
    // expected text.
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.line << ": " << problem;
  }
}

TEST(CsvFields, QuotesSeparatorsAndBlanks) {
  // A separator at the end adds an empty last field. Doubled quotes stay doubled, a quote left
  // open runs to the end of the line, and text between a closing quote and the next separator is
  // dropped.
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
    const int n = split_csv_fields(c.line, c.separator, f, 8);
    ASSERT_EQ(n, static_cast<int>(c.fields.size())) << c.line;
    for (int i = 0; i < n; ++i) EXPECT_EQ(f[i], c.fields[static_cast<size_t>(i)]) << c.line;
  }
  std::string_view few[2];
  // The array size caps the count: of four fields two come back, and the second is 2 rather than
  // the rest of the line.
  EXPECT_EQ(split_csv_fields("1,2,3,4", ',', few, 2), 2);
  EXPECT_EQ(few[1], "2");
  EXPECT_EQ(split_csv_fields("1", ',', few, 2), 1);
}

TEST(CsvLines, ByteOrderMarkCrLfAndAnUnendedLastLine) {
  CsvLines lines("\xEF\xBB\xBF" "Date,Close\r\n2000-01-03,1\r\n\r\nlast");
  std::string_view line;
  int number = 0;
  std::vector<std::string> got;
  while (lines.next(line, number)) got.push_back(std::to_string(number) + ":" + std::string(line));
  EXPECT_EQ(got, (std::vector<std::string>{"1:Date,Close", "2:2000-01-03,1", "3:", "4:last"}));
}

TEST(CsvValues, DatesAndNumbers) {
  // The forms are strict: two digits for month and day, four for the year, and a day that exists,
  // so 29 February passes in 2000 but not in 1900. A time after a blank or a T is ignored.
  struct DateCase {
    const char* text;
    bool ok;
    FullDate date;
  } dates[] = {
      {"2000-09-11", true, {2000, 9, 11}},  {"20000911", true, {2000, 9, 11}},
      {"09/11/2000", true, {2000, 9, 11}},  {"2000-09-11 16:00:00", true, {2000, 9, 11}},
      {"2000-09-11T16:00", true, {2000, 9, 11}}, {"2000-02-29", true, {2000, 2, 29}},
      {"1900-02-29", false, {}},            {"2000-13-01", false, {}},
      {"2000-04-31", false, {}},            {"11/09/00", false, {}},
      {"2000-9-11", false, {}},             {"2000/09/11", false, {}},
      {"", false, {}},                      {"0999-01-01", false, {}},
  };
  for (const DateCase& c : dates) {
    FullDate d;
    EXPECT_EQ(parse_quote_date(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.date) << c.text;
    }
  }
  // Digits past the second decimal are cut, not rounded: 12.505 gives 1250. A comma is refused
  // here but accepted between digit groups in a volume, and an empty price is an error where an
  // empty volume is 0.
  struct NumberCase {
    const char* text;
    bool ok;
    int64_t cents;
  } prices[] = {{"12.50", true, 1250}, {"12.5", true, 1250}, {"12.505", true, 1250},
                {"12", true, 1200},    {".5", true, 50},     {"0", true, 0},
                {"12,50", false, 0},   {"-1.00", false, 0},  {"", false, 0},
                {".", false, 0},       {"1e3", false, 0},    {"null", false, 0}};
  for (const NumberCase& c : prices) {
    int64_t v = -1;
    EXPECT_EQ(parse_cents(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.cents) << c.text;
    }
  }
  struct SharesCase {
    const char* text;
    bool ok;
    int64_t shares;
  } volumes[] = {{"1234567", true, 1234567}, {"1,234,567", true, 1234567}, {"1200.0", true, 1200},
                 {"", true, 0},              {"12x", false, 0},            {"-5", false, 0},
                 {",5", false, 0},           {".", false, 0}};
  for (const SharesCase& c : volumes) {
    int64_t v = -1;
    EXPECT_EQ(parse_shares(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.shares) << c.text;
    }
  }
}

TEST(CsvRows, ValuesAndProblems) {
  CsvColumns cols;
  std::string problem;
  ASSERT_TRUE(read_csv_header("Date,Symbol,Open,Close,Volume", false, cols, problem));
  CsvRow row;
  ASSERT_TRUE(read_csv_row("2000-09-11, ibm ,1,123.89,\"4,100\"", cols, row, problem)) << problem;
  EXPECT_EQ(row.date, (FullDate{2000, 9, 11}));
  // The symbol is trimmed but keeps its case, and the volume below stays in single shares, not
  // hundreds.
  EXPECT_EQ(row.symbol, "ibm");
  EXPECT_EQ(row.cents, 12389);
  EXPECT_EQ(row.shares, 4100);
  // Messages count fields from 1, so Volume at column 4 is field 5. A row with nothing but a date
  // is told about Volume, the last column needed, not about Close.
  struct Case {
    const char* line;
    const char* problem;
  } cases[] = {
      {"2000-09-31,IBM,1,2,3", "bad date '2000-09-31'"},
      {"2000-09-11,IBM,1,12;5,3", "bad close '12;5'"},
      {"2000-09-11,IBM,1,,3", "bad close ''"},
      {"2000-09-11,IBM,1,2,many", "bad volume 'many'"},
      {"2000-09-11,IBM,1,2", "the row has 4 fields, the Volume column is field 5"},
      {"2000-09-11", "the row has 1 field, the Volume column is field 5"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(read_csv_row(c.line, cols, row, problem)) << c.line;
    EXPECT_EQ(problem, c.problem) << c.line;
  }
}

}  // namespace
}  // namespace zeb
