// The daily stock data screen driven through the memory kit: its layout,
// the groups, MODIFY VALUE and the write-back of changed stocks only.
#include "analyzer/screens/daily_data_screen.h"

#include <gtest/gtest.h>

#include "analyzer/screen_runs.h"
#include "core/base/atomic_file.h"
#include "tests/support/data_screen_rig.h"

namespace zeb {
namespace {

using testing::DataScreenRig;
using ui::kKeyEnter;
using ui::kKeyEsc;

constexpr int kListRow = DataScreenRig::kListRow, kListCol = DataScreenRig::kListCol;
// The top border of the option list; its first option is two rows lower, on row 17.
constexpr int kOptionListTop = 15;

// Numbered from 1 in the order of the buttons down the left side, which are on rows 9, 13, 17 and
// 21.
enum { kNextGroup = 1, kPreviousGroup = 2, kModify = 3, kOther = 4 };
// Numbered from 1 in the order of the lines in the option list.
enum { kLog = 1, kCancel = 2, kExit = 3 };

// Queues the keys and clicks first and then plays them: a test must push its whole input,
// including what closes the screen, before it calls run(). The cache has room for 52 stocks, or
// 130 with expanded memory, so a list of 300 never fits in it as a whole.
struct Driver {
  explicit Driver(int stocks = 3, bool expanded = false) : t(stocks, expanded ? 130 : 52, expanded) {}
  void press(int command) { t.press(command); }
  void option(int k) { t.option(kOptionListTop, k); }
  // MODIFY VALUE on visible line `line`, typing a new volume.
  void modify_volume(int line, const char* volume) {
    t.select_line(line);
    press(kModify);
    t.key(ui::kKeyDown);
    t.mem->push_text(volume);
    t.key(kKeyEnter);
  }
  void run() { run_daily_data_screen(*t.kit, data_screen_run(t.s)); }
  int day() const { return DataScreenRig::kCurrentDay; }

