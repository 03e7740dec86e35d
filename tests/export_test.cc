#include "analyzer/export.h"

#include <gtest/gtest.h>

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

struct ExportFixture : EngineFixture {
  using EngineFixture::EngineFixture;
  std::string csv, error;
  int run(const char* table, const char* stock) {
    csv.clear();
    ExportInput in{tables, stocks, calendar, settings, kept, result,
                   [](int slot) { return "D" + std::to_string(slot); }};
    return export_table_csv(in, table, stock, csv, error);
  }
};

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
  f.set(2, {40, 0, 0, 0, 40, 5, 1, 12});
  // Column 4 empty, column 5 after it: evaluation ended at the empty slot,
  // so column 5 has no data (empty fields), not zeros or stale values.
  f.tables.name(0, 4).set("NOT REACHED");
  f.set(4, {21, 0, 0, 0, 0, 0, 260, 260});
  ASSERT_EQ(f.run("1", "aaa"), kExportOk) << f.error;
  const auto lines = lines_of(f.csv);
  ASSERT_EQ(lines.size(), 1u + 260 + 3);
  EXPECT_EQ(lines[0], "DAY,DATE,PRICE,VOLUME OF IT,LESS 12.40,,NOT REACHED");
  EXPECT_EQ(lines[1], "001,D0,12.34,100,-0.06,,");  // slot 0: current day 259
  EXPECT_EQ(lines[2], "002,D1,12.95,200,0.55,,");
  EXPECT_EQ(lines[3], "003,D2,,,,,");  // no price: no data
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
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "#,SYMBOL,LAST PRICE");
  EXPECT_EQ(lines[1].substr(0, 9), "0000,AAA,");
  EXPECT_EQ(lines[2].substr(0, 9), "0001,BBB,");
  EXPECT_EQ(lines[3].substr(0, 4), "AVG,");
  EXPECT_EQ(lines[6].substr(0, 9), "0000,CCC,");
  EXPECT_EQ(lines[7].substr(0, 11), "0001,INDEX,");  // the last page ends with the index average
  EXPECT_EQ(lines[10].substr(0, 4), "MAX,");

  f.settings.stocks_per_page = 0;  // no stock rows: only the statistics, without data
  ASSERT_EQ(f.run("1", "1"), kExportOk);
  EXPECT_EQ(lines_of(f.csv), (std::vector<std::string>{"#,SYMBOL,LAST PRICE", "AVG,,", "MIN,,",
                                                         "MAX,,"}));
}

TEST(Export, BadArgumentsAreRefused) {
  ExportFixture f(three_stocks());
  f.set(0, {20});
  struct Case { const char* table; const char* stock; };
  const Case cases[] = {{"0", "1"}, {"11", "1"}, {"x", "1"}, {"1", "3"}, {"1", "-1"},
                        {"1", "NOSUCH"}, {"1", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(f.run(c.table, c.stock), kExportBadArgument) << c.table << " " << c.stock;
    EXPECT_FALSE(f.error.empty());
  }
  EXPECT_EQ(f.run("10", "bbb"), kExportOk);
}

TEST(Export, CommandLineOptions) {
  AnalyzerOptions o;
  std::string error;
  ASSERT_TRUE(parse_analyzer_options({"--export", "3", "--stock=IBM", "START.ZEB"}, o, error));
  EXPECT_TRUE(o.has_export);
  EXPECT_EQ(o.export_table, "3");
  EXPECT_EQ(o.export_stock, "IBM");
  EXPECT_EQ(o.start_list, "START.ZEB");
  AnalyzerOptions d;
  ASSERT_TRUE(parse_analyzer_options({"--export=1"}, d, error));
  EXPECT_EQ(d.export_stock, "1");
  EXPECT_FALSE(parse_analyzer_options({"--export"}, d, error));
}

}  // namespace
}  // namespace zeb
