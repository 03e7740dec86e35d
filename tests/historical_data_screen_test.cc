// The historical data screen driven through the memory kit: its layout,
// the working copy and its write-back, the options, the log.
#include "analyzer/screens/historical_data_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "analyzer/engine/price_history.h"
#include "analyzer/screen_runs.h"
#include "core/base/atomic_file.h"
#include "core/base/text_format.h"
#include "core/market/calendar.h"
#include "tests/support/data_screen_rig.h"

namespace zeb {
namespace {

using testing::DataScreenRig;
using ui::kKeyEnter;
using ui::kKeyEsc;

constexpr int kListRow = DataScreenRig::kListRow, kListCol = DataScreenRig::kListCol;
constexpr int kOptionListTop = 12;

enum { kNext = 1, kPrevious = 2, kModify = 3, kOther = 4 };
enum { kLog = 1, kWeekly = 2, kSplit = 3, kDistribution = 4, kCancel = 5, kExit = 6 };

// One run of the screen over three stocks, its clicks and keys pushed first.
struct Driver {
  explicit Driver(bool expanded = false) : t_(3, expanded ? 130 : 52, expanded) {}
  void press(int command) { t_.press(command); }
  void option(int k) { t_.option(kOptionListTop, k); }
  void select_line(int line) { t_.select_line(line); }
  void run() { run_historical_data_screen(*t_.kit, data_screen_run(t_.s)); }
  int current_day() const { return t_.s.core.calendar.current_day; }
  int slot_of_entry(int entry) const { return entry_slot(current_day(), entry); }

