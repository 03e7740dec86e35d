// The function editor on the memory backend: its windows' texts and
// positions, the sequence after COLUMN TYPE, and what each window stores.
#include <gtest/gtest.h>

#include <algorithm>

#include "analyzer/engine/function_table.h"
#include "analyzer/screen_runs.h"
#include "analyzer/screens/function_editor.h"
#include "core/ui/event.h"
#include "tests/support/screen_rig.h"

namespace zeb {
namespace {

using testing::ScreenRig;
using namespace ui;

// Every window title the editor shows, to follow which window was up.
const char* const kTitles[] = {
    "  MODIFY ANALYSIS FUNCTION  ", "  SELECT ANALYSIS FUNCTION  ", "  SELECT GRAPH WINDOW SIZE  ",
    " SELECT MOVING AVERAGE TYPE ", "     SELECT GRAPH SCALE     ", "    COLUMN MATH FUNCTION    ",
    "     SELECT VALUE TYPE      ", "   COLUMN CHANGE FUNCTION   ", "    SELECT VALUE 1 TYPE     ",
    "    SELECT VALUE 2 TYPE     ", " MODIFY TABLE NAME  ",         " MODIFY COLUMN NAME ",
    " SELECT GRAPH COLOR ",         " SELECT TIME PERIOD ",         "   SELECT STOCK #   ",
    "SELECT FIRST OPERAND",         " SELECT 2ND OPERAND ",         " SELECT TIME OFFSET ",
    "    MODIFY VALUE    ",
};

// The titles of the windows shown, one entry per window opened.
std::vector<std::string> windows_seen(const ScreenRig& rig) {
  std::vector<std::string> seen;
  std::string last;
  for (const CellGrid& g : rig.shots) {
    std::string title;
    for (int row = 0; row < g.rows() && title.empty(); ++row)
      for (const char* t : kTitles)
        if (g.row_text(row).find(t) != std::string::npos) title = t;
    if (!title.empty() && title != last) seen.push_back(title);
    last = title;
  }
  return seen;
}

// Runs the editor on table 1 with `keys`, then Esc for the main window.
void run_editor(ScreenRig& rig, std::initializer_list<int> keys) {
  for (int k : keys) rig.mem->push_key(k);
  rig.keys({kKeyEsc});
  run_function_editor(*rig.kit, editor_run(rig.s));
  EXPECT_TRUE(rig.mem->script_empty());
}

// From the column list: Tab to the right-hand buttons, Tab again to the
// left-hand ones (TABLE NAME first).
constexpr int kToLeftButtons[] = {kKeyTab, kKeyTab};

TEST(FunctionEditor, MainWindowTextsAndPositions) {
  ScreenRig rig;
  rig.s.tables.name(0, 0).set("CLOSING PRICE");
  run_editor(rig, {});
  const CellGrid& g = rig.shot(0);
  struct Placed {
    int row, col;
    const char* text;
  } cases[] = {
      {2, 21, "    ANALYSIS FUNCTION COLUMNS    "},
      {4, 21, "[01] CLOSING PRICE               "},
      {13, 21, "[10]                             "},
      {14, 21, "                                 "},
      {2, 57, "  GRAPH TYPE   "},
      {6, 57, "  GRAPH COLOR  "},
      {10, 57, "  GRAPH SCALE  "},
      {14, 57, "     OTHER     "},
      {18, 57, "     EXIT      "},
      {2, 2, "  TABLE NAME   "},
      {6, 2, "  COLUMN TYPE  "},
      {10, 2, "  COLUMN NAME  "},
      {14, 2, "MOVING AVG TYPE"},
      {18, 2, "MOVING AVG TIME"},
  };
  // The window starts at row 1, column 1.
  for (const Placed& p : cases)
    EXPECT_EQ(g.text_at(p.row + 2, p.col + 2, static_cast<int>(std::string(p.text).size())), p.text)
        << p.row << "," << p.col;
  EXPECT_NE(g.row_text(1).find("  MODIFY ANALYSIS FUNCTION  "), std::string::npos);
  EXPECT_EQ(g.at(2 + 3, 2 + 20).ch, 199);
  EXPECT_FALSE(rig.s.tables.modified);  // the main window alone changes nothing
}

// The small windows, each with its texts at their places.
TEST(FunctionEditor, SmallWindowTexts) {
  struct Case {
    std::vector<int> keys;                           // from the column list to the window
    std::vector<std::pair<int, std::string>> texts;  // screen row, text found there
  } cases[] = {
      // COLUMN TYPE: the selection list window (rows 2..19, columns 20..59).
      {{kKeyTab, kKeyTab, kKeyDown, kKeyEnter},
       {{2, "  SELECT ANALYSIS FUNCTION  "},
        {5, "       FUNCTION TYPES       "},
        {7, "[01] NULL"},
        {8, "[02] STOCK PRICE"},
        {16, "[10] NEGATIVE VOLUME IND."}}},
      // TABLE NAME: the name entry window (rows 7..11, columns 6..74).
      {{kKeyTab, kKeyTab, kKeyEnter},
       {{7, " MODIFY TABLE NAME  "}, {9, "ENTER TABLE FUNCTION NAME : *** SPARE TABLE ***"}}},
      // GRAPH COLOR: a value window (rows 6..15, columns 25..55).
      {{kKeyTab, kKeyDown, kKeyEnter},
       {{6, " SELECT GRAPH COLOR "}, {8, "MIN=0        MAX=15  "}, {13, "      COLOR = 0     "}}},
      // MOVING AVG TIME.
      {{kKeyTab, kKeyTab, kKeyUp, kKeyEnter},
       {{6, " SELECT TIME PERIOD "}, {8, "MIN=0        MAX=260  "}, {13, "MOVING AVERAGE = 0  "}}},
  };
  for (const Case& c : cases) {
    ScreenRig rig;
    rig.s.tables.column(0, 0).words[0] = 20;
    for (int k : c.keys) rig.mem->push_key(k);
    rig.keys({kKeyEsc, kKeyEsc});
    run_function_editor(*rig.kit, editor_run(rig.s));
    const CellGrid& g = rig.shot(static_cast<int>(c.keys.size()));
    for (const auto& [row, text] : c.texts)
      EXPECT_NE(g.row_text(row).find(text), std::string::npos) << row << ": " << g.row_text(row);
    EXPECT_TRUE(rig.s.tables.modified);
  }
}

TEST(FunctionEditor, StockPriceOnAnEmptyColumnRunsTheWholeSequence) {
  ScreenRig rig;
  run_editor(rig, {kToLeftButtons[0], kToLeftButtons[1], kKeyDown, kKeyEnter,  // COLUMN TYPE
                   kKeyDown, kKeyEnter,                                        // STOCK PRICE
                   'P', 'X', kKeyEnter,                                        // column name
                   kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter,      // MA, graph
                   kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter});               // OTHER chain
  const std::vector<std::string> want = {
      "  MODIFY ANALYSIS FUNCTION  ", "  SELECT ANALYSIS FUNCTION  ", " MODIFY COLUMN NAME ",
      " SELECT MOVING AVERAGE TYPE ", " SELECT TIME PERIOD ",         "  SELECT GRAPH WINDOW SIZE  ",
      " SELECT GRAPH COLOR ",         "     SELECT GRAPH SCALE     ", "     SELECT VALUE TYPE      ",
      " SELECT TIME PERIOD ",         " SELECT TIME OFFSET ",         "   SELECT STOCK #   ",
      "  MODIFY ANALYSIS FUNCTION  "};
  EXPECT_EQ(windows_seen(rig), want);
  const Column& c = rig.s.tables.column(0, 0);
  EXPECT_EQ(c.code(), 20);
  EXPECT_EQ(c.word(6), 260);  // a one-day window on the day itself
  EXPECT_EQ(c.word(7), 260);
  EXPECT_EQ(rig.s.tables.name(0, 0).text().substr(0, 3), "PX ");
  EXPECT_TRUE(rig.s.tables.modified);
}

TEST(FunctionEditor, ComparisonFunctionSkipsTheGraphAndAverageWindows) {
  ScreenRig rig;
  rig.s.tables.column(0, 0).words[6] = 200;  // kept: the column had a function
  rig.s.tables.column(0, 0).words[7] = 210;
  rig.s.tables.column(0, 0).words[0] = 20;
  std::initializer_list<int> keys = {kKeyTab, kKeyTab, kKeyDown, kKeyEnter};
  for (int k : keys) rig.mem->push_key(k);
  for (int i = 0; i < 11; ++i) rig.mem->push_key(kKeyDown);  // item 13
  rig.keys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter});
  // Then on the same column the graph buttons open nothing.
  rig.keys({kKeyTab, kKeyEnter, kKeyDown, kKeyEnter});
  run_editor(rig, {});
  const std::vector<std::string> want = {"  MODIFY ANALYSIS FUNCTION  ", "  SELECT ANALYSIS FUNCTION  ",
                                         " MODIFY COLUMN NAME ",         "    SELECT VALUE 1 TYPE     ",
                                         " SELECT TIME PERIOD ",         " SELECT TIME OFFSET ",
                                         "    SELECT VALUE 2 TYPE     ", " SELECT TIME PERIOD ",
                                         " SELECT TIME OFFSET ",         "  MODIFY ANALYSIS FUNCTION  "};
  EXPECT_EQ(windows_seen(rig), want);
  EXPECT_EQ(rig.s.tables.column(0, 0).code(), 180);
  EXPECT_EQ(rig.s.tables.column(0, 0).word(6), 200);
  EXPECT_EQ(rig.s.tables.column(0, 0).word(7), 210);
}

