// The earnings screen driven through the memory kit: the quarter and
// valuation panels, the minus signs, the earnings file, and stepping.
#include "analyzer/screens/earnings_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "analyzer/screen_runs.h"
#include "core/base/atomic_file.h"
#include "core/base/text_format.h"
#include "tests/support/data_screen_rig.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

using testing::DataScreenRig;
using ui::kKeyEsc;

// Screen positions: the window's inside starts at row 2, column 1.
constexpr int kRow = 2, kCol = 1;
constexpr int kNextRow = kRow + 7, kPreviousRow = kRow + 11, kButtonCol = kCol + 8;

// Gives stock n the quarters (cents, from quarter 0) and the start code.
void set_quarters(DataScreenRig& t, int n, std::initializer_list<int> cents, int start_code) {
  ASSERT_TRUE(t.s.cache.get_stock(t.s.core, n));
  StockRecord& r = t.s.cache.current();
  for (int q = 0; q < 16; ++q) r.set_earnings(q, 0);
  int q = 0;
  for (int c : cents) r.set_earnings(q++, static_cast<int16_t>(c));
  r.set_earnings(kEarningsStartCode, static_cast<int16_t>(start_code));
  t.s.cache.store(t.s.core, n);
  t.s.cache.set_earnings_window(t.s.cache.window_first());  // the earnings file counts as read
}

// Inside columns `from` .. `to` of inside row `row` of screen `i`.
std::string inside(const DataScreenRig& t, int i, int row, int from, int to) {
  return t.seen(i, kRow + row, kCol + from, to - from + 1);
}

TEST(EarningsScreen, QuarterPanelOfTheExample) {
  DataScreenRig t;
  set_quarters(t, 1, {100, 110, 120, 130, 110}, 1291);
  t.key(kKeyEsc);
  run_earnings_screen(*t.kit, earnings_run(t.s));
  ASSERT_EQ(t.shown(), 1);
  EXPECT_NE(t.shot(0).row_text(1).find("  EARNINGS DATA  "), std::string::npos);
  EXPECT_EQ(inside(t, 0, 2, 3, 37), "           SYMBOL : 0001           ");
  EXPECT_EQ(inside(t, 0, 3, 3, 37), "           NAME : S1               ");
  EXPECT_EQ(inside(t, 0, 2, 41, 76), " QTR YR   QTR   YEAR    QTR   YEAR  ");
  EXPECT_EQ(inside(t, 0, 3, 41, 76), " --- --  -----  -----  -----  ----- ");
  const char* rows[] = {
      "MAR 91   1.00                      ",  // quarters 0 to 2: no sum
      "JUN 91   1.10                      ", "SEP 91   1.20                      ",
      "DEC 91   1.30   4.60               ",  // quarter 3: no growth
      "MAR 92   1.10   4.70    10%     8%",
      "JUN 92   0.00   0.00     0%     0%",  // after the last reported quarter
  };
  for (int q = 0; q < 6; ++q)
    EXPECT_EQ(inside(t, 0, 4 + q, 42, 75).substr(0, 34), std::string(rows[q]).substr(0, 34)) << q;
  EXPECT_EQ(inside(t, 0, 19, 42, 47), "DEC 94");
  EXPECT_EQ(inside(t, 0, 7, 8, 32), "       NEXT SYMBOL       ");
  EXPECT_EQ(inside(t, 0, 11, 8, 32), "     PREVIOUS SYMBOL     ");
  EXPECT_TRUE(t.files->saved.empty()) << "the screen writes nothing";
}

TEST(EarningsScreen, NegativesHaveTheirMinusApart) {
  DataScreenRig t;
  // Every quarter a loss of 0.10: every four-quarter sum and every EPS is -0.40.
  set_quarters(t, 1, {-10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10, -10}, 1291);
  t.key(kKeyEsc);
  run_earnings_screen(*t.kit, earnings_run(t.s));
  // Quarter 3: the quarter's minus at column 49, the sum's at 55; growth
  // of losses is 0%.
  EXPECT_EQ(inside(t, 0, 7, 48, 61), " - 0.10-  0.40");
  EXPECT_EQ(inside(t, 0, 8, 62, 75), "     0%     0%");
  EXPECT_EQ(inside(t, 0, 15, 14, 37), " LOW    HIGH    LAST    ");
  EXPECT_EQ(inside(t, 0, 17, 5, 34), "PRICE:   11.00   11.99   11.00");
  EXPECT_EQ(inside(t, 0, 18, 5, 34), " EPS :  - 0.40  - 0.40  - 0.40");
  EXPECT_EQ(inside(t, 0, 19, 5, 34), "  PE :    0.00    0.00    0.00");
}

TEST(EarningsScreen, StepsWrapThroughTheIndexAverage) {
  struct Case {
    std::vector<int> rows;  // buttons pressed, by screen row
    int stock;
  } cases[] = {{{kPreviousRow}, 0},
               {{kPreviousRow, kPreviousRow}, 3},
               {{kNextRow, kNextRow}, 3},
               {{kNextRow, kNextRow, kNextRow}, 0}};
  for (const Case& c : cases) {
    DataScreenRig t;
    for (int row : c.rows) t.click(row, kButtonCol);
    t.key(kKeyEsc);
    run_earnings_screen(*t.kit, earnings_run(t.s));
    EXPECT_EQ(t.s.current_stock, c.stock);
    EXPECT_EQ(inside(t, t.shown() - 1, 2, 3, 37),
              format_text("           SYMBOL : %4.4d           ", c.stock));
  }
}

TEST(EarningsScreen, ReadsTheEarningsFileForTheCacheWindow) {
  testing::ScratchDir root("zeb-earnings");
  std::filesystem::create_directories(root.path() / "ZEB2");
  const std::string eps =
      "------------------------------------------------------------\n"
      "S2                                        SECOND COMPANY\n"
      "------------------------------------------------------------\n"
      "12/91   1.00   1.10   1.20   1.30\n"
      "        1.10   0.00   0.00   0.00\n"
      "        0.00   0.00   0.00   0.00\n"
      "        0.00   0.00   0.00   0.00\n";
  ASSERT_TRUE(write_file_atomic(root.path() / "ZEB2" / "EPS.ZEB", eps));
  DataScreenRig t;
  t.s.core.dos = DosFileSystem::from_option(root.path().string());
  t.s.current_stock = 2;
  t.key(kKeyEsc);
  run_earnings_screen(*t.kit, earnings_run(t.s));
  EXPECT_EQ(inside(t, 0, 8, 42, 75), "MAR 92   1.10   4.70    10%     8%");
  EXPECT_EQ(t.s.current_stock, 2);
  EXPECT_TRUE(t.files->saved.empty()) << "the screen writes nothing";
}

}  // namespace
}  // namespace zeb
