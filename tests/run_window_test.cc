/*
 * Checks the parts of the update's run window without a terminal: which report lines are logged,
 * how the report area fills and reuses its 16 rows, what the header says for a kind of run, and
 * what a button does. Screen takes the place of the printer and keeps the last text printed on
 * each row, so the tests compare rows after a series of output and overprint calls. The button
 * test passes in its own work function and looks at the outcome, the run mode and the prompt.
 */
#include "updater/run_window.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zeb {
namespace {

// The rows of the report area as printed.
struct Screen {
  // Keyed by screen row, with a later print replacing the earlier one. Use count() to ask whether
  // a row was printed, since indexing a missing row would insert an empty one.
  std::map<int, std::string> rows;
  ReportArea::Printer printer() {
    // The printer holds a pointer to this Screen, so the Screen must outlive the ReportArea that
    // uses it. The text is copied because the view need not stay valid after the call.
    return [this](int row, int col, std::string_view text, uint8_t attr) {
      EXPECT_EQ(col, 1);
      EXPECT_EQ(attr, kReportAttribute);
      rows[row] = std::string(text);
    };
  }
};

const std::string kDashes = "- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -";

// The form in which output() prints a line: filled with blanks to the report width, so that
// nothing of a longer old line stays on the row. Overprinted text is compared without this
// padding.
std::string padded(std::string s) {
  s.resize(kReportWidth, ' ');
  return s;
}

TEST(ReportLines, WhichLinesAreLogged) {
  struct Case {
    const char* line;
    bool last_window;
    bool logged;
  } cases[] = {
      {">>> Data Source = GENIE ", false, true},
      {">** Error", false, true},
      {"*** Open Failed For Input Script File 1", false, true},
      {"**** something", false, true},
      {"... Generating Script File For Symbol 1", false, false},
      {"??? Press CONTINUE or NON-STOP Button To Begin", false, false},
      {"NEWS A IBM 123", false, false},
      {"NEWS A IBM 123", true, true},
      {"IBM 123 1/4", true, false},
      {"* single star", false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(report_line_logged(c.line, c.last_window), c.logged) << c.line;
}

TEST(ReportArea, LinesArePaddedLoggedAndFollowedByTheDashRow) {
  Screen screen;
  Log log;
  log.open_in_memory();
  bool last = false;
  // The last-window question is asked through a function, so changing the variable later affects
  // lines already to come from this area.
  ReportArea area(screen.printer(), &log, [&] { return last; });
  area.output(">>> ZEB Automated Stock File Update");
  area.output("??? Press CONTINUE or NON-STOP Button To Begin");
  // Longer than the report width, so the row has to be cut instead of running over.
  area.output(std::string(90, 'x'));
  EXPECT_EQ(screen.rows[1], padded(">>> ZEB Automated Stock File Update"));
  EXPECT_EQ(screen.rows[2], padded("??? Press CONTINUE or NON-STOP Button To Begin"));
  EXPECT_EQ(screen.rows[3], std::string(kReportWidth, 'x'));
  EXPECT_EQ(screen.rows[4], kDashes);
  EXPECT_EQ(area.row(), 4);
  last = true;
  area.output("NEWS A GE");
  // A logged line is written with its padding and a newline in front of it. The prompt and the x
  // line reached the screen but not the log.
  EXPECT_EQ(log.memory(), "\n" + padded(">>> ZEB Automated Stock File Update") + "\n" + padded("NEWS A GE"));
}

TEST(ReportArea, SeventeenthLineOverwritesRowOneWithoutDashRowAfterRow16) {
  Screen screen;
  // An area without a log and with an empty last-window function still has to print.
  ReportArea area(screen.printer(), nullptr, {});
  for (int i = 1; i <= 15; ++i) area.output("line " + std::to_string(i));
  EXPECT_EQ(screen.rows[16], kDashes);
  area.output("line 16");
  EXPECT_EQ(screen.rows[16], padded("line 16"));
  EXPECT_EQ(screen.rows.count(17), 0u);
  EXPECT_EQ(area.row(), 1);
  area.overprint("... progress");  // the previous row is row 16
  EXPECT_EQ(screen.rows[16], "... progress");
  // Overprinting did not move the position: this line still goes to row 1.
  area.output("line 17");
  EXPECT_EQ(screen.rows[1], padded("line 17"));
  EXPECT_EQ(screen.rows[2], kDashes);
  area.overprint("... again");
  EXPECT_EQ(screen.rows[1], "... again");
}

TEST(RunHeader, LinesForEachKindOfRun) {
  RunHeader h;
  // Year 0 and day 4 print as 0.005: the year digit, then the day counted from 1 in three digits.
  h.year = 0;
  h.current_day = 4;
  h.capture_log = "\\PCPLUS\\PCPLUS.LOG            ";
  h.stock_list = "\\ZEB2\\DJ30.LST                ";
  h.mode = UpdateMode::kProdigyDaily;
  EXPECT_EQ(run_header_lines(h), (std::vector<std::string>{
                                     ">>> ZEB Automated Stock File Update", ">>> Update Type = DAILY QUOTES ",
                                     ">>> Update Day  = 0.005", ">>> Data Source = PRODIGY ",
                                     ">>> Quote File  = \\PCPLUS\\PCPLUS.LOG             ",
                                     ">>> Stock List  = \\ZEB2\\DJ30.LST                 ",
                                     "??? Press CONTINUE or NON-STOP Button To Begin"}));
  h.mode = UpdateMode::kHoliday;
  auto holiday = run_header_lines(h);
  // A holiday run has no data source line, which moves the quote file up to index 3.
  ASSERT_EQ(holiday.size(), 6u);
  EXPECT_EQ(holiday[3], ">>> Quote File  = \\PCPLUS\\PCPLUS.LOG             ");
  h.mode = UpdateMode::kHistorical;
  h.daily = false;
  auto historical = run_header_lines(h);
  EXPECT_EQ(historical[1], ">>> Update Type = HISTORICAL QUOTES ");
  // Historical quotes cover a range of days, so the update day line is gone and the data source
  // takes its place.
  EXPECT_EQ(historical[2], ">>> Data Source = DOW JONES NEWS RETRIEVAL ");
  h.mode = UpdateMode::kScript;
  EXPECT_EQ(run_header_lines(h),
            (std::vector<std::string>{">>> ZEB Script File Generation",
                                      ">>> Stock List  = \\ZEB2\\DJ30.LST                 ",
                                      "??? Press CONTINUE or NON-STOP Button To Begin"}));
}

// Keeps the reported lines for comparison and drops overprints and status texts.
struct NullSink : ReportSink {
  std::vector<std::string> lines;
  void report(std::string_view l) override { lines.emplace_back(l); }
  void overprint(std::string_view) override {}
  void status(int, std::string_view) override {}
};

TEST(RunButtons, StepNonStopAndFinished) {
  struct Case {
    RunButton button;
    RunMode mode_before;
    int next_stock;
    ButtonOutcome outcome;
    RunMode mode_after;
    bool worked;
  } cases[] = {
      {RunButton::kExit, RunMode::kStep, 1, ButtonOutcome::kClose, RunMode::kStep, false},
      {RunButton::kContinue, RunMode::kStep, 1, ButtonOutcome::kRan, RunMode::kStep, true},
      {RunButton::kNonStop, RunMode::kStep, 1, ButtonOutcome::kRan, RunMode::kNonStop, true},
      {RunButton::kContinue, RunMode::kNonStop, 1, ButtonOutcome::kRan, RunMode::kNonStop, true},
      // Once the work is done the buttons close the window.
      {RunButton::kContinue, RunMode::kStep, 31, ButtonOutcome::kClose, RunMode::kStep, false},
      {RunButton::kNonStop, RunMode::kStep, 31, ButtonOutcome::kClose, RunMode::kNonStop, false},
      {RunButton::kContinue, RunMode::kFinished, 1, ButtonOutcome::kClose, RunMode::kFinished, false},
      {RunButton::kNonStop, RunMode::kFinished, 1, ButtonOutcome::kClose, RunMode::kFinished, false},
  };
  for (const auto& c : cases) {
    UpdateSettings s;
    s.run_mode = c.mode_before;
    s.next_stock = c.next_stock;
    bool worked = false;
    NullSink sink;
    // The list has 30 stocks, so a next stock of 31 means the work is done. The work function here
    // just sets a flag and leaves the position alone, so stocks remain afterwards and the prompt
    // is expected.
    auto outcome = press_run_button(
        c.button, s, 30, [&] { worked = true; }, sink);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(s.run_mode, c.mode_after);
    EXPECT_EQ(worked, c.worked);
    if (c.worked) {
      EXPECT_EQ(sink.lines, std::vector<std::string>{"??? Press CONTINUE, NON-STOP, or EXIT Button"});
    }
  }
}

}  // namespace
}  // namespace zeb