TEST(FunctionEditor, GraphType) {
  struct Case {
    std::vector<int> keys;  // in the band list, then the half list
    int word;
  } cases[] = {
      {{kKeyUp, kKeyEnter}, 400},                         // NONE: no half list
      {{kKeyDown, kKeyEnter, kKeyDown, kKeyEnter}, 418},  // TOP 1/3, LEFT HALF
      {{kKeyDown, kKeyEsc, kKeyEsc}, 402},                // Esc keeps the items shown
  };
  for (const Case& c : cases) {
    ScreenRig rig;
    rig.s.tables.column(0, 0).words[0] = 20;
    rig.s.tables.column(0, 0).words[2] = 401;  // colour 4, band 1 (full screen)
    rig.keys({kKeyTab, kKeyEnter});
    for (int k : c.keys) rig.mem->push_key(k);
    run_editor(rig, {});
    EXPECT_EQ(rig.s.tables.column(0, 0).word(2), c.word);
  }
}

// The value windows store by their rules: the day window's period and
// offset, the constant, the stock window.
TEST(FunctionEditor, ValueWindowsStoreByTheirRules) {
  struct Case {
    int code;
    std::array<int, 8> words;
    std::vector<int> keys;  // after OTHER was pressed
    int word, expected, second_word, second_expected;
  } cases[] = {
      // Day window (251, 260): offset 5 gives (246, 255). Right moves the slider by one.
      {24,
       {24, 0, 0, 0, 0, 0, 251, 260},
       {kKeyEnter, kKeyEnter, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyEnter},
       6,
       246,
       7,
       255},
      // Then period 20 on (246, 255): PgDn moves the slider down by a page (10).
      {24, {24, 0, 0, 0, 0, 0, 246, 255}, {kKeyEnter, kKeyPgUp, kKeyEnter, kKeyEnter}, 6, 236, 7, 255},
      // Column math with a constant operation: list 4, first operand, the
      // constant 12.34 (whole part in word 7, hundredths in word 4) ...
      {40, {40, 0, 0, 0, 34, 4, 1, 12}, {kKeyEnter, kKeyEnter, kKeyEnter}, 7, 12, 4, 34},
      // ... started within the range (500.34 starts at 300.00) and moved
      // down by a page of 1.00 with PgDn.
      {40, {40, 0, 0, 0, 34, 4, 1, 500}, {kKeyEnter, kKeyEnter, kKeyPgDn, kKeyEnter}, 7, 299, 4, 0},
      // Start limits: a change source above max columns - 1 starts at 0; a
      // source column below 1 at 1.
      {41, {41, 0, 0, 0, 0, 50, 0, 0}, {kKeyEnter, kKeyEsc, kKeyEsc}, 5, 0, 5, 0},
      {51, {51, 0, 0, 0, 0, 0, -3, 0}, {kKeyEnter, kKeyEnter}, 6, 1, 6, 1},
      // The stock window at 5: stock number 4.
      {20,
       {20, 0, 0, 0, 0, 0, 260, 260},
       {kKeyEnter, kKeyEnter, kKeyEnter, kKeyPgUp, kKeyRight, kKeyEnter},
       3,
       5,
       3,
       5},
  };
  for (const Case& c : cases) {
    ScreenRig rig(8);
    Column& col = rig.s.tables.column(0, 0);
    for (int i = 0; i < 8; ++i) col.words[i] = static_cast<int16_t>(c.words[i]);
    rig.keys({kKeyTab, kKeyDown, kKeyDown, kKeyDown, kKeyEnter});  // OTHER
    for (int k : c.keys) rig.mem->push_key(k);
    run_editor(rig, {});
    EXPECT_EQ(col.word(c.word), c.expected) << c.code;
    EXPECT_EQ(col.word(c.second_word), c.second_expected) << c.code;
  }
}

