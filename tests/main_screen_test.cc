// The main screen, its option list, the MODIFY SYMBOL form and the graph
// cycle on the memory backend.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "analyzer/engine/function_table.h"
#include "analyzer/screen_runs.h"
#include "analyzer/screens/function_editor_windows.h"
#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/main_screen.h"
#include "analyzer/screens/modify_symbol_screen.h"
#include "analyzer/screens/option_list.h"
#include "core/ui/event.h"
#include "tests/support/screen_rig.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

using testing::ScreenRig;
using namespace ui;

// Screen positions of main-window area cells: the window starts at row 1,
// column 0, and its frame takes one cell.
constexpr int kRow = 2, kCol = 1;

struct Placed {
  int row, col;
  const char* text;
};

TEST(MainScreen, TextsAndPositions) {
  ScreenRig rig;
  rig.s.tables.table(0).set_name("PRICES");
  rig.keys({kKeyEsc});
  run_main_screen(*rig.kit, rig.s);
  const CellGrid& g = rig.shot(0);
  const Placed cases[] = {
      {1, 2, " SYMBOL : 0001 "},
      {1, 59, " SYMBOL : 0001 "},
      {2, 2, " NAME : S1     "},
      {2, 59, " NAME : S1     "},
      {2, 22, "  TECHNICAL ANALYSIS FUNCTIONS   "},
      {4, 22, "[01] PRICES                     "},
      {5, 22, "[02] *** SPARE TABLE ***        "},
      {6, 2, "  NEXT SYMBOL  "},
      {10, 2, "PREVIOUS SYMBOL"},
      {14, 2, " DISPLAY TABLE "},
      {18, 2, "     OTHER     "},
      {6, 59, "MODIFY FUNCTION"},
      {10, 59, "HISTORICAL DATA"},
      {14, 59, "   EARNINGS    "},
      {18, 59, "     EXIT      "},
  };
  for (const Placed& p : cases)
    EXPECT_EQ(g.text_at(kRow + p.row, kCol + p.col, static_cast<int>(std::string(p.text).size())), p.text)
        << p.row << "," << p.col;
  EXPECT_NE(g.row_text(1).find("  TORVELANIC STOCK ANALYSIS  "), std::string::npos);
  EXPECT_EQ(g.at(kRow + 3, kCol + 21).ch, 199);
  EXPECT_EQ(g.at(kRow + 3, kCol + 55).ch, 182);
  EXPECT_EQ(g.at(kRow + 1, kCol + 3).attr, rig.s.screen.attributes.header);
  EXPECT_EQ(g.at(kRow + 2, kCol + 23).attr, rig.s.screen.attributes.title);
  // Lines beyond the table slots are blank; the list always holds 260.
  const std::vector<std::string> lines = table_list_lines(rig.s.tables);
  ASSERT_EQ(lines.size(), 260u);
  EXPECT_EQ(lines[9].substr(0, 5), "[10] ");
  EXPECT_EQ(lines[10], std::string(41, ' '));
  EXPECT_EQ(lines[0].size(), 41u);
}

TEST(MainScreen, TitleByStockFileFormat) {
  EXPECT_EQ(main_window_title(StockFileFormat::kT), "   ZEB/2000 STOCK ANALYSIS   ");
  EXPECT_EQ(main_window_title(StockFileFormat::kP), "    ZEB/MS STOCK ANALYSIS    ");
  EXPECT_EQ(main_window_title(StockFileFormat::kM), "    ZEB/MS STOCK ANALYSIS    ");
  EXPECT_EQ(main_window_title(StockFileFormat::kOwn), "  TORVELANIC STOCK ANALYSIS  ");
}

