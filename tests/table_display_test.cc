// The table display and the table log: the page as the window's area holds
// it, paging over the stock list, and the log byte for byte against small
// golden files (ZEB_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "analyzer/screen_runs.h"
#include "analyzer/screens/table_display.h"
#include "core/base/atomic_file.h"
#include "core/market/cache_stock_records.h"
#include "core/market/memory_stock_records.h"
#include "core/ui/event.h"
#include "tests/support/screen_rig.h"

namespace zeb {
namespace {

using testing::ScreenRig;
using namespace ui;

void set_column(ScreenRig& rig, int c, std::initializer_list<int> words, const char* name) {
  Column& col = rig.s.tables.column(0, c);
  int i = 0;
  for (int w : words) col.words[i++] = static_cast<int16_t>(w);
  rig.s.tables.name(0, c).set(name);
}

// Stock 1 holds a price on the last two days only: 123.45 with a volume of
// 1234567, then 0.05.
void two_priced_days(ScreenRig& rig) {
  StockRecord& r = rig.files->files["S1"];
  r.set_day(258, 12345, 1234567);
  r.set_day(259, 5, 40);
  rig.s.cache.reload(rig.s.core, 1);
}

void expect_golden(const std::string& name, const std::string& got) {
  const std::string path = std::string(ZEB_TEST_DATA) + "/table_log/" + name;
  if (std::getenv("ZEB_UPDATE_GOLDEN")) {
    ASSERT_TRUE(write_file_atomic(path, got));
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got, want.str()) << name;
}

// Area cell (row, col) on the screen: the window starts at (0, 0).
std::string shown(const CellGrid& g, int row, int col, int width) {
  return g.text_at(row + 1, col + 1, width);
}

TEST(TableDisplay, PerDayPageAndLog) {
  ScreenRig rig;
  two_priced_days(rig);
  set_column(rig, 0, {20, 0, 0, 0, 0, 0, 260, 260}, "CLOSING PRICE");
  set_column(rig, 1, {21, 0, 0, 0, 0, 0, 260, 260}, "DAILY VOLUME");
  rig.s.tables.name(0, 2).set("EMPTY SLOT");
  set_column(rig, 3, {20, 0, 0, 0, 0, 0, 260, 260}, "TRUNCATED STOCK VOLUME");
  rig.s.tables.table(0).set_name("TWO DAYS");
  rig.s.table_log = true;
  rig.keys({kKeyEsc});
  EXPECT_EQ(run_table_display(*rig.kit, table_run(rig.s)), TableDisplayEnd::kClosed);
  expect_golden("per_day.log", rig.s.core.log.memory());

  const CellGrid& g = rig.shot(0);
  EXPECT_NE(g.row_text(0).find("  Table Function Values  "), std::string::npos);
  struct Placed {
    int row, col;
    const char* text;
  } cases[] = {
      {0, 13, "CLOSING  "},
      {1, 13, "PRICE    "},
      {0, 43, "TRUNCATED"},
      {1, 43, "STOCK    "},
      {2, 43, "VOLUME   "},
      {0, 33, "EMPTY    "},
      {2, 0, "DAY   DATE  "},
      {3, 0, "--- -------- --------- --------- --------- --------- "},
      {4, 13, "     1.00"},
      {5, 13, "  No Data"},
      {5, 23, "  No Data"},
      // After the empty slot that ended the evaluation: no data (and a blank
      // field in the log).
      {4, 43, "  No Data"},
      {5, 43, "  No Data"},
  };
  for (const Placed& p : cases)
    EXPECT_EQ(shown(g, p.row, p.col, static_cast<int>(std::string(p.text).size())), p.text) << p.row;
}

// The heading lines and the DAY and DATE columns stay in view while the
// values scroll; Home and End go to the first and the last rows, End
// showing the current trading day above AVG, MIN and MAX.
TEST(TableDisplay, HeadingsAndRowLabelsStayWhileValuesScroll) {
  ScreenRig rig;
  two_priced_days(rig);
  set_column(rig, 0, {20, 0, 0, 0, 0, 0, 260, 260}, "CLOSING PRICE");
  set_column(rig, 1, {21, 0, 0, 0, 0, 0, 260, 260}, "DAILY VOLUME");
  rig.keys({kKeyPgDn, kKeyRight, kKeyEnd, kKeyHome, kKeyEsc});
  EXPECT_EQ(run_table_display(*rig.kit, table_run(rig.s)), TableDisplayEnd::kClosed);
  ASSERT_EQ(rig.shots.size(), 5u);
  struct Seen {
    int shot, row, col;  // area rows 0 to 3 and columns 0 to 12 stay where they are
    const char* text;
  } cases[] = {
      {0, 4, 0, "001 01/06/92      1.00"},
      // PgDn: 18 day rows on (the rows below the headings), the headings stay.
      {1, 0, 0, "             CLOSING   DAILY    "},
      {1, 2, 0, "DAY   DATE  "},
      {1, 3, 0, "--- -------- --------- ---------"},
      {1, 4, 0, "019 01/30/92   No Data   No Data"},
      // Right: the values and their headings move, the labels stay.
      {2, 0, 0, "             DAILY    "},
      {2, 4, 0, "019 01/30/92   No Data"},
      // End: the last day row (the current trading day), then the statistics.
      {3, 17, 0, "259 12/31/92   1234567"},
      {3, 18, 0, "260 01/01/93        40"},
      {3, 21, 0, "         MAX   1234567"},
      {3, 2, 0, "DAY   DATE  "},
      // Home: the first row again, still scrolled sideways.
      {4, 4, 0, "001 01/06/92         1"},
  };
  for (const Seen& c : cases) {
    const std::string want = c.text;
    EXPECT_EQ(shown(rig.shot(c.shot), c.row, c.col, static_cast<int>(want.size())), want)
        << c.shot << " " << c.row;
  }
}

TEST(TableDisplay, PageRowsAndValueTexts) {
  ScreenRig rig;
  two_priced_days(rig);
  set_column(rig, 0, {20, 0, 0, 0, 0, 0, 260, 260}, "PRICE");
  set_column(rig, 1, {21, 0, 0, 0, 0, 0, 260, 260}, "VOLUME");
  set_column(rig, 2, {40, 0, 0, 0, 10, 5, 1, 0}, "PRICE LESS 0.10");
  std::vector<StockRecord> records{StockRecord(), rig.files->files["S1"]};
  MemoryStockRecords stocks(records);
  const TablePage page = build_table_page({rig.s.tables, 0, rig.s.results, stocks, rig.s.core.calendar,
                                           rig.s.core.run, rig.s.engine, 1, "S1", 0, false});
  ASSERT_EQ(page.rows.size(), 267u);
  EXPECT_EQ(page.rows[262].substr(0, 32), "259 12/31/92    123.45   1234567");
  EXPECT_EQ(page.rows[263].substr(0, 42), "260 01/01/93      0.05        40 -    0.05");
  EXPECT_EQ(page.rows[4].substr(0, 32), "001 01/06/92      1.00         1");
  EXPECT_EQ(page.rows[5].substr(0, 32), "002 01/07/92   No Data   No Data");
  EXPECT_EQ(page.rows[264].substr(0, 22), "         AVG     41.50");
  EXPECT_EQ(page.rows[265].substr(0, 22), "         MIN      0.05");
  EXPECT_EQ(page.rows[266].substr(0, 22), "         MAX    123.45");
  EXPECT_TRUE(page.log.empty());
  EXPECT_EQ(page.last_stock, -1);
}

// A comparison table over three stocks, two per page: the first page holds
// stocks 1 and 2, the second stock 3 and the index average; each page is a
// whole block of the log.
TEST(TableDisplay, ComparisonPagesAndLog) {
  ScreenRig rig;
  rig.s.core.run.stocks_per_page = 2;
  // Rising, falling and flat prices over the last twenty days.
  const int step[] = {0, 25, -40, 0};
  for (int n = 1; n <= 3; ++n) {
    StockRecord& r = rig.files->files["S" + std::to_string(n)];
    for (int d = 240; d < 260; ++d) r.set_day(d, 5000 * n + step[n] * (d - 240), 1000 * n + d);
  }
  rig.s.cache.reload(rig.s.core, 1);
  set_column(rig, 0, {180, 0, 2, 241, 250, 2, 251, 260}, "PRICE COMPARISON");
  set_column(rig, 1, {181, 0, 1, 241, 250, 0, 251, 260}, "VOLUME COMPARISON");
  rig.s.tables.table(0).set_name("COMPARE");
  rig.s.table_log = true;
  rig.keys({kKeyTab, kKeyEsc});
  run_table_display(*rig.kit, table_run(rig.s));
  expect_golden("comparison.log", rig.s.core.log.memory());
  ASSERT_EQ(rig.shots.size(), 2u);
  EXPECT_EQ(shown(rig.shot(0), 2, 0, 12), " #   SYMBOL ");
  EXPECT_EQ(shown(rig.shot(0), 4, 0, 12), "0000 S1     ");
  EXPECT_EQ(shown(rig.shot(0), 5, 0, 12), "0001 S2     ");
  EXPECT_EQ(shown(rig.shot(1), 4, 0, 12), "0000 S3     ");
  EXPECT_EQ(shown(rig.shot(1), 5, 0, 12), "0001 INDEX  ");
  EXPECT_EQ(shown(rig.shot(1), 6, 0, 9), "     AVG ");
  // The last stock row labelled is the current stock now: the index.
  EXPECT_EQ(rig.s.current_stock, 0);
  // The page start outlasts the display: the daily stock data screen's
  // groups start there.
  EXPECT_EQ(rig.s.page_start, 2);
}

// A per-day function in a comparison table has no value for a stock row:
// it shows no data rather than what an earlier evaluation left there.
TEST(TableDisplay, PerDayColumnOfAComparisonTableShowsNoData) {
  ScreenRig rig;
  rig.s.core.run.stocks_per_page = 5;
  set_column(rig, 0, {180, 0, 2, 251, 260, 2, 251, 260}, "P");
  set_column(rig, 1, {20, 0, 0, 0, 0, 0, 260, 260}, "PRICE");
  rig.s.results.stock_slot(1)[0] = 4242;
  CacheStockRecords stocks(rig.s.core, rig.s.cache);
  const TablePage page = build_table_page({rig.s.tables, 0, rig.s.results, stocks, rig.s.core.calendar,
                                           rig.s.core.run, rig.s.engine, 1, "S1", 0, false});
  EXPECT_EQ(page.rows[4].substr(23, 9), "  No Data");
  EXPECT_EQ(page.rows[8].substr(23, 9), "  No Data");  // AVG after the four rows
}

TEST(TableDisplay, PagingRules) {
  struct Case {
    int stocks, per_page;
    std::vector<int> keys;
    size_t pages;  // windows shown
  } cases[] = {
      {3, 2, {kKeyTab, kKeyTab}, 2},  // Tab on the last page leaves
      {3, 2, {kKeyShiftTab}, 1},      // Shift-Tab on the first page leaves
      {3, 2, {kKeyTab, kKeyShiftTab, kKeyEsc}, 3},
      {3, 2, {kKeyTab, kKeyF1}, 2},            // F1 after a Tab leaves
      {2, 5, {kKeyTab, kKeyTab, kKeyEsc}, 3},  // one page holds all: Tab shows it again
  };
  for (const Case& c : cases) {
    ScreenRig rig(c.stocks);
    rig.s.core.run.stocks_per_page = c.per_page;
    set_column(rig, 0, {180, 0, 2, 251, 260, 2, 251, 260}, "P");
    for (int k : c.keys) rig.mem->push_key(k);
    run_table_display(*rig.kit, table_run(rig.s));
    EXPECT_EQ(rig.shots.size(), c.pages) << c.keys.size();
    EXPECT_TRUE(rig.mem->script_empty());
  }
}

// Twelve columns: ten on the screen without rules, all twelve in the log.
TEST(TableDisplay, TwelveColumns) {
  ScreenRig rig(3, 10, 12);
  two_priced_days(rig);
  for (int c = 0; c < 12; ++c)
    set_column(rig, c, {20, 0, 0, 0, 0, 0, 260, 260}, ("COL" + std::to_string(c + 1)).c_str());
  std::vector<StockRecord> records{StockRecord(), rig.files->files["S1"]};
  MemoryStockRecords stocks(records);
  const TablePage page = build_table_page({rig.s.tables, 0, rig.s.results, stocks, rig.s.core.calendar,
                                           rig.s.core.run, rig.s.engine, 1, "S1", 0, true});
  EXPECT_EQ(page.rows[3].substr(0, 24), "--- --------            ");
  EXPECT_EQ(page.rows[0].substr(103, 9), "COL10    ");
  EXPECT_EQ(page.rows[0].find("COL11"), std::string::npos);
  EXPECT_NE(page.log.find(" COL11       COL12    "), std::string::npos);
  const size_t last = page.log.rfind("\n           MAX  ");
  ASSERT_NE(last, std::string::npos);
  EXPECT_EQ(page.log.size() - last, 17 + 12 * 12u);
}

}  // namespace
}  // namespace zeb