TEST(FunctionEditor, NamesAndScale) {
  ScreenRig rig;
  rig.keys({kKeyTab, kKeyTab, kKeyEnter});  // TABLE NAME
  rig.text("MY TABLE");
  rig.keys({kKeyEnter});
  rig.keys({kKeyTab, kKeyDown, kKeyDown, kKeyEnter, kKeyUp, kKeyUp, kKeyEnter});  // GRAPH SCALE
  run_editor(rig, {});
  // The typed name replaces the old one: nothing of "*** SPARE TABLE ***" is left.
  EXPECT_EQ(rig.s.tables.table(0).name(), "MY TABLE                   ");
  EXPECT_EQ(rig.s.tables.table(0).scale_option(), '0');
}

// Moving the cursor before typing edits the name in place.
TEST(FunctionEditor, TableNameEditedInPlaceAfterMovingTheCursor) {
  ScreenRig rig;
  rig.keys({kKeyTab, kKeyTab, kKeyEnter});  // TABLE NAME
  rig.keys({kKeyEnd, kKeyBackspace, kKeyBackspace, kKeyBackspace, kKeyBackspace});
  rig.text("!");
  rig.keys({kKeyHome});
  rig.text("+");
  rig.keys({kKeyEnter});
  run_editor(rig, {});
  EXPECT_EQ(rig.s.tables.table(0).name(), "+** SPARE TABLE!           ");
}