  DataScreenRig t;
};

TEST(DailyDataScreen, GroupOfAHundredStocks) {
  Driver d(100);
  d.press(kNextGroup);  // the whole list is one group: nothing happens
  d.t.key(kKeyEsc);
  d.run();
  // The first picture is the screen as it opens, the second the one after NEXT GROUP. Both must
  // show the same group.
  ASSERT_EQ(d.t.shown(), 2);
  for (int shot : {0, 1}) {
    EXPECT_NE(d.t.shot(shot).row_text(1).find("  DAILY STOCK DATA  "), std::string::npos);
    d.t.expect_texts(shot, {
                               {4, 9, " SYMBOL : 0001 "},
                               {5, 9, "     TO : 0100 "},
                               {4, 29, "SYMBOL     VOLUME     CLOSE COMPANY NAME  "},
                               {9, 9, "  NEXT GROUP  "},
                               {13, 9, "PREVIOUS GROUP"},
                               {17, 9, " MODIFY VALUE "},
                               {21, 9, "    OTHER     "},
                               {6, 29, "S1           1100     11.00 COMPANY 1    "},
                               {7, 29, "S2           1100     12.00 COMPANY 2    "},
                           });
  }
  EXPECT_EQ(d.t.s.page_start, 0);
}

// The option list (rows 15 to 23) and the MODIFY VALUE form as they open.
TEST(DailyDataScreen, OptionListAndFormLayout) {
  Driver d;
  d.option(kLog);
  d.t.select_line(1);
  d.press(kModify);
  // Enter goes to the open form, Esc then to the screen behind it.
  d.t.keys({kKeyEnter, kKeyEsc});
  d.run();
  EXPECT_NE(d.t.shot(1).row_text(15).find("  ZEB OPTIONS  "), std::string::npos);
  d.t.expect_texts(
      1, {{17, 11, " LOG DATA TO DISK  "}, {18, 11, " CANCEL CHANGES    "}, {19, 11, " EXIT              "}});
  // The form for S2 on the current trading day.
  EXPECT_NE(d.t.shot(4).row_text(16).find("  Modify Data Values  "), std::string::npos);
  d.t.expect_texts(4, {{18, 8, "SYMBOL NAME  :  S2     "},
                       {19, 8, "DATE         :  05/25/92"},
                       {20, 8, "ENTER PRICE  :     12.00"},
                       {21, 8, "ENTER VOLUME :      1100"}});
}

// A step is 260 stocks and the start stays within the list. From 100 a step back would give -160
// and stops at 0; from 260 a step forward would give 520, past the 300 stocks, and is not taken.
TEST(DailyDataScreen, GroupsPageBy260AndNotBelowZero) {
  struct Case {
    int stocks, start;
    int press;
    int want_start;
    const char *from, *to;
  } cases[] = {
      {300, 0, kNextGroup, 260, " SYMBOL : 0261 ", "     TO : 0300 "},
      {300, 0, kPreviousGroup, 0, " SYMBOL : 0001 ", "     TO : 0260 "},
      {300, 100, kPreviousGroup, 0, " SYMBOL : 0001 ", "     TO : 0260 "},
      {300, 260, kNextGroup, 260, " SYMBOL : 0261 ", "     TO : 0300 "},
  };
  for (const Case& c : cases) {
    Driver d(c.stocks);
    d.t.s.page_start = c.start;
    d.press(c.press);
    d.t.key(kKeyEsc);
    d.run();
    // The last picture is the screen after the group command, just before Esc closes it.
    const int last = d.t.shown() - 1;
    EXPECT_EQ(d.t.seen(last, 4, 9, 15), c.from) << c.start;
    EXPECT_EQ(d.t.seen(last, 5, 9, 15), c.to) << c.start;
    EXPECT_EQ(d.t.s.page_start, c.want_start) << "the group start outlasts the screen";
  }
}

TEST(DailyDataScreen, OnlyTheChangedStockIsWritten) {
  struct Case {
    const char* name;
    int stocks;
    // A positive number picks that option and 0 presses NEXT GROUP; -1 matches neither test below,
    // so that only the Esc queued for each case is left to close the screen.
    int leave;  // how the group is left: an option or NEXT GROUP (0)
    bool expanded;
  } cases[] = {{"EXIT", 3, kExit, false},
               {"Esc", 3, -1, false},
               {"NEXT GROUP", 300, 0, false},
               {"NEXT GROUP, expanded memory", 300, 0, true}};
  for (const Case& c : cases) {
    Driver d(c.stocks, c.expanded);
    d.t.s.current_stock = 3;
    d.modify_volume(1, "000004321");
    if (c.leave > 0) d.option(c.leave);
    if (c.leave == 0) d.press(kNextGroup);
    d.t.key(kKeyEsc);
    d.run();
    // Comparing the whole list shows that S2 was written exactly once and that no other stock of
    // the group was.
    EXPECT_EQ(d.t.files->saved, std::vector<std::string>{"S2"}) << c.name;
    EXPECT_EQ(d.t.file(2).volume(d.day()), 4321) << c.name;
    EXPECT_EQ(d.t.file(2).price_cents(d.day()), 1200) << c.name;
    EXPECT_EQ(d.t.file(2).volume(d.day() - 1), 1099) << c.name << ": other days untouched";
    EXPECT_FALSE(d.t.s.cache.data_changed()) << c.name;
    // The current stock is the one it was, and current.
    EXPECT_EQ(d.t.s.current_stock, 3) << c.name;
    EXPECT_EQ(d.t.s.cache.current().symbol_trimmed(), "S3") << c.name;
  }
}

TEST(DailyDataScreen, ModifiedLineKeepsTheCompanyName) {
  Driver d;
  d.modify_volume(0, "000004321");
  d.t.key(kKeyEsc);
  d.run();
  EXPECT_EQ(d.t.seen(d.t.shown() - 1, kListRow, kListCol, 41), "S1           4321     11.00 COMPANY 1    ");
}

TEST(DailyDataScreen, CancelChangesLeavesTheRecords) {
  Driver d;
  d.modify_volume(0, "000004321");
  // No Esc is queued after this, so CANCEL CHANGES itself has to end the screen.
  d.option(kCancel);
  d.run();
  EXPECT_TRUE(d.t.files->saved.empty());
  // Fetches the record again to see that the typed 4321 did not stay behind in the cache, where a
  // later write could have saved it.
  ASSERT_TRUE(d.t.s.cache.get_stock(d.t.s.core, 1));
  EXPECT_EQ(d.t.s.cache.current().volume(d.day()), 1100);
  EXPECT_FALSE(d.t.s.cache.data_changed());
}

TEST(DailyDataScreen, ModifyValueOnABlankLineDoesNothing) {
  Driver d;  // three stocks: line 4 is blank
  d.t.click(kListRow + 4, kListCol);
  d.press(kModify);
  d.t.key(kKeyEsc);
  d.run();
  // Three pictures: the opening, the one after the click and the one after MODIFY VALUE. An opened
  // form would be in the last.
  ASSERT_EQ(d.t.shown(), 3);
  EXPECT_FALSE(d.t.shows(2, "Modify Data Values"));
  EXPECT_TRUE(d.t.files->saved.empty());
}

TEST(DailyDataScreen, FailedWritesAreReportedAndKeepTheRecords) {
  Driver d;
  d.t.files->save_fails = true;
  // Two stocks are changed so that the test sees the second write tried after the first has
  // failed. S2 between them is unchanged and must not be in the report.
  d.modify_volume(0, "000004321");
  d.modify_volume(2, "000000007");
  d.t.keys({kKeyEsc, kKeyEnter});  // EXIT, then CONTINUE on the report
  d.run();
  const int report = d.t.shown() - 1;
  EXPECT_TRUE(d.t.shows(report, "THESE STOCK FILES COULD NOT BE WRITTEN:"));
  EXPECT_TRUE(d.t.shows(report, "\\ZEB2\\DATA\\S1.DAT"));
  EXPECT_TRUE(d.t.shows(report, "\\ZEB2\\DATA\\S3.DAT"));
  EXPECT_EQ(d.t.s.core.log.memory(),
            "\nWrite failed for file \\ZEB2\\DATA\\S1.DAT\nWrite failed for file \\ZEB2\\DATA\\S3.DAT");
  // After a failed write the cache must agree with the file again: both volumes are back at 1100,
  // not at the typed 4321 and 7.
  for (int n : {1, 3}) {
    ASSERT_TRUE(d.t.s.cache.get_stock(d.t.s.core, n));
    EXPECT_EQ(d.t.s.cache.current().volume(d.day()), 1100) << n;
  }
}

TEST(DailyDataScreen, LogDataToDiskMatchesTheGoldenFile) {
  Driver d;
  d.option(kLog);
  d.t.key(kKeyEsc);
  d.run();
  std::string golden;
  // Stops the test when the file cannot be read, so that the log is not compared with an empty
  // text. The comparison is of the whole log, so a change to the layout of the log needs a new
  // golden file.
  ASSERT_TRUE(read_file(std::string(ZEB_TEST_DATA) + "/screens/daily_data.log", golden));
  EXPECT_EQ(d.t.s.core.log.memory(), golden);
}

}  // namespace
}  // namespace zeb
