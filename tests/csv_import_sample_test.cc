// "updater --import-csv" as a user runs it on a copy of the sample
// installation, with CSV files made from the sample's real data (the Dow
// Jones closes of 1999 and 2000): one file per symbol into an installation
// without stock data, and one daily file with every symbol into the full
// sample; read back through the analyzer's export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// The sample's closes: date (YYYY-MM-DD) -> symbol -> close as written.
struct Closes {
  std::vector<std::string> symbols;
  std::map<std::string, std::map<std::string, std::string>> by_date;
};

std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string f; std::getline(in, f, sep);) out.push_back(f);
  if (!line.empty() && line.back() == sep) out.emplace_back();
  return out;
}

Closes sample_closes() {
  Closes c;
  std::ifstream in(fs::path(ZEB_SOURCE_DIR) / "sample/data/dj30-closes-1999-2000.csv");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> head = split(line, ',');
  c.symbols.assign(head.begin() + 1, head.end());
  while (std::getline(in, line)) {
    std::vector<std::string> f = split(line, ',');
    for (size_t i = 1; i < f.size() && i <= c.symbols.size(); ++i)
      if (!f[i].empty()) c.by_date[f[0]][c.symbols[i - 1]] = f[i];
  }
  return c;
}

// "17.6" as the export shows it: "17.60".
std::string two_decimals(const std::string& close) {
  const size_t dot = close.find('.');
  if (dot == std::string::npos) return close + ".00";
  return (close + "00").substr(0, dot + 3);
}

class CsvImportSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = scratch_.path() / "root";
    fs::copy(fs::path(ZEB_SOURCE_DIR) / "sample", root_, fs::copy_options::recursive);
    ASSERT_EQ(testing::command_status(bin("tools/make_sample") + " '" + root_.string() + "' >/dev/null"), 0);
    closes_ = sample_closes();
  }
  static std::string bin(const std::string& program) {
    return "'" + (fs::path(ZEB_BINARY_DIR) / program).string() + "'";
  }
  int updater(const std::string& args) {
    return testing::command_status("TERM=dumb " + bin("updater/updater") + " --root '" + root_.string() +
                                   "' " + args + " </dev/null >'" + out_path().string() + "' 2>'" +
                                   err_path().string() + "'");
  }
  std::string text(const fs::path& p) {
    std::string s;
    (void)read_file(p, s);
    return s;
  }
  fs::path out_path() { return scratch_.path() / "stdout"; }
  fs::path err_path() { return scratch_.path() / "stderr"; }
  // Export table 1 for a stock: rows of DAY, DATE, CLOSING PRICE, ... .
  std::vector<std::vector<std::string>> export_rows(const std::string& stock) {
    const std::string out = testing::command_output(bin("analyzer/analyzer") + " --root '" + root_.string() +
                                                    "' --export 1 --stock " + stock + " 2>/dev/null");
    std::vector<std::vector<std::string>> rows;
    std::stringstream in(out);
    std::string line;
    std::getline(in, line);  // the heading
    // The day rows only (the statistics rows after them have no date).
    while (std::getline(in, line)) {
      std::vector<std::string> row = split(line, ',');
      if (row.size() > 1 && !row[1].empty()) rows.push_back(std::move(row));
    }
    return rows;
  }
  // MM/DD/YY of the export as the CSV's YYYY-MM-DD.
  static std::string iso(const std::string& us) {
    return (us.substr(6, 2) < "40" ? "20" : "19") + us.substr(6, 2) + "-" + us.substr(0, 2) + "-" +
           us.substr(3, 2);
  }

  // Files as a vendor gives them: every day of both years, columns beyond
  // the ones used, one file per symbol named after it. Their paths, each
  // quoted and after a blank, for the command line.
  std::string per_symbol_files() {
    const fs::path csv = scratch_.path() / "csv";
    fs::create_directories(csv);
    std::string files;
    for (const std::string& symbol : closes_.symbols) {
      std::string body = "Date,Open,High,Low,Close,Adj Close,Volume\n";
      for (const auto& [date, by_symbol] : closes_.by_date) {
        auto it = by_symbol.find(symbol);
        if (it != by_symbol.end()) body += date + ",0,0,0," + it->second + "," + it->second + ",1234500\n";
      }
      EXPECT_TRUE(write_file_atomic(csv / (symbol + ".csv"), body));
      files += " '" + (csv / (symbol + ".csv")).string() + "'";
    }
    return files;
  }

  testing::ScratchDir scratch_{"csv-import-sample"};
  fs::path root_;
  Closes closes_;
};