// End in the column list goes to the last column.
TEST(FunctionEditor, EndChoosesTheLastColumn) {
  ScreenRig rig;
  run_editor(rig, {kKeyEnd, kKeyEnter});
  EXPECT_EQ(rig.s.editor_column, 10);
}

// In a selection list End goes to the last item, which stays in view, and
// Enter on a blank line below the items chooses nothing: the list stays open.
TEST(FunctionEditor, SelectionListEndAndBlankLines) {
  // GRAPH SCALE: from the column list Tab to the right-hand buttons, Down twice.
  ScreenRig end;
  end.s.tables.table(0).bytes[28] = '0';
  end.keys({kKeyTab, kKeyDown, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter});
  run_editor(end, {});
  // The list window starts at row 2, column 20; its items at screen row 7, column 26.
  EXPECT_EQ(end.shot(5).text_at(7, 26, 4), "[01]");
  EXPECT_EQ(end.shot(5).text_at(9, 26, 24), "[03]   SCALE ALL GRAPHS ");
  EXPECT_EQ(end.s.tables.table(0).scale_option(), '2');

  ScreenRig blank;
  blank.s.tables.table(0).bytes[28] = '1';
  blank.keys({kKeyTab, kKeyDown, kKeyDown, kKeyEnter, kKeyPgDn, kKeyEnter, kKeyHome, kKeyEnter});
  run_editor(blank, {});
  EXPECT_EQ(blank.s.tables.table(0).scale_option(), '0');
  EXPECT_EQ(windows_seen(blank),
            (std::vector<std::string>{"  MODIFY ANALYSIS FUNCTION  ", "     SELECT GRAPH SCALE     ",
                                      "  MODIFY ANALYSIS FUNCTION  "}));
}

}  // namespace
}  // namespace zeb