// NEXT and PREVIOUS SYMBOL wrap between the last stock and the index.
TEST(MainScreen, SymbolSteppingWraps) {
  struct Case {
    int start;
    std::vector<int> keys;  // after Tab Tab (the left-hand buttons)
    int expected;
    const char* header;
  } cases[] = {
      {0, {kKeyDown, kKeyEnter}, 3, " SYMBOL : 0003 "},  // PREVIOUS on the index: last stock
      {3, {kKeyEnter}, 0, " SYMBOL : 0000 "},            // NEXT on the last stock: the index
      {1, {'+', '+'}, 3, " SYMBOL : 0003 "},             // "+" presses NEXT SYMBOL
      {2, {kKeyDown, '-'}, 1, " SYMBOL : 0001 "},        // "-" presses the focused button too
  };
  for (const Case& c : cases) {
    ScreenRig rig;
    rig.s.current_stock = c.start;
    rig.keys({kKeyTab, kKeyTab});
    for (int k : c.keys) rig.mem->push_key(k);
    rig.keys({kKeyEsc});
    run_main_screen(*rig.kit, rig.s);
    EXPECT_EQ(rig.s.current_stock, c.expected) << c.start;
    EXPECT_EQ(rig.shot(-1).text_at(kRow + 1, kCol + 59, 15), c.header) << c.start;
  }
}