  DataScreenRig t_;
};

// Bytes from the company name on: what the file holds of a record (the
// cache prepares symbol and flag itself).
bool same_data(const StockRecord& a, const StockRecord& b) {
  return std::equal(a.bytes().begin() + StockRecord::kNameOffset, a.bytes().end(),
                    b.bytes().begin() + StockRecord::kNameOffset);
}

class HistoricalScreenTest : public ::testing::Test, public Driver {};

TEST_F(HistoricalScreenTest, DailyViewLayoutSelectsTheCurrentTradingDay) {
  t_.key(kKeyEsc);
  run();
  ASSERT_EQ(t_.shown(), 1);
  EXPECT_NE(t_.shots[0].row_text(1).find("  HISTORICAL DATA  "), std::string::npos);
  t_.expect_texts(0, {
                         {4, 9, " SYMBOL : 0001 "},
                         {5, 9, " NAME : S1     "},
                         {4, 29, "  DAY    DATE         PRICE     VOLUME    "},
                         {9, 9, "  NEXT SYMBOL  "},
                         {13, 9, "PREVIOUS SYMBOL"},
                         {17, 9, " MODIFY VALUES "},
                         {21, 9, "     OTHER     "},
                         // The last line is the current trading day, slot 100 (day 101).
                         {21, 29, "  101  05/25/92       11.00       1100   "},
                         {20, 29, "  100  05/22/92       11.99       1099   "},
                     });
  // The title box joins the list's frame.
  EXPECT_EQ(t_.shots[0].at(5, 28).ch, 199);
  EXPECT_EQ(t_.shots[0].at(5, 71).ch, 182);
  // Selected (not focused: NEXT SYMBOL has the focus).
  EXPECT_EQ(t_.shots[0].at(21, 29).attr, t_.kit->colour_set(1).list_selected);
}

TEST_F(HistoricalScreenTest, WeeklyViewShowsWeekOneAndGoesBackToTheSameDailyValues) {
  option(kWeekly);
  option(kWeekly);
  t_.key(kKeyEsc);
  run();
  // Screens: before the first click, two per option, then before Esc.
  const int weekly = 2, daily_again = 4;
  ASSERT_EQ(t_.shown(), 5);
  EXPECT_EQ(t_.seen(weekly, 4, 29, 42), " WEEK  DATE       LOW      HIGH    VOLUME ");
  EXPECT_EQ(t_.seen(weekly, 6, 29, 41), "   1 01/06/92    11.00    11.04      5010");
  EXPECT_EQ(t_.shots[weekly].at(6, 29).attr, t_.kit->colour_set(1).list_selected);
  // Back in the daily view the selection is line 1: the same values from
  // the oldest day on.
  const auto lines = daily_history_lines(t_.s.core.calendar, working_copy_of(t_.file(1), current_day()));
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(t_.seen(0, kListRow + i, kListCol, 41), lines[static_cast<size_t>(244 + i)]) << i;
    EXPECT_EQ(t_.seen(daily_again, kListRow + i, kListCol, 41), lines[static_cast<size_t>(i)]) << i;
  }
  EXPECT_TRUE(t_.files->saved.empty());
}

// The edge cases of the working copy, each from a fresh stock whose every
// day is priced 11.00 + slot % 100 cents (volume 1000 + slot).
TEST_F(HistoricalScreenTest, SplitsDistributionsAndCancel) {
  struct Case {
    const char* name;
    std::function<void(Driver&)> keys;
    bool saved;
    int selected_entry;  // the entry the change reaches up to
    std::function<int32_t(int32_t)> changed_price;
  };
  const Case cases[] = {
      {"2 for 1 on the selected day",
       [](Driver& t) {
         t.select_line(6);  // entry 250
         t.option(kSplit);
         t.t_.key(kKeyEnter);
         t.option(kExit);
       },
       true, 250, [](int32_t p) { return p / 2; }},
      {"Esc on the split form applies 2 for 1",
       [](Driver& t) {
         t.option(kSplit);
         t.t_.key(kKeyEsc);
         t.option(kExit);
       },
       true, 259, [](int32_t p) { return p / 2; }},
      {"3 for 2 typed",
       [](Driver& t) {
         t.option(kSplit);
         t.t_.mem->push_text("03");
         t.t_.key(ui::kKeyDown);
         t.t_.mem->push_text("02");
         t.t_.key(kKeyEnter);
         t.option(kExit);
       },
       true, 259, [](int32_t p) { return p * 2 / 3; }},
      {"distribution 1.50",
       [](Driver& t) {
         t.option(kDistribution);
         t.t_.mem->push_text("1.5");
         t.t_.key(kKeyEnter);
         t.t_.key(kKeyEsc);  // Esc on the screen is EXIT
       },
       true, 259, [](int32_t p) { return p - 150; }},
      {"CANCEL CHANGES after a split",
       [](Driver& t) {
         t.option(kSplit);
         t.t_.key(kKeyEnter);
         t.option(kCancel);
       },
       false, 259, [](int32_t p) { return p; }},
      {"SPLIT SHARES 0 is refused",
       [](Driver& t) {
         t.option(kSplit);
         t.t_.mem->push_text("00");
         t.t_.key(kKeyEnter);
         t.t_.key(kKeyEnter);  // CONTINUE on the message
         t.option(kExit);
       },
       false, 259, [](int32_t p) { return p; }},
  };
  for (const Case& c : cases) {
    Driver t;
    const StockRecord before = t.t_.file(1);
    c.keys(t);
    t.run();
    EXPECT_TRUE(t.t_.mem->script_empty()) << c.name;
    EXPECT_EQ(t.t_.files->saved, (c.saved ? std::vector<std::string>{"S1"} : std::vector<std::string>{}))
        << c.name;
    const StockRecord& file = t.t_.file(1);
    const StockRecord& memory = t.t_.s.cache.current();
    for (int entry : {0, 100, c.selected_entry - 1, c.selected_entry, c.selected_entry + 1, 259}) {
      if (entry > 259) continue;
      const int slot = t.slot_of_entry(entry);
      const int32_t old_price = before.price_cents(slot);
      const int32_t want = entry <= c.selected_entry ? c.changed_price(old_price) : old_price;
      EXPECT_EQ(file.price_cents(slot), want) << c.name << " entry " << entry;
      EXPECT_EQ(memory.price_cents(slot), want) << c.name << " entry " << entry;
      EXPECT_EQ(file.volume(slot), before.volume(slot)) << c.name << " entry " << entry;
    }
    EXPECT_FALSE(t.t_.s.cache.data_changed()) << c.name;
  }
}

// The option list and the two forms as they open.
TEST_F(HistoricalScreenTest, OptionListAndFormsLayout) {
  option(kSplit);
  t_.key(kKeyEnter);
  option(kDistribution);
  t_.key(kKeyEnter);
  t_.key(kKeyEsc);
  run();
  // Before the second click the option list shows (rows 12 to 23, columns
  // 6 to 36, its list at row 1, column 4 inside).
  EXPECT_NE(t_.shot(1).row_text(12).find("  ZEB OPTIONS  "), std::string::npos);
  t_.expect_texts(1, {{14, 11, " LOG DATA TO DISK  "},
                      {15, 11, " WEEKLY FORMAT     "},
                      {16, 11, " STOCK SPLIT       "},
                      {17, 11, " DISTRIBUTION      "},
                      {18, 11, " CANCEL CHANGES    "},
                      {19, 11, " EXIT              "}});
  // The split form (rows 6 to 11, columns 29 to 49) offers 2 for 1.
  EXPECT_NE(t_.shot(2).row_text(6).find("  STOCK SPLIT  "), std::string::npos);
  t_.expect_texts(2, {{8, 31, "SPLIT SHARES : 02"}, {9, 31, "  FOR SHARES : 01"}});
  // The distribution form (rows 6 to 10, columns 29 to 53) offers 5.00.
  EXPECT_NE(t_.shot(5).row_text(6).find("  DISTRIBUTION  "), std::string::npos);
  t_.expect_texts(5, {{8, 31, "  AMOUNT :      5.00"}});
}

TEST_F(HistoricalScreenTest, SplitShareZeroShowsWhyNothingChanged) {
  option(kSplit);
  t_.mem->push_text("00");
  t_.keys({kKeyEnter, kKeyEnter, kKeyEsc});
  run();
  const int message = 5;  // after two clicks and three typed keys
  ASSERT_GT(t_.shown(), message);
  EXPECT_TRUE(t_.shows(message, "A SPLIT NEEDS SPLIT SHARES OF 1 OR MORE."))
      << t_.shots[message].row_text(10);
  EXPECT_TRUE(t_.shows(message, "THE PRICES ARE UNCHANGED."));
}

TEST_F(HistoricalScreenTest, DistributionLargerThanThePriceLeavesZero) {
  // Entry 259's price is 11.00: a distribution of 12.50 takes it to 0.00.
  option(kDistribution);
  t_.mem->push_text("12.50");
  t_.keys({kKeyEnter, kKeyEsc});
  run();
  EXPECT_EQ(t_.file(1).price_cents(current_day()), 0);
  EXPECT_EQ(t_.file(1).volume(current_day()), 1100);
}

TEST_F(HistoricalScreenTest, ModifyValuesWritesTheDayWithTheLimits) {
  struct Case {
    const char* price;   // typed into "999999.99" (holding 11.00)
    const char* volume;  // typed into "999999999" (holding 1100)
    int32_t want_price, want_volume;
  } cases[] = {
      {"12.34", "4321", 1234, 4321},
      {"62.5", "10000", 6250, 10000},
      // The first key replaces the value: no old digit stays behind.
      {"7", "1000000", 700, 1000000},
      // The fields take no more than a stock file keeps: what they show is stored.
      {"99999.999", "999999999", kMaxWrittenPrice, kMaxWrittenVolume},
  };
  for (const Case& c : cases) {
    Driver t;
    t.press(kModify);
    t.t_.mem->push_text(c.price);
    t.t_.key(ui::kKeyDown);
    t.t_.mem->push_text(c.volume);
    t.t_.key(kKeyEnter);
    t.t_.key(kKeyEsc);
    t.run();
    EXPECT_EQ(t.t_.file(1).price_cents(t.current_day()), c.want_price) << c.price;
    EXPECT_EQ(t.t_.file(1).volume(t.current_day()), c.want_volume) << c.price;
    // The form as it opened: symbol, date and the day's values.
    EXPECT_NE(t.t_.shots[1].row_text(16).find("  Modify Data Values  "), std::string::npos);
    EXPECT_EQ(t.t_.seen(1, 18, 8, 22), "SYMBOL NAME  :  S1    ");
    EXPECT_EQ(t.t_.seen(1, 19, 8, 24), "DATE         :  05/25/92");
    EXPECT_EQ(t.t_.seen(1, 20, 8, 24), "ENTER PRICE  :     11.00");
    EXPECT_EQ(t.t_.seen(1, 21, 8, 24), "ENTER VOLUME :      1100");
  }
}

// Whether any screen of the run showed `text`.
bool ever_shows(const DataScreenRig& t, std::string_view text) {
  for (int i = 0; i < t.shown(); ++i)
    if (t.shows(i, text)) return true;
  return false;
}

TEST_F(HistoricalScreenTest, WeeklyFormatIsRefusedAfterAChange) {
  press(kModify);
  t_.key(kKeyEnter);  // the form unchanged: the flag is set all the same
  option(kWeekly);
  t_.key(kKeyEnter);  // CONTINUE on the message
  t_.key(kKeyEsc);
  run();
  const int after = t_.shown() - 1;
  EXPECT_EQ(t_.seen(after, 4, 29, 42), "  DAY    DATE         PRICE     VOLUME    ");
  EXPECT_EQ(t_.files->saved, std::vector<std::string>{"S1"});
  // The option says why nothing happened.
  EXPECT_TRUE(ever_shows(t_, "THIS STOCK HAS CHANGES NOT YET WRITTEN."));
  EXPECT_TRUE(ever_shows(t_, "LEAVE THE STOCK OR CANCEL THEM FIRST."));
}

// The weekly view shows no single day: what works on a day says so there,
// and changes nothing.
TEST_F(HistoricalScreenTest, DayChangesInTheWeeklyViewSayWhyNothingHappened) {
  const std::function<void(Driver&)> picks[] = {
      [](Driver& t) { t.press(kModify); },
      [](Driver& t) { t.option(kSplit); },
      [](Driver& t) { t.option(kDistribution); },
  };
  for (const auto& pick : picks) {
    Driver t;
    t.option(kWeekly);
    pick(t);
    t.t_.key(kKeyEnter);  // CONTINUE on the message
    t.t_.key(kKeyEsc);
    t.run();
    EXPECT_TRUE(ever_shows(t.t_, "THE WEEKLY FORMAT SHOWS NO SINGLE DAY."));
    EXPECT_TRUE(ever_shows(t.t_, "SWITCH TO THE DAILY FORMAT FIRST."));
    EXPECT_TRUE(t.t_.files->saved.empty());
  }
}

TEST_F(HistoricalScreenTest, StepsWrapThroughTheIndexAverage) {
  struct Case {
    std::vector<int> presses;
    int stock;
  } cases[] = {
      {{kPrevious}, 0},
      {{kPrevious, kPrevious}, 3},
      {{kNext, kNext, kNext}, 0},
      {{kNext, kNext, kNext, kNext}, 1},
  };
  for (const Case& c : cases) {
    Driver t;
    for (int p : c.presses) t.press(p);
    t.t_.key(kKeyEsc);
    t.run();
    EXPECT_EQ(t.t_.s.current_stock, c.stock);
    EXPECT_EQ(t.t_.seen(t.t_.shown() - 1, 4, 9, 15), format_text(" SYMBOL : %4.4d ", c.stock));
    EXPECT_TRUE(t.t_.files->saved.empty()) << "nothing changed, nothing written";
  }
}

TEST_F(HistoricalScreenTest, ViewAndSelectionStayWhenSteppingAndTheChangeIsWrittenOnLeaving) {
  select_line(3);  // entry 247
  option(kSplit);
  t_.key(kKeyEnter);
  press(kNext);  // leaves S1: written
  t_.key(kKeyEsc);
  run();
  EXPECT_EQ(t_.files->saved, std::vector<std::string>{"S1"});
  EXPECT_EQ(t_.s.current_stock, 2);
  const int on_s2 = t_.shown() - 1;
  EXPECT_EQ(t_.seen(on_s2, 4, 9, 15), " SYMBOL : 0002 ");
  // Entry 247 (slot 88, day 89) is still selected, now at the list's foot.
  EXPECT_EQ(t_.seen(on_s2, kListRow + 15, kListCol, 5), "   89");
  EXPECT_EQ(t_.shots[on_s2].at(kListRow + 15, kListCol).attr, t_.kit->colour_set(1).list_selected);
}

TEST(HistoricalDataScreen, FailedWriteIsReportedAndKeepsTheRecord) {
  for (bool expanded : {false, true}) {
    Driver d(expanded);
    DataScreenRig& t = d.t_;
    t.files->save_fails = true;
    d.option(kSplit);
    t.keys({kKeyEnter, kKeyEsc, kKeyEnter});  // Esc: EXIT; Enter: CONTINUE
    d.run();
    EXPECT_TRUE(t.shows(t.shown() - 1, "THESE STOCK FILES COULD NOT BE WRITTEN:")) << expanded;
    EXPECT_TRUE(t.shows(t.shown() - 1, "\\ZEB2\\DATA\\S1.DAT")) << expanded;
    EXPECT_EQ(t.s.core.log.memory(), "\nWrite failed for file \\ZEB2\\DATA\\S1.DAT") << expanded;
    ASSERT_TRUE(t.s.cache.get_stock(t.s.core, 1));
    EXPECT_TRUE(same_data(t.s.cache.current(), t.file(1))) << "the record is as it was, " << expanded;
    EXPECT_EQ(t.s.cache.current().price_cents(d.current_day()), 1100) << expanded;
  }
}

// The log text of both views, byte for byte.
TEST_F(HistoricalScreenTest, LogDataToDiskMatchesTheGoldenFiles) {
  option(kLog);
  option(kWeekly);
  option(kLog);
  t_.key(kKeyEsc);
  run();
  std::string daily, weekly;
  ASSERT_TRUE(read_file(std::string(ZEB_TEST_DATA) + "/screens/historical_daily.log", daily));
  ASSERT_TRUE(read_file(std::string(ZEB_TEST_DATA) + "/screens/historical_weekly.log", weekly));
  EXPECT_EQ(t_.s.core.log.memory(), daily + weekly);
}

TEST_F(HistoricalScreenTest, LogDataWithTheLogOffWritesNothing) {
  t_.s.core.log.close();
  option(kLog);
  t_.key(kKeyEsc);
  run();
  EXPECT_TRUE(t_.s.core.log.memory().empty());
}

}  // namespace
}  // namespace zeb