TEST_F(CsvImportSampleTest, PerSymbolFilesIntoAnInstallationWithoutStockData) {
  const std::string files = per_symbol_files();
  for (const auto& entry : fs::directory_iterator(root_ / "ZEB2" / "DATA")) fs::remove(entry.path());

  // The data run to the end of 2000: the calendar goes there first.
  ASSERT_EQ(updater("--set-date 2000-12-29"), 0) << text(err_path());
  ASSERT_EQ(updater("--import-csv" + files), 0) << text(err_path());
  EXPECT_EQ(text(err_path()), "");
  const std::string out = text(out_path());
  EXPECT_NE(out.find("/IBM.csv: 504 rows: 252 taken, 252 outside the trading year, 0 skipped\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("30 files: 15120 rows: 7560 taken, 7560 outside the trading year, 0 skipped; "
                     "30 stock files written\n"),
            std::string::npos)
      << out;

  for (const char* symbol : {"IBM", "T", "MSFT", "AA"}) {
    int matched = 0;
    for (const auto& row : export_rows(symbol)) {
      ASSERT_GE(row.size(), 8u) << symbol;
      const auto day = closes_.by_date.find(iso(row[1]));
      const bool traded = day != closes_.by_date.end() && day->second.count(symbol);
      EXPECT_EQ(row[2], traded ? two_decimals(day->second.at(symbol)) : "") << symbol << " " << row[1];
      if (traded) {
        EXPECT_EQ(row[7], "12345") << symbol << " " << row[1];  // DAILY VOLUME, hundreds
        ++matched;
      }
    }
    EXPECT_EQ(matched, 252) << symbol;
  }
}

// History that reaches past the sample's system date goes in with one
// command: --move-date takes the date to the files' newest day (29 December
// 2000) as --set-date would, without --force (no stored day is dropped that
// the files do not bring again), and the import fills every day.
TEST_F(CsvImportSampleTest, MoveDateTakesTheDateToTheNewestDayOfTheFiles) {
  const std::string files = per_symbol_files();
  ASSERT_EQ(updater("--import-csv" + files + " --move-date"), 0) << text(err_path());
  EXPECT_EQ(text(err_path()), "");
  const std::string out = text(out_path());
  // 11 September to 29 December 2000: 79 weekdays.
  EXPECT_EQ(out.rfind("System date = 12/29/2000 = DAY 260 of trading year 2000 (79 trading days on)\n", 0),
            0u)
      << out;
  EXPECT_NE(out.find("30 files: 15120 rows: 7560 taken, 7560 outside the trading year, 0 skipped; "
                     "30 stock files written\n"),
            std::string::npos)
      << out;
  for (const char* symbol : {"IBM", "AA"}) {
    int matched = 0;
    for (const auto& row : export_rows(symbol)) {
      const auto day = closes_.by_date.find(iso(row[1]));
      const bool traded = day != closes_.by_date.end() && day->second.count(symbol);
      EXPECT_EQ(row[2], traded ? two_decimals(day->second.at(symbol)) : "") << symbol << " " << row[1];
      matched += traded;
    }
    EXPECT_EQ(matched, 252) << symbol;
  }
  // Run again: the date is the files' newest day already and stays.
  ASSERT_EQ(updater("--import-csv" + files + " --move-date"), 0) << text(err_path());
  EXPECT_EQ(text(out_path()).find("System date"), std::string::npos) << text(out_path());
}

TEST_F(CsvImportSampleTest, OneDailyFileWithEverySymbolChangesThatDayOnly) {
  const std::vector<std::vector<std::string>> before = export_rows("IBM");
  ASSERT_FALSE(before.empty());
  // The closes of Monday, 11 September 2000 (the sample's system date), as
  // a semicolon-separated file with quoted fields and a Ticker column.
  std::string body = "\"Ticker\";\"Date\";\"Close\";\"Volume\"\r\n";
  for (const auto& [symbol, close] : closes_.by_date.at("2000-09-11"))
    body += "\"" + symbol + "\";\"09/11/2000\";\"" + close + "\";\"2,500,000\"\r\n";
  const fs::path file = scratch_.path() / "quotes-2000-09-11.csv";
  ASSERT_TRUE(write_file_atomic(file, body));

  ASSERT_EQ(updater("--import-csv '" + file.string() + "'"), 0) << text(err_path());
  EXPECT_NE(text(out_path())
                .find("quotes-2000-09-11.csv: 30 rows: 30 taken, 0 outside the trading "
                      "year, 0 skipped\n"),
            std::string::npos);
  const std::vector<std::vector<std::string>> after = export_rows("IBM");
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i][1] != "09/11/00") {
      EXPECT_EQ(after[i], before[i]) << after[i][1];
      continue;
    }
    ++changed;
    EXPECT_EQ(after[i][2], two_decimals(closes_.by_date.at("2000-09-11").at("IBM")));
    EXPECT_EQ(after[i][7], "25000");
  }
  EXPECT_EQ(changed, 1);
}

