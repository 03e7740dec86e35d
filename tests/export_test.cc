/*
 * Checks the text that a table export produces, how its arguments are refused, its progress
 * messages and its command line options. Most tests fill a fixture with stock records, give
 * columns a name and words, run the export with the table and stock as text, and compare the
 * resulting lines. Prices are stored in cents and written with two decimals, volumes as whole
 * numbers, and a value without data as an empty field. Statistics follow the rows they cover, so
 * one stock takes 260 + 3 lines after the header.
 */
#include "analyzer/export.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "analyzer/options.h"
#include "support/engine_fixture.h"

namespace zeb {
namespace {

using testing::EngineFixture;
using testing::stock_with_days;

std::vector<std::string> lines_of(const std::string& csv) {
  std::vector<std::string> lines;
  std::istringstream in(csv);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Adds an export call to the engine fixture. Tables, settings and results stay in the fixture from
// one run to the next, so a test can change one setting and run again, and a run can meet the
// values an earlier one left.
struct ExportFixture : EngineFixture {
  using EngineFixture::EngineFixture;
  std::string csv, error;
  int run(const char* table, const char* stock) {
    // Emptied first, so the lines a test reads come from this run alone.
    csv.clear();
    // The date text is made from the day slot, so a row such as 102,D101 shows which slot it was
    // taken from.
    ExportInput in{tables,
                   stocks,
                   calendar,
                   settings,
                   kept,
                   result,
                   [](int slot) { return "D" + std::to_string(slot); }};
    return export_table_csv(in, table, stock, csv, error);
  }
};

// The position in the list is the stock number, with the index average at 0. AAA's third day has a
// volume of 300 but no price, which makes it a day without data.
std::vector<StockRecord> three_stocks() {
  StockRecord index = stock_with_days({1000, 1010}, {5, 6}, 259, "INDEX");
  StockRecord a = stock_with_days({1234, 1295, 0}, {100, 200, 300}, 259, "AAA");
  StockRecord b = stock_with_days({2000, 2100}, {7, 8}, 259, "BBB");
  return {index, a, b};
}

TEST(Export, PerDayTableRowsValuesAndStatistics) {
  ExportFixture f(three_stocks());
  f.tables.name(0, 0).set("PRICE");
  f.set(0, {20, 0, 0, 0, 0, 0, 260, 260});
  f.tables.name(0, 1).set("VOLUME OF IT   ");
  f.set(1, {21, 0, 0, 0, 0, 0, 260, 260});
  f.tables.name(0, 2).set("LESS 12.40");
  // Subtracts 12.40, held as 12 in the last word and 40 in word 4: 12.34 becomes -0.06 and 12.95
  // becomes 0.55.
  f.set(2, {40, 0, 0, 0, 40, 5, 1, 12});
  // Column 4 empty, column 5 after it: evaluation ended at the empty slot,
  // so column 5 has no data (empty fields), not zeros or stale values.
  f.tables.name(0, 4).set("NOT REACHED");
  f.set(4, {21, 0, 0, 0, 0, 0, 260, 260});
  // The symbol is AAA, so this also shows that case does not matter.
  ASSERT_EQ(f.run("1", "aaa"), kExportOk) << f.error;
  const auto lines = lines_of(f.csv);
  ASSERT_EQ(lines.size(), 1u + 260 + 3);
  // The trailing blanks of the second name are dropped. The unnamed empty column keeps its place
  // as an empty field, since the table reaches to the last column in use.
  EXPECT_EQ(lines[0], "DAY,DATE,PRICE,VOLUME OF IT,LESS 12.40,,NOT REACHED");
  EXPECT_EQ(lines[1], "001,D0,12.34,100,-0.06,,");  // slot 0: current day 259
  EXPECT_EQ(lines[2], "002,D1,12.95,200,0.55,,");
  EXPECT_EQ(lines[3], "003,D2,,,,,");  // no price: no data
  // Averages cover the two days with data and drop the fraction: (1234 + 1295) / 2 = 1264.5 gives
  // 12.64. The volume of 300 on the day without a price is left out, hence 150.
  EXPECT_EQ(lines[261], "AVG,,12.64,150,0.24,,");
  EXPECT_EQ(lines[262], "MIN,,12.34,100,-0.06,,");
  EXPECT_EQ(lines[263], "MAX,,12.95,200,0.55,,");
}

TEST(Export, DayNumbersFollowTheRingFromTheDayAfterTheCurrentOne) {
  ExportFixture f(three_stocks());
  f.calendar.current_day = 100;
  f.set(0, {20, 0, 0, 0, 0, 0, 260, 260});
  ASSERT_EQ(f.run("1", "0"), kExportOk);
  const auto lines = lines_of(f.csv);
  // The ring's oldest slot comes right after the current day, and day numbers are slot + 1: slot
  // 101 is written first as 102, slot 100 last as 101.
  EXPECT_EQ(lines[1].substr(0, 8), "102,D101");
  EXPECT_EQ(lines[260].substr(0, 8), "101,D100");
}

TEST(Export, ComparisonTableWritesEveryPageWithItsStatistics) {
  std::vector<StockRecord> records = three_stocks();
  records.push_back(stock_with_days({500}, {1}, 259, "CCC"));
  ExportFixture f(records);
  f.settings.stocks_per_page = 2;
  f.tables.name(0, 0).set("LAST PRICE");
  f.set(0, {180, 0, 0, 260, 260, 0, 260, 260});
  ASSERT_EQ(f.run("1", "1"), kExportOk) << f.error;
  const auto lines = lines_of(f.csv);
  // Three stocks and the index average fill two pages of 2 rows. Each page adds 3 statistics, so
  // there are 1 + 2 x (2 + 3) lines.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "#,SYMBOL,LAST PRICE");
  EXPECT_EQ(lines[1].substr(0, 9), "0000,AAA,");
  EXPECT_EQ(lines[2].substr(0, 9), "0001,BBB,");
  EXPECT_EQ(lines[3].substr(0, 4), "AVG,");
  // Row numbers start again at 0000 on each page.
  EXPECT_EQ(lines[6].substr(0, 9), "0000,CCC,");
  EXPECT_EQ(lines[7].substr(0, 11), "0001,INDEX,");  // the last page ends with the index average
  EXPECT_EQ(lines[10].substr(0, 4), "MAX,");

  // Pages of no rows would never get past the first stock, so the export must stop after one set
  // of statistics.
  f.settings.stocks_per_page = 0;  // no stock rows: only the statistics, without data
  ASSERT_EQ(f.run("1", "1"), kExportOk);
  EXPECT_EQ(lines_of(f.csv), (std::vector<std::string>{"#,SYMBOL,LAST PRICE", "AVG,,", "MIN,,", "MAX,,"}));
}

TEST(Export, BadArgumentsAreRefused) {
  ExportFixture f(three_stocks());
  f.set(0, {20});
  struct Case {
    const char* table;
    const char* stock;
  };
  // There are 10 tables and stocks 0 to 2, so 11 and 3 are the first numbers out of range.
  const Case cases[] = {{"0", "1"},  {"11", "1"},     {"x", "1"}, {"1", "3"},
                        {"1", "-1"}, {"1", "NOSUCH"}, {"1", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.run(c.table, c.stock), kExportBadArgument) << c.table << " " << c.stock;
    EXPECT_FALSE(f.error.empty());
  }
  // The last table is in range and exports without error although no column was set in it.
  EXPECT_EQ(f.run("10", "bbb"), kExportOk);
}

// Column 1 adds nothing to column 2, which lies to its right: it reads
// what the evaluation before left there. Alone, a stock's export has
// nothing before it (0.00); one stock of several must show the same, not
// the stock before it.
void price_via_the_right(ExportFixture& f) {
  f.tables.name(0, 0).set("RIGHT PRICE");
  // Word 6 names column 2 and the amount added is 0.00, so this column copies whatever column 2
  // holds when column 1 is computed.
  f.set(0, {40, 0, 0, 0, 0, 4, 2, 0});
  f.tables.name(0, 1).set("PRICE");
  f.set(1, {20, 0, 0, 0, 0, 0, 260, 260});
  f.tables.name(0, 2).set("VOLUME");
  f.set(2, {21, 0, 0, 0, 0, 0, 260, 260});
}

TEST(Export, SeveralStocksGiveEachStockTheRowsOfItsOwnExport) {
  ExportFixture f(three_stocks());
  price_via_the_right(f);
  // Each stock alone, as a run of its own (a result table of zeros): its
  // rows without the header.
  std::vector<std::vector<std::string>> alone;
  // The array index in alone is the stock number, because the stocks are run in the order 0, 1, 2.
  for (const char* stock : {"0", "1", "2"}) {
    f.result = ResultTable(f.tables.max_columns);
    ASSERT_EQ(f.run("1", stock), kExportOk) << f.error;
    std::vector<std::string> lines = lines_of(f.csv);
    lines.erase(lines.begin());
    alone.push_back(lines);
  }
  EXPECT_EQ(alone[2][0], "001,D0,0.00,20.00,7");

  // "all" leaves out the index average, which has to be named by 0. A list keeps its order and its
  // duplicates, and blanks around an item are ignored.
  struct Case {
    const char* argument;
    std::vector<int> stocks;
  } cases[] = {{"all", {1, 2}}, {"ALL", {1, 2}}, {"2, aaa ,0", {2, 1, 0}}, {"1,1", {1, 1}}};
  const char* symbols[] = {"INDEX", "AAA", "BBB"};
  for (const Case& c : cases) {
    // The result table still holds stock 2's values from the runs above, so the 0.00 expected in
    // the first column also requires the first stock of a run to start from zeros.
    ASSERT_EQ(f.run("1", c.argument), kExportOk) << c.argument << ": " << f.error;
    const auto lines = lines_of(f.csv);
    ASSERT_EQ(lines.size(), 1 + c.stocks.size() * (kTradingDays + 3)) << c.argument;
    EXPECT_EQ(lines[0], "STOCK,SYMBOL,DAY,DATE,RIGHT PRICE,PRICE,VOLUME") << c.argument;
    size_t at = 1;
    for (int stock : c.stocks)
      for (const std::string& row : alone[static_cast<size_t>(stock)])
        EXPECT_EQ(lines[at++], std::to_string(stock) + "," + symbols[stock] + "," + row) << c.argument;
  }
  ASSERT_EQ(f.run("1", "all"), kExportOk);
  const auto lines = lines_of(f.csv);
  EXPECT_EQ(lines[1], "1,AAA,001,D0,0.00,12.34,100");
  // Without a reset between stocks, the first column would show 12.34, left by stock 1.
  EXPECT_EQ(lines[1 + 263], "2,BBB,001,D0,0.00,20.00,7");
  EXPECT_EQ(lines[263 + 263], "2,BBB,MAX,,0.00,21.00,8");
}

TEST(Export, SeveralStocksRefused) {
  ExportFixture f(three_stocks());
  price_via_the_right(f);
  struct Case {
    const char* table;
    const char* stocks;
    const char* error;
  };
  // The message names the one item at fault, except for an empty item, where the whole list is
  // shown.
  const Case cases[] = {
      {"1", "1,,2", "an empty item in the stock list 1,,2"},
      {"1", "1,NOSUCH", "no stock NOSUCH (a stock number 0 to 2 or a symbol)"},
      {"1", "1,3", "no stock 3 (a stock number 0 to 2 or a symbol)"},
      {"1", ",", "an empty item in the stock list ,"},
      {"0", "all", "no table 0 (tables are numbered 1 to 10)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.run(c.table, c.stocks), kExportBadArgument) << c.stocks;
    EXPECT_EQ(f.error, c.error);
  }
  // A comparison table covers every stock already.
  f.tables.name(1, 0).set("LAST PRICE");
  // Written to the table directly, because the fixture's set fills the first table and this is the
  // second.
  f.tables.column(1, 0).words = {180, 0, 0, 260, 260, 0, 260, 260};
  EXPECT_EQ(f.run("2", "all"), kExportBadArgument);
  EXPECT_NE(f.error.find("comparison table"), std::string::npos) << f.error;
  EXPECT_EQ(f.run("2", "1,2"), kExportBadArgument);
  // A single stock is accepted for a comparison table; only "all" and lists are refused.
  EXPECT_EQ(f.run("2", "1"), kExportOk);
}

// "all" names every stock even where a stock's symbol is ALL, which the
// run then says how to name alone.
TEST(Export, AllNamesEveryStockAndTellsOfAStockCalledAll) {
  std::vector<StockRecord> records = three_stocks();
  records.push_back(stock_with_days({700}, {9}, 259, "ALL"));
  ExportFixture f(records);
  price_via_the_right(f);
  ASSERT_EQ(f.run("1", "all"), kExportOk);
  EXPECT_EQ(lines_of(f.csv).size(), 1u + 3 * 263);
  EXPECT_EQ(every_stock_note("all", f.stocks),
            "--stock all names every stock; stock 3 (symbol ALL) alone is --stock 3");
  EXPECT_EQ(every_stock_note("3", f.stocks), "");
  // Refused because of the 7: the stocks here go from 0 to 3.
  ASSERT_EQ(f.run("1", "7,ALL"), kExportBadArgument);
  ASSERT_EQ(f.run("1", "3,all"), kExportOk);  // in a list, ALL is the symbol
  EXPECT_EQ(lines_of(f.csv)[264].substr(0, 6), "3,ALL,");
  ExportFixture plain(three_stocks());
  EXPECT_EQ(every_stock_note("all", plain.stocks), "");
}

// A comma or a double quote in a name or symbol would move the fields after
// it: such fields are quoted.
TEST(Export, NamesAndSymbolsHoldingCommasOrQuotesAreQuoted) {
  ExportFixture f({stock_with_days({1000}, {5}, 259, "INDEX"), stock_with_days({1234}, {1}, 259, "A,B"),
                   stock_with_days({2000}, {2}, 259, "Q\"X")});
  f.tables.name(0, 0).set("PRICE, CLOSE");
  f.set(0, {20, 0, 0, 0, 0, 0, 260, 260});
  ASSERT_EQ(f.run("1", "all"), kExportOk);
  const auto lines = lines_of(f.csv);
  EXPECT_EQ(lines[0], "STOCK,SYMBOL,DAY,DATE,\"PRICE, CLOSE\"");
  EXPECT_EQ(lines[1], "1,\"A,B\",001,D0,12.34");
  // A double quote inside a quoted field is written twice.
  EXPECT_EQ(lines[264], "2,\"Q\"\"X\",001,D0,20.00");
  // The same column becomes a comparison column, because symbols are written on a different path
  // there and need the same quoting.
  f.tables.column(0, 0).words = {180, 0, 0, 260, 260, 0, 260, 260};
  f.settings.stocks_per_page = 10;
  ASSERT_EQ(f.run("1", "1"), kExportOk);
  EXPECT_EQ(lines_of(f.csv)[1].substr(0, 11), "0000,\"A,B\",");
}

// Progress says nothing in a run's first second, then at most a line a
// second, and the last count at the end when it said anything.
TEST(Export, ProgressAfterTheFirstSecondAtMostOnceASecond) {
  using Clock = StockProgress::Clock;
  const Clock::time_point start{};
  // The progress object reads the time through a function, so the test moves this variable instead
  // of waiting.
  Clock::time_point now = start;
  auto at = [&](int ms) { now = start + std::chrono::milliseconds(ms); };
  std::FILE* err = std::tmpfile();
  ASSERT_NE(err, nullptr);
  // Reads the file from its start, so it returns everything said since the file was made.
  auto said = [&] {
    std::fflush(err);
    std::rewind(err);
    std::string text;
    for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
    return text;
  };
  {
    StockProgress quick(err, [&] { return now; });
    at(900);
    quick.done(5, 5);
    // Even the closing count stays unsaid when the run ended within its first second.
    quick.finish();
    EXPECT_EQ(said(), "");
  }
  // The clock goes back before the next object is made, so that its first second runs from 0.
  at(0);
  StockProgress p(err, [&] { return now; });
  at(500), p.done(1, 10);
  // 1100 is past the first second and is said. 1500 comes only 400 ms later and is not; 2150 comes
  // 1050 ms later and is. 2300 is held back too, so finish has to say the count of 5.
  at(1100), p.done(2, 10);
  at(1500), p.done(3, 10);
  at(2150), p.done(4, 10);
  at(2300), p.done(5, 10);
  p.finish();
  EXPECT_EQ(said(), "analyzer: 2 of 10 stocks\nanalyzer: 4 of 10 stocks\nanalyzer: 5 of 10 stocks\n");
  // The last count is not said twice.
  std::FILE* again = std::tmpfile();
  ASSERT_NE(again, nullptr);
  // The helper said refers to err itself, so after the swap it reads the new empty file and the
  // earlier messages do not mix in.
  std::swap(err, again);
  at(0);
  StockProgress q(err, [&] { return now; });
  at(1500), q.done(7, 7);
  q.finish();
  EXPECT_EQ(said(), "analyzer: 7 of 7 stocks\n");
  std::fclose(again);
  std::fclose(err);
}

TEST(Export, CommandLineOptions) {
  AnalyzerOptions o;
  std::string error;
  // A value may follow its option as the next word or after an equals sign; a word that belongs to
  // no option is the start list. The table number stays text here and is judged by the export.
  ASSERT_TRUE(parse_analyzer_options({"--export", "3", "--stock=IBM", "START.ZEB"}, o, error));
  EXPECT_TRUE(o.has_export);
  EXPECT_EQ(o.export_table, "3");
  EXPECT_EQ(o.export_stock, "IBM");
  EXPECT_EQ(o.start_list, "START.ZEB");
  // A fresh object, so the stock seen below is the default and not the IBM parsed above.
  AnalyzerOptions d;
  ASSERT_TRUE(parse_analyzer_options({"--export=1"}, d, error));
  EXPECT_EQ(d.export_stock, "1");
  EXPECT_FALSE(parse_analyzer_options({"--export"}, d, error));
}

}  // namespace
}  // namespace zeb