TEST(MainScreen, HowThePassEnds) {
  struct Case {
    std::vector<int> keys;
    MainCommand command;
  } cases[] = {
      {{kKeyEsc}, MainCommand::kNone},
      {{kKeyTab, kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, MainCommand::kExit},
      {{kKeyRight, kKeyEnter}, MainCommand::kModifyFunction},  // Right moves to the next group
      {{kKeyTab, kKeyTab, kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, MainCommand::kOther},
      {{kKeyDown, kKeyEnter}, MainCommand::kTablePicked},
  };
  for (const Case& c : cases) {
    ScreenRig rig;
    for (int k : c.keys) rig.mem->push_key(k);
    EXPECT_EQ(run_main_pass(*rig.kit, main_run(rig.s)), c.command) << static_cast<int>(c.command);
  }
}

// End goes to the last table slot, not to the blank lines below it; Enter
// on a blank line picks nothing (Esc then ends the pass).
TEST(MainScreen, EndGoesToTheLastTableAndBlankLinesPickNothing) {
  ScreenRig rig(3, 10);
  rig.keys({kKeyEnd, kKeyEnter});
  EXPECT_EQ(run_main_pass(*rig.kit, main_run(rig.s)), MainCommand::kTablePicked);
  EXPECT_EQ(rig.s.list_selection, 10);
  EXPECT_EQ(rig.s.tables.current, 9);
  EXPECT_EQ(rig.s.editor_column, 1);
  // The list's items stand from screen row 6, column 23: [01] to [10] stay in view.
  EXPECT_EQ(rig.shot(1).text_at(6, 23, 4), "[01]");
  EXPECT_EQ(rig.shot(1).text_at(15, 23, 4), "[10]");

  ScreenRig blank(3, 10);
  blank.keys({kKeyPgDn, kKeyPgDn, kKeyEnter, kKeyEsc});
  EXPECT_EQ(run_main_pass(*blank.kit, main_run(blank.s)), MainCommand::kNone);
  EXPECT_TRUE(blank.mem->script_empty());
}

// A comparison table never reaches the graph display: the cycle shows it
// as a table, and Esc there returns to the main screen.
TEST(GraphCycle, ComparisonTableShowsTheTable) {
  ScreenRig rig;
  rig.s.tables.column(0, 0).words[0] = 180;
  rig.keys({kKeyEsc});
  run_graph_cycle(*rig.kit, rig.s);
  EXPECT_NE(rig.shot(0).row_text(0).find("Table Function Values"), std::string::npos);
  EXPECT_TRUE(rig.mem->script_empty());
  // F1 there leads round the cycle to the table display again.
  ScreenRig again;
  again.s.tables.column(0, 0).words[0] = 180;
  again.keys({kKeyF1, kKeyEsc});
  run_graph_cycle(*again.kit, again.s);
  EXPECT_EQ(again.shots.size(), 2u);
}

// A run whose graphs go nowhere says why on the text screen, then the
// graph display returns as Esc would.
TEST(GraphCycle, PerDayTableWithoutGraphicsOutputSaysWhy) {
  struct Case {
    const char* why;   // the presenter's reason
    const char* line;  // the line that says it
  } cases[] = {
      {"", "GRAPHS ARE TURNED OFF (--graphics none)"},
      {"NO DISPLAY FOR A WINDOW (DISPLAY IS NOT SET)", "NO DISPLAY FOR A WINDOW (DISPLAY IS NOT SET)"},
  };
  for (const Case& c : cases) {
    ScreenRig rig;
    rig.s.tables.column(0, 0).words[0] = 20;
    rig.s.graphics.presenter = gfx::make_headless_presenter(c.why);
    rig.s.screen.screen_number = ScreenNumber::kMain;
    rig.keys({kKeyEnter});
    // The graph cycle's graph display, which returns to the main screen.
    GraphRun run = graph_run(rig.s, rig.s.stocks);
    EXPECT_EQ(run_graph_display(*rig.kit, run), GraphDisplayEnd::kEsc);
    ASSERT_EQ(rig.shots.size(), 1u);
    std::string screen;
    for (int row = 0; row < 25; ++row) screen += rig.shot(0).row_text(row) + "\n";
    EXPECT_NE(screen.find("  NO GRAPHS  "), std::string::npos) << screen;
    EXPECT_NE(screen.find("NO GRAPH CAN BE SHOWN IN THIS RUN:"), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.line), std::string::npos) << screen;
    EXPECT_TRUE(rig.mem->script_empty());
  }
}

// Graphs written as PNG files leave the terminal to say where each went,
// and say so when one could not be written.
TEST(GraphCycle, GraphsWrittenToFilesAreNamedOnTheTerminal) {
  struct Case {
    const char* what;
    bool writable;
    const char* shown;
  };
  const Case cases[] = {
      {"written", true, "WRITTEN TO"},
      {"directory gone", false, "*** COULD NOT BE WRITTEN TO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path dir = testing::fresh_temp_dir("png", c.what);
    ScreenRig rig;
    rig.s.tables.column(0, 0).words[0] = 20;
    rig.s.graphics.presenter = gfx::make_png_presenter(c.writable ? dir.string() : (dir / "GONE").string());
    gfx::try_graphics_start(rig.s.graphics, gfx::Driver::kVga, 2, false);
    rig.keys({kKeyEsc});
    run_graph_cycle(*rig.kit, rig.s);
    ASSERT_FALSE(rig.shots.empty());
    std::string screen;
    for (int row = 0; row < 25; ++row) screen += rig.shot(-1).row_text(row) + "\n";
    EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    EXPECT_NE(screen.find("GRAPH001.PNG"), std::string::npos);
    EXPECT_NE(screen.find("ESC RETURNS"), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(dir / "GRAPH001.PNG"), c.writable);
    std::filesystem::remove_all(dir);
  }
}

TEST(OptionList, ItemsAndEsc) {
  ScreenRig rig;
  rig.keys({kKeyEsc});
  EXPECT_EQ(run_option_list(*rig.kit, rig.s.screen, rig.s.core), MainOption::kNone);
  const CellGrid& g = rig.shot(0);
  // The window starts at row 6, column 25; the list at row 1, column 4.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(g.text_at(6 + 1 + 1 + i, 25 + 1 + 4, 19), option_items()[i]);
  EXPECT_NE(g.row_text(6).find("  ZEB OPTIONS  "), std::string::npos);
}

TEST(OptionList, PickingAnOption) {
  ScreenRig rig;
  rig.keys({kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
  EXPECT_EQ(run_option_list(*rig.kit, rig.s.screen, rig.s.core), MainOption::kModifySymbol);
  ScreenRig end;
  end.keys({kKeyTab, kKeyTab, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnd, kKeyEnter});
  run_main_screen(*end.kit, end.s);  // OTHER, END PROGRAM: the main loop returns
  EXPECT_TRUE(end.mem->script_empty());
}

TEST(ModifySymbol, FieldsAsTheFormOpens) {
  StockRecord r;
  r.set_name("ACME CORP");
  r.set_earnings(kTargetDollars1, 12);
  r.set_earnings(kTargetDollars2, -3);
  r.set_earnings(kTargetCents, 530);
  Parameters p;
  p.graph_pause = 1;
  p.graph_pause_time = 45;
  const ModifySymbolFields f = modify_symbol_fields(r, p);
  EXPECT_EQ(f.company, "ACME CORP          ");
  EXPECT_EQ(f.target1, "00012.05");
  EXPECT_EQ(f.target2, "00000.30");  // a negative dollar value shows as 0
  EXPECT_EQ(f.pause, "YES");
  EXPECT_EQ(f.pause_time, "4.5");
}

TEST(ModifySymbol, ReadingTheFieldsBack) {
  struct Case {
    const char* t1;
    const char* t2;
    const char* time;
    int dollars1, dollars2, cents, pause_time;
  } cases[] = {
      {"00012.05", "00007.30", "9.9", 12, 7, 530, 99},
      {"   12.5 ", "     .  ", "   ", 12, 0, 5000, 0},  // blanks count as 0
      // Dollars limited to what a stock file keeps.
      {"99999.99", "12800.01", "0.1", 12799, 12799, 9901, 1},
      {"12799.00", "32767.00", "   ", 12799, 12799, 0, 0},
  };
  for (const Case& c : cases) {
    StockRecord r;
    r.set_earnings(kTargetCents, 1234);
    Parameters p;
    apply_modify_symbol({"NEW NAME           ", c.t1, c.t2, "no ", c.time}, r, p);
    EXPECT_EQ(r.earnings(kTargetDollars1), c.dollars1) << c.t1;
    EXPECT_EQ(r.earnings(kTargetDollars2), c.dollars2) << c.t2;
    EXPECT_EQ(r.earnings(kTargetCents), c.cents) << c.t1;
    EXPECT_EQ(p.graph_pause_time, c.pause_time) << c.time;
    EXPECT_EQ(p.graph_pause, 0);
    EXPECT_TRUE(p.changed);
    EXPECT_EQ(r.name(), "NEW NAME           ");
  }
}

// The form stores and writes the record however it is closed, Esc included.
TEST(ModifySymbol, FormStoresAndWritesTheStockFile) {
  ScreenRig rig;
  rig.s.current_stock = 2;
  rig.text("WIDGETS");
  rig.keys({kKeyDown});
  rig.text("12.34");
  rig.keys({kKeyDown, kKeyDown});
  rig.text("Y");
  rig.keys({kKeyEsc});
  run_modify_symbol(*rig.kit, modify_symbol_run(rig.s));
  const CellGrid& g = rig.shot(0);
  // Window at row 7, column 20.
  EXPECT_EQ(g.text_at(9, 22, 24), "SYMBOL NAME    : S2     ");
  EXPECT_EQ(g.text_at(11, 39, 8), "00000.00");
  EXPECT_EQ(g.text_at(14, 22, 20), "PAUSE TIME     : 0.0");
  ASSERT_EQ(rig.files->saved.size(), 1u);
  const StockRecord& saved = rig.files->files["S2"];
  EXPECT_EQ(saved.name(), "WIDGETS            ");
  EXPECT_EQ(saved.earnings(kTargetDollars1), 12);
  EXPECT_EQ(saved.earnings(kTargetCents), 3400);
  EXPECT_EQ(rig.s.core.params.graph_pause, 1);
  EXPECT_TRUE(rig.s.core.params.changed);
}

// A record that cannot be written is put back and the user told, as on the
// data screens; the pause settings (the parameter file's) stay changed.
TEST(ModifySymbol, FailedWriteIsReportedAndPutsTheRecordBack) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded ? "expanded memory" : "conventional memory");
    ScreenRig rig;
    if (expanded) rig.s.cache = make_loaded_cache(rig.s.core, rig.files, 52, true);
    rig.s.current_stock = 2;
    ASSERT_TRUE(rig.s.cache.get_stock(rig.s.core, 2));
    const StockRecord before = rig.s.cache.current();
    rig.files->save_fails = true;
    rig.text("WIDGETS");
    rig.keys({kKeyDown});
    rig.text("12.34");
    rig.keys({kKeyDown, kKeyDown});
    rig.text("Y");
    rig.keys({kKeyEsc, kKeyEnter});  // Esc: the form; Enter: CONTINUE
    run_modify_symbol(*rig.kit, modify_symbol_run(rig.s));
    const CellGrid& g = rig.shot(-1);
    bool told = false, named = false;
    for (int r = 0; r < g.rows(); ++r) {
      told |= g.row_text(r).find("THESE STOCK FILES COULD NOT BE WRITTEN:") != std::string::npos;
      named |= g.row_text(r).find("\\ZEB2\\DATA\\S2.DAT") != std::string::npos;
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(named);
    EXPECT_EQ(rig.s.core.log.memory(), "\nWrite failed for file \\ZEB2\\DATA\\S2.DAT");
    EXPECT_TRUE(rig.files->saved.empty());
    ASSERT_TRUE(rig.s.cache.get_stock(rig.s.core, 2));
    EXPECT_EQ(rig.s.cache.current(), before);
    EXPECT_EQ(rig.s.core.params.graph_pause, 1);
    EXPECT_TRUE(rig.s.core.params.changed);
  }
}

}  // namespace
}  // namespace zeb

