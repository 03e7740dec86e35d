// The CSV import over stock records in memory, on the sample's calendar
// (trading year 2000, current trading day 180, Monday 11 September 2000):
// which rows land in which slots, what a malformed input says, and that it
// changes nothing else.
#include "updater/csv_import.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/market/memory_stock_records.h"
#include "tests/support/calendars.h"

namespace zeb {
namespace {

// Runs CSV texts through the importer against stock records in memory and compares the outcome
// with a fresh copy of those records. A test fills an ImportRun through import(), which sets up
// the calendar, feeds the texts in turn and closes with finish(). Messages gather in Collected,
// and changes() turns the stored records into a map of differing slots. Tests compare that whole
// map, so a slot written by mistake fails them just as a missing one does.
struct Collected : CsvImportOutput, ReportSink {
  std::vector<std::string> problems, progress_lines, reports;
  void problem(std::string_view t) override { problems.emplace_back(t); }
  void progress(std::string_view t) override { progress_lines.emplace_back(t); }
  void report(std::string_view line) override { reports.emplace_back(line); }
  void overprint(std::string_view) override {}
  void status(int, std::string_view) override {}
};

// Stocks IBM, GE and T, every slot d holding 100.00 + d cents and volume d.
MemoryStockRecords sample_stocks() {
  std::vector<StockRecord> records(4);
  const char* symbols[] = {"INDEX", "IBM", "GE", "T"};
  for (int s = 0; s < 4; ++s) {
    records[static_cast<size_t>(s)].set_symbol(symbols[s]);
    if (s == 0) continue;
    // No price here is 0, so a slot that the import empties shows up as changed, even slot 0,
    // whose volume is 0 from the start.
    for (int d = 0; d < kTradingDays; ++d) records[static_cast<size_t>(s)].set_day(d, 10000 + d, d);
  }
  return MemoryStockRecords(records);
}

struct Day {
  int cents;
  int volume;
  friend bool operator==(const Day&, const Day&) = default;
};
void PrintTo(const Day& d, std::ostream* os) { *os << d.cents << "c/" << d.volume; }
using Changes = std::map<std::pair<int, int>, Day>;  // (stock, slot) -> day

struct ImportRun {
  MemoryStockRecords stocks = sample_stocks();
  Collected out;
  CsvImportResult result;
  // Every slot that differs from the records before the run.
  Changes changes() const {
    Changes c;
    const MemoryStockRecords before = sample_stocks();
    for (int s = 1; s <= 3; ++s)
      for (int d = 0; d < kTradingDays; ++d) {
        const StockRecord& r = stocks.record(s);
        if (r.price_cents(d) != before.record(s).price_cents(d) || r.volume(d) != before.record(s).volume(d))
          c[{s, d}] = {r.price_cents(d), r.volume(d)};
      }
    return c;
  }
};

void import(ImportRun& run, const std::vector<std::pair<std::string, std::string>>& files,
            const CsvImportOptions& options = {}) {
  CoreState core;
  core.calendar = testing_support::calendar_state(0, 4, 3, 1, 180);
  CsvImport csv(core, run.stocks, run.out, run.out, options);
  for (const auto& [name, text] : files) csv.add_text(name, text);
  run.result = csv.finish();
}

TEST(CsvImport, RowsOfTheTradingYearLandInTheirSlots) {
  ImportRun run;
  import(run,
         {{ "data/ibm.csv",
            "Date,Open,High,Low,Close,Adj Close,Volume\n"
            "1998-06-01,1,1,1,1.00,1,100\n"          // two years back: outside
            "1999-09-10,1,1,1,2.00,1,100\n"          // slot 179 of 1999: outside
            "1999-09-14,1,1,1,132.51,1,12530700\n"   // slot 181 of 1999
            "2000-09-06,1,1,1,120.00,1,500\n"        // slot 177
            "2000-09-11,1,1,1,123.89,1,4100\n" }});  // slot 180
  EXPECT_EQ(run.out.problems, std::vector<std::string>{});
  // The storing of a historical update: the days between a stock's first
  // and last row that have none are emptied; volumes in hundreds of shares.
  // The rows run from the oldest day (181, in 1999) to the newest (180):
  // every other day of the ring lies between them.
  Changes expected;
  for (int d = 0; d < kTradingDays; ++d) expected[{1, d}] = {0, 0};
  expected[{1, 181}] = {13251, 125307};
  expected[{1, 177}] = {12000, 5};
  expected[{1, 180}] = {12389, 41};
  EXPECT_EQ(run.changes(), expected);
  EXPECT_EQ(run.stocks.writes(), std::vector<int>{1});
  EXPECT_EQ(run.out.progress_lines.front(),
            "data/ibm.csv: 5 rows: 3 taken, 2 outside the trading year, 0 skipped");
  EXPECT_EQ(run.result.exit_status(), 0);
  EXPECT_EQ(run.result.stocks_written, 1);
  EXPECT_NE(std::find(run.out.reports.begin(), run.out.reports.end(), ">>> Days Updated = 3   "),
            run.out.reports.end());
}

TEST(CsvImport, OneDailyFileWithEverySymbol) {
  ImportRun run;
  import(run,
         {{ "2000-09-11.csv",
            "\"Ticker\";\"Date\";\"Close\";\"Volume\"\r\n"
            "\"ibm\";\"09/11/2000\";\"123.89\";\"4,100\"\r\n"
            "GE;20000911;58.5;12000\r\n" }});
  EXPECT_EQ(run.out.problems, std::vector<std::string>{});
  EXPECT_EQ(run.changes(), (Changes{{{1, 180}, {12389, 41}}, {{2, 180}, {5850, 120}}}));
  EXPECT_EQ(run.stocks.writes(), (std::vector<int>{1, 2}));
}

// One file with a Date column and a column of closes per symbol (the
// sample's own data/dj30-closes-1999-2000.csv has this shape): each column
// goes to its stock as a file of that symbol would, without volumes; each
// close counts as a row, and a column that names no listed stock is
// reported and left out.
TEST(CsvImport, OneFileWithAColumnOfClosesPerSymbol) {
  ImportRun run;
  import(run,
         {{ "closes.csv",
            "\n"
            "DATE,IBM,GE,XYZ\n"
            "2000-09-08,120.00,57.00,1.00\n"  // slot 179
            "2000-09-11,123.89,,2.00\n" }});  // slot 180; GE without a quote
  EXPECT_EQ(run.changes(), (Changes{{{1, 179}, {12000, 0}}, {{1, 180}, {12389, 0}}, {{2, 179}, {5700, 0}}}));
  EXPECT_EQ(run.stocks.writes(), (std::vector<int>{1, 2}));
  EXPECT_EQ(
      run.out.problems,
      std::vector<std::string>{"closes.csv:3: symbol XYZ is not in the stock list (its rows are left out)"});
  EXPECT_EQ(run.out.progress_lines.front(),
            "closes.csv: 6 rows: 3 taken, 0 outside the trading year, 1 without a quote, 2 skipped");
  EXPECT_EQ(run.result.files, 1);
  EXPECT_EQ(run.result.exit_status(), 1);

  // Without a column that names a listed stock it is no such file.
  ImportRun none;
  import(none, {{ "other.csv", "Date,Price\n2000-09-11,1.00\n" }});
  EXPECT_EQ(none.out.problems, std::vector<std::string>{"other.csv:1: no Close column in the header line"});
  EXPECT_TRUE(none.changes().empty());
}

TEST(CsvImport, AdjustedClosesOnRequest) {
  ImportRun run;
  import(run,
         {{ "IBM.csv",
            "Date,Close,Adj Close,Volume\n2000-09-11,123.89,61.95,4100\n" }},
         {.adjusted = true});
  EXPECT_EQ(run.changes(), (Changes{{{1, 180}, {6195, 41}}}));
}

// Each malformed input: its messages (file and line named), its counts, and
// no change but the rows that were good.
TEST(CsvImport, MalformedInputsAreReportedAndChangeNothingElse) {
  const std::string h = "Date,Close,Volume\n";
  struct Case {
    const char* what;
    std::string name, text;
    std::vector<std::string> problems;
    std::string progress;
    Changes changes;
  } cases[] = {
      {"no header",
       "IBM.csv",
       "2000-09-11,123.89,4100\n2000-09-08,1,1\n",
       {"IBM.csv:1: no header line: the first line holds data, not the names of the columns"},
       "IBM.csv: 2 rows: 0 taken, 0 outside the trading year, 2 skipped",
       {}},
      {"unknown columns",
       "IBM.csv",
       "When,Price,Shares\n2000-09-11,123.89,4100\n",
       {"IBM.csv:1: no Date column in the header line"},
       "IBM.csv: 1 rows: 0 taken, 0 outside the trading year, 1 skipped",
       {}},
      {"empty file",
       "IBM.csv",
       "\n  \n",
       {"IBM.csv: no header line: the file holds no lines"},
       "IBM.csv: 0 rows: 0 taken, 0 outside the trading year, 0 skipped",
       {}},
      {"bad dates",
       "IBM.csv",
       h + "2000-09-31,1,1\n09/11/00,1,1\n2000-09-11,123.89,4100\n",
       {"IBM.csv:2: bad date '2000-09-31'", "IBM.csv:3: bad date '09/11/00'"},
       "IBM.csv: 3 rows: 1 taken, 0 outside the trading year, 2 skipped",
       {{{1, 180}, {12389, 41}}}},
      {"bad numbers",
       "IBM.csv",
       h + "2000-09-11,12x,1\n2000-09-08,12.00,lots\n2000-09-07,-1,5\n",
       {"IBM.csv:2: bad close '12x'", "IBM.csv:3: bad volume 'lots'", "IBM.csv:4: bad close '-1'"},
       "IBM.csv: 3 rows: 0 taken, 0 outside the trading year, 3 skipped",
       {}},
      {"a short row",
       "IBM.csv",
       h + "2000-09-11,123.89\n",
       {"IBM.csv:2: the row has 2 fields, the Volume column is field 3"},
       "IBM.csv: 1 rows: 0 taken, 0 outside the trading year, 1 skipped",
       {}},
      {"blank lines, byte-order mark, CR LF",
       "IBM.csv",
       "\xEF\xBB\xBF\r\nDate,Close,Volume\r\n\r\n2000-09-11,123.89,4100\r\n   \r\n",
       {},
       "IBM.csv: 1 rows: 1 taken, 0 outside the trading year, 0 skipped",
       {{{1, 180}, {12389, 41}}}},
      {"a symbol not in the stock list",
       "day.csv",
       "Symbol,Date,Close\nXYZ,2000-09-11,5\nIBM,2000-09-11,123.89\nxyz,2000-09-08,6\n",
       {"day.csv:2: symbol XYZ is not in the stock list (its rows are left out)"},
       "day.csv: 3 rows: 1 taken, 0 outside the trading year, 2 skipped",
       {{{1, 180}, {12389, 0}}}},
      {"dates in the future",
       "IBM.csv",
       h + "2000-09-11,123.89,4100\n2000-09-12,124,1\n2000-09-13,125,1\n",
       {"IBM.csv:3: 2 rows are dated after the system date 2000-09-11, not stored (the first on "
        "this line); updater --set-date moves the date"},
       "IBM.csv: 3 rows: 1 taken, 0 outside the trading year, 2 skipped",
       {{{1, 180}, {12389, 41}}}},
      {"a close the stock file cannot hold",
       "IBM.csv",
       h + "2000-09-11,12000,1\n",
       {"IBM.csv:2: close 12000.00 above 9999.99"},
       "IBM.csv: 1 rows: 0 taken, 0 outside the trading year, 1 skipped",
       {}},
      // Days and months could be taken for one another: the file is left
      // out whole, the rows before the first day above 12 too.
      {"day-first dates read month first",
       "IBM.csv",
       h + "01/09/2000,1,1\n05/09/2000,2,1\n13/08/2000,3,1\n",
       {"IBM.csv:4: date '13/08/2000' is day first, the dates are read month first: the file is left "
        "out (--date-order dmy reads day-first dates)"},
       "IBM.csv: 3 rows: 0 taken, 0 outside the trading year, 3 skipped",
       {}},
      {"dotted dates read month first",
       "IBM.csv",
       "Date;Close\n11.09.2000;123,89\n",
       {"IBM.csv:2: date '11.09.2000' is day first, the dates are read month first: the file is left "
        "out (--date-order dmy reads day-first dates)"},
       "IBM.csv: 1 rows: 0 taken, 0 outside the trading year, 1 skipped",
       {}},
      {"a decimal comma without the option",
       "IBM.csv",
       "Date;Close\n2000-09-11;123,89\n",
       {"IBM.csv:2: bad close '123,89' (a decimal comma? --decimal-comma reads it)"},
       "IBM.csv: 1 rows: 0 taken, 0 outside the trading year, 1 skipped",
       {}},
      {"a market suffix the stock list does not know",
       "IBM.XX.csv",
       h + "2000-09-11,123.89,4100\n",
       {"IBM.XX.csv:2: symbol IBM.XX is not in the stock list (its rows are left out); IBM is: "
        "--suffix .XX reads it as IBM"},
       "IBM.XX.csv: 1 rows: 0 taken, 0 outside the trading year, 1 skipped",
       {}},
      {"the largest close it holds, and one cent more; volumes cut at 9999999 hundreds",
       "IBM.csv",
       h + "2000-09-11,9999.99,1000000000\n2000-09-08,10000.00,1\n",
       {"IBM.csv:3: close 10000.00 above 9999.99"},
       "IBM.csv: 2 rows: 1 taken, 0 outside the trading year, 1 skipped",
       {{{1, 180}, {999999, 9999999}}}},
  };
  for (const Case& c : cases) {
    ImportRun run;
    import(run, {{ c.name, c.text }});
    EXPECT_EQ(run.out.problems, c.problems) << c.what;
    ASSERT_FALSE(run.out.progress_lines.empty()) << c.what;
    EXPECT_EQ(run.out.progress_lines.front(), c.progress) << c.what;
    EXPECT_EQ(run.changes(), c.changes) << c.what;
    EXPECT_EQ(run.stocks.writes(), c.changes.empty() ? std::vector<int>{} : std::vector<int>{1}) << c.what;
    EXPECT_EQ(run.result.exit_status(), c.problems.empty() ? 0 : 1) << c.what;
  }
}

// A row that is skipped leaves the day it names as it was; only the days
// that no row names (or whose close says there is no quote) are emptied
// between the stock's first and last stored days. The sample's slots:
// 101..104 are 23..26 May 2000, 105..108 29 May..1 June, 109 Friday 2
// June, 110..112 5..7 June.
TEST(CsvImport, SkippedRowsKeepTheirDays) {
  const std::string rows[] = {
      "2000-05-23,100.00,1000",    // 101
      "2000-05-24,12.x0,1000",     // 102: bad close, kept
      "2000-05-26,101.00,1000",    // 104; 103 has no row: emptied
      "2000-05-29,99999.00,1000",  // 105: above 9999.99, kept
      "2000-05-30,102.00,lots",    // 106: bad volume, kept
      "2000-05-31,102.00,1000",    // 107
      "2000-06-01,103.00,1000",    // 108
      "2000-0x-02,103.50,1000",    // a bad date: the day between 108 and 110 (109) kept
      "2000-06-05,104.00,1000",    // 110
      "2000-06-06,null,null",      // 111: no quote, emptied
      "2000-06-07,105.00,1000",    // 112
  };
  const Changes expected = {{{1, 101}, {10000, 10}}, {{1, 103}, {0, 0}},      {{1, 104}, {10100, 10}},
                            {{1, 107}, {10200, 10}}, {{1, 108}, {10300, 10}}, {{1, 110}, {10400, 10}},
                            {{1, 111}, {0, 0}},      {{1, 112}, {10500, 10}}};
  std::string oldest_first = "Date,Close,Volume\n", newest_first = oldest_first;
  for (const std::string& row : rows) oldest_first += row + "\n";
  for (auto it = std::rbegin(rows); it != std::rend(rows); ++it) newest_first += *it + "\n";
  for (const std::string& text : {oldest_first, newest_first}) {
    ImportRun run;
    import(run, {{ "IBM.csv", text }});
    EXPECT_EQ(run.out.problems.size(), 4u);
    EXPECT_EQ(run.out.progress_lines.front(),
              "IBM.csv: 11 rows: 6 taken, 0 outside the trading year, 1 without a quote, 4 skipped");
    EXPECT_EQ(run.changes(), expected) << text;
    EXPECT_EQ(run.result.exit_status(), 1);
  }
  // In a file of every symbol the bad date keeps the days of its own stock.
  ImportRun run;
  import(run,
         {{ "day.csv",
            "Symbol,Date,Close\nIBM,2000-06-01,1\nGE,2000-06-01,2\nIBM,2000-06-0x,1\n"
            "GE,2000-06-05,2\nIBM,2000-06-05,1\n" }});
  EXPECT_EQ(run.changes(), (Changes{{{1, 108}, {100, 0}},
                                    {{1, 110}, {100, 0}},
                                    {{2, 108}, {200, 0}},
                                    {{2, 109}, {0, 0}},
                                    {{2, 110}, {200, 0}}}));
}

// The shapes of today's downloads, each stored in slot 180 (Monday, 11
// September 2000): IBM at 123.89 with 4100 shares.
TEST(CsvImport, FilesAsRealDownloadsHaveThem) {
  const CsvImportOptions plain;
  CsvImportOptions day_first;
  day_first.forms = {DateOrder::kDayFirst, true};
  CsvImportOptions us_suffix;
  us_suffix.suffix = "us";
  struct Case {
    const char* what;
    std::string name, text;
    CsvImportOptions options;
  } cases[] = {
      {"a broker's download, newest first", "IBM.csv",
       "Date,Close/Last,Volume,Open,High,Low\n09/11/2000,$123.89,4100,$1.00,$1.00,$1.00\n"
       "09/08/2000,N/A,0,$1.00,$1.00,$1.00\n",
       plain},
      {"a bulk download's file of one stock", "data/daily/us/ibm.us.txt",
       "Date,Open,High,Low,Close,Volume,OpenInt\n2000-09-11,1,1,1,123.89,4100,0\n", plain},
      {"a bulk download's ticker column", "ibm.us.txt",
       "<TICKER>,<PER>,<DATE>,<TIME>,<OPEN>,<HIGH>,<LOW>,<CLOSE>,<VOL>,<OPENINT>\n"
       "IBM.US,D,20000911,000000,1,1,1,123.89,4100,0\n",
       plain},
      {"--suffix", "ibm.us.csv", "Date,Close,Volume\n2000/09/11,123.89,4100\n", us_suffix},
      {"day, month name, year", "IBM.csv", "Date,Close,Volume\n11-Sep-2000,123.89,4100\n", plain},
      {"month name, day, year", "IBM.csv",
       "\"Date\",\"Close\",\"Volume\"\n\"Sep 11, 2000\",\"123.89\",\"4,100\"\n", plain},
      {"day first, decimal comma", "IBM.csv", "Date;Close;Volume\n11.09.2000;123,89;4.100\n08/09/2000;;0\n",
       day_first},
      {"an adjusted close of null", "IBM.csv",
       "Date,Open,High,Low,Close,Adj Close,Volume\n2000-09-08,null,null,null,null,null,null\n"
       "2000-09-11,1,1,1,123.89,1,4100\n",
       plain},
  };
  for (const Case& c : cases) {
    ImportRun run;
    import(run, {{ c.name, c.text }}, c.options);
    EXPECT_EQ(run.out.problems, std::vector<std::string>{}) << c.what;
    EXPECT_EQ(run.changes(), (Changes{{{1, 180}, {12389, 41}}})) << c.what;
    EXPECT_EQ(run.result.exit_status(), 0) << c.what;
  }
  // Rows without a quote are counted, not skipped.
  ImportRun run;
  import(run,
         {{ "IBM.csv",
            "Date,Close,Volume\n2000-09-06,120.00,500\n2000-09-07,N/A,\n"
            "2000-09-08,null,null\n2000-09-11,123.89,4100\n" }});
  EXPECT_EQ(run.out.problems, std::vector<std::string>{});
  EXPECT_EQ(
      run.changes(),
      (Changes{{{1, 177}, {12000, 5}}, {{1, 178}, {0, 0}}, {{1, 179}, {0, 0}}, {{1, 180}, {12389, 41}}}));
  EXPECT_EQ(run.out.progress_lines.front(),
            "IBM.csv: 4 rows: 2 taken, 0 outside the trading year, 2 without a quote, 0 skipped");
  EXPECT_EQ(run.out.progress_lines.back(),
            "1 file: 4 rows: 2 taken, 0 outside the trading year, 2 without a quote, 0 skipped; 1 stock "
            "file written");
  EXPECT_EQ(run.result.exit_status(), 0);
}

TEST(CsvImport, AStockFileThatCannotBeWrittenIsReportedAndTheOthersAreWritten) {
  ImportRun run;
  run.stocks.fail_writes_of(1);
  import(run, {{ "day.csv", "Symbol,Date,Close\nIBM,2000-09-11,1\nGE,2000-09-11,2\nT,2000-09-11,3\n" }});
  ASSERT_EQ(run.out.problems.size(), 1u);
  EXPECT_EQ(run.out.problems[0].rfind("IBM: stock file not written", 0), 0u) << run.out.problems[0];
  EXPECT_EQ(run.stocks.writes(), (std::vector<int>{2, 3}));
  EXPECT_EQ(run.result.exit_status(), 1);
  EXPECT_EQ(run.out.progress_lines.back(),
            "1 file: 3 rows: 3 taken, 0 outside the trading year, 0 skipped; 2 stock files written");
}

TEST(CsvImport, SymbolFromTheFileName) {
  EXPECT_EQ(symbol_from_file_name("/data/quotes/ibm.csv"), "IBM");
  EXPECT_EQ(symbol_from_file_name("C:\\q\\Brk.B.txt"), "BRK.B");
  EXPECT_EQ(symbol_from_file_name("T"), "T");
  EXPECT_EQ(symbol_from_file_name(".csv"), ".CSV");
  for (const char* suffix : {"US", "us", "L", "TO", "DE"}) EXPECT_TRUE(is_market_suffix(suffix)) << suffix;
  for (const char* ending : {"A", "B", "", "USA", "X"}) EXPECT_FALSE(is_market_suffix(ending)) << ending;
}

// A symbol that is listed whole wins over a market suffix (BRK.B is not BRK),
// and a suffix is dropped only when the symbol before it is listed.
TEST(CsvImport, MarketSuffixesAreDroppedOnlyWhenTheSymbolIsNotListed) {
  std::vector<StockRecord> records(4);
  const char* symbols[] = {"INDEX", "BRK", "BRK.B", "VOD.L"};
  for (int s = 0; s < 4; ++s) records[static_cast<size_t>(s)].set_symbol(symbols[s]);
  MemoryStockRecords stocks(records);
  CoreState core;
  core.calendar = testing_support::calendar_state(0, 4, 3, 1, 180);
  Collected out;
  CsvImport csv(core, stocks, out, out, {});
  csv.add_text("day.csv",
               "Symbol,Date,Close\nbrk.us,2000-09-11,1\nBRK.B,2000-09-11,2\nVOD.L,2000-09-11,3\n"
               "BRK.X,2000-09-11,4\n");
  csv.finish();
  EXPECT_EQ(stocks.record(1).price_cents(180), 100);
  EXPECT_EQ(stocks.record(2).price_cents(180), 200);
  EXPECT_EQ(stocks.record(3).price_cents(180), 300);
  EXPECT_EQ(out.problems,
            std::vector<std::string>{"day.csv:5: symbol BRK.X is not in the stock list (its rows "
                                     "are left out); BRK is: --suffix .X reads it as BRK"});
}

}  // namespace
}  // namespace zeb