// Files as two other sources give them, through the command line: a bulk
// download's ek.us.txt (Eastman Kodak, a stock of the sample), and a
// day-first file with decimal commas, which needs the two options.
TEST_F(CsvImportSampleTest, DownloadShapesThroughTheCommandLine) {
  const fs::path ek = scratch_.path() / "ek.us.txt";
  ASSERT_TRUE(
      write_file_atomic(ek, "Date,Open,High,Low,Close,Volume,OpenInt\n2000-09-11,1,1,1,61.25,250000,0\n"));
  const fs::path ibm = scratch_.path() / "IBM.csv";
  ASSERT_TRUE(write_file_atomic(ibm, "Date;Close;Volume\n11.09.2000;123,89;1.234.500\n"));

  // The options hold for every file of a run: the day-first file is left
  // out without them, and goes in with them on its own.
  EXPECT_EQ(updater("--import-csv '" + ek.string() + "' '" + ibm.string() + "'"), 1);
  EXPECT_EQ(text(err_path()),
            "updater: " + ibm.string() +
                ":2: date '11.09.2000' is day first, the dates are "
                "read month first: the file is left out (--date-order dmy reads day-first dates)\n");
  EXPECT_EQ(updater("--import-csv '" + ibm.string() + "' --date-order dmy --decimal-comma"), 0)
      << text(err_path());
  EXPECT_EQ(text(err_path()), "");
  const std::string dump = [&] {
    return testing::command_output(bin("tools/dump_record") + " --root '" + root_.string() + "' EK") +
           testing::command_output(bin("tools/dump_record") + " --root '" + root_.string() + "' IBM");
  }();
  EXPECT_NE(dump.find("180 09/11/00 61.25 2500\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("180 09/11/00 123.89 12345\n"), std::string::npos) << dump;
}

TEST_F(CsvImportSampleTest, AFileThatCannotBeReadLeavesTheOthersAndBadCommandLines) {
  const fs::path ibm = scratch_.path() / "IBM.csv";
  ASSERT_TRUE(write_file_atomic(ibm, "Date,Close\n2000-09-11,99.50\n"));
  const fs::path missing = scratch_.path() / "missing.csv";
  // A directory named as a file (a shell pattern that was not expanded
  // into its files) says so.
  const fs::path folder = scratch_.path() / "quotes";
  fs::create_directories(folder);
  EXPECT_EQ(updater("--import-csv '" + missing.string() + "' '" + folder.string() + "' '" + ibm.string() +
                    "' -- '\\ZEB2\\START.ZEB'"),
            1);
  EXPECT_NE(text(err_path()).find("updater: " + missing.string() + ": cannot be read: no such file\n"),
            std::string::npos)
      << text(err_path());
  EXPECT_NE(text(err_path())
                .find("updater: " + folder.string() +
                      ": cannot be read: a directory, not a file: "
                      "name the files in it (" +
                      folder.string() + "/*.csv)\n"),
            std::string::npos)
      << text(err_path());
  EXPECT_NE(text(out_path()).find("3 files: 1 rows: 1 taken"), std::string::npos) << text(out_path());
  EXPECT_NE(text(root_ / "ZEB2" / "LOG.ZEB").find("\r\n*** " + missing.string() + ": cannot be read"),
            std::string::npos);
  EXPECT_NE(testing::command_output(bin("tools/dump_record") + " --root '" + root_.string() + "' IBM")
                .find("180 09/11/00 99.50 "),
            std::string::npos);

  const std::string parameters = text(root_ / "ZEB2" / "PARMS.ZEB");
  for (const char* bad :
       {"--import-csv", "--adjusted", "--import-csv --adjusted", "--set-date 2000-12-29 --import-csv x.csv",
        "--decimal-comma", "--date-order dmy", "--suffix .us", "--import-csv x.csv --date-order ymd",
        "--import-csv x.csv --suffix ''"}) {
    EXPECT_EQ(updater(bad), 2) << bad;
    EXPECT_NE(text(err_path()).find("usage: updater"), std::string::npos) << bad;
  }
  EXPECT_EQ(text(root_ / "ZEB2" / "PARMS.ZEB"), parameters);
}

}  // namespace
}  // namespace zeb