namespace zeb {
namespace {

// F4 on any control of these screens finds a text in the sample's help
// source: the main screen, the option list, MODIFY SYMBOL, every window
// of the function editor and the data screens.
TEST(HelpTexts, EveryHelpKeyOfTheScreensHasItsText) {
  std::ifstream in(std::string(ZEB_SOURCE_DIR) + "/sample/help.txt");
  std::set<std::string> filed;
  std::map<std::string, int> lines;
  std::string key;
  for (std::string line; std::getline(in, line);) {
    EXPECT_LE(line.size(), 79u) << line;
    if (line.size() == 4 && line[0] == '@') {
      key = line.substr(1);
      filed.insert(key);
    } else if (!key.empty()) {
      ++lines[key];
    }
  }
  std::vector<std::string> wanted;
  char buf[8];
  for (int i = 0; i <= 25; ++i) wanted.push_back((std::snprintf(buf, sizeof buf, "H%2.2d", i), buf));
  for (int i = 0; i <= 13; ++i) wanted.push_back((std::snprintf(buf, sizeof buf, "I%2.2d", i), buf));
  for (int i = 0; i <= 13; ++i) wanted.push_back((std::snprintf(buf, sizeof buf, "K%2.2d", i), buf));
  // The data screens: historical data and earnings (Y), daily stock data (D).
  for (int i = 0; i <= 9; ++i) wanted.push_back((std::snprintf(buf, sizeof buf, "Y%2.2d", i), buf));
  for (int i = 0; i <= 7; ++i) wanted.push_back((std::snprintf(buf, sizeof buf, "D%2.2d", i), buf));
  wanted.insert(wanted.end(), {"J00", "J01"});
  for (int w = 0; w <= static_cast<int>(ParamWindow::kColour); ++w)
    wanted.push_back(param_window_info(static_cast<ParamWindow>(w)).help_key);
  for (int l = 0; l <= 8; ++l) wanted.push_back(selection_list(l).help_key);
  for (const std::string& k : wanted) {
    EXPECT_TRUE(filed.count(k)) << k;
    EXPECT_GE(lines[k], 2) << k << " has a title and a text";
  }
}

}  // namespace
}  // namespace zeb
