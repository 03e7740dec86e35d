// Moves of every own stock file at once survive a kill and a full disk: the
// real programs are stopped after their k-th file rename (SIGKILL), or see
// their k-th and later file writes fail as on a full disk, for every k; the
// next start then leaves every stock file and the parameter file exactly as
// one uninterrupted run does. Covered: "updater --set-date" across the year
// end that moves 1995's start, the analyzer's shutdown that finishes a
// pending week shift, and a daily run from cron across that year end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/market/calendar.h"
#include "core/market/date_move.h"
#include "core/market/stock_file_move.h"
#include "tests/support/year_end_fixture.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using testing_support::YearEndInstallation;

// The outcome of one program run.
struct Ran {
  bool killed = false;  // by SIGKILL (the fault hook)
  int status = -1;      // the exit status otherwise
  std::string err;
};

Ran run_program(const fs::path& root, const std::string& program, const std::string& args,
                const std::string& fault = {}) {
  const fs::path err = root.string() + ".stderr";
  const std::string command = fault + (fault.empty() ? "" : " ") + "TERM=dumb " +
                              std::string(ZEB_BINARY_DIR) + "/" + program + " --root '" + root.string() +
                              "' " + args + " </dev/null >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  Ran r;
  // The shell running the program reports its SIGKILL as 128 + 9.
  r.killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
             (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  read_file(err, r.err);
  fs::remove(err);
  return r;
}

// Every file of the installation that a run may write, by relative path;
// temporaries and a move record are listed too, so that a leftover shows.
std::map<std::string, std::string> written_files(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), root).string();
    if (rel.find("LOG.ZEB") != std::string::npos) continue;  // says how each run went
    std::string bytes;
    read_file(e.path(), bytes);
    out[rel] = bytes;
  }
  return out;
}

// The names of the files that differ between two installations' files.
std::string differences(const std::map<std::string, std::string>& got,
                        const std::map<std::string, std::string>& want) {
  std::string out;
  for (const auto& [name, bytes] : got) {
    auto it = want.find(name);
    if (it == want.end()) out += " extra " + name;
    else if (it->second != bytes) out += " differs " + name;
  }
  for (const auto& [name, bytes] : want)
    if (!got.count(name)) out += " missing " + name;
  return out;
}

// A program and its arguments.
struct Step {
  std::string program;
  std::string args;
};

class StockFileMoveCrash : public ::testing::Test {
 protected:
  void SetUp() override {
#if !ZEB_FAULT_HOOKS
    GTEST_SKIP() << "built without the fault hooks (ZEB_FAULT_HOOKS)";
#endif
  }
  // A fresh copy of the pristine installation.
  fs::path copy_of(const YearEndInstallation& inst, const std::string& name) {
    const fs::path dir = inst.root.string() + "-" + name;
    fs::remove_all(dir);
    fs::copy(inst.root, dir, fs::copy_options::recursive);
    copies.push_back(dir);
    return dir;
  }
  void TearDown() override {
    std::error_code ignored;
    for (const fs::path& d : copies) fs::remove_all(d, ignored);
  }

  // Kills `run` after each of its renames in turn; after each kill `next`
  // is the next start. Every outcome must equal `reference` (the files
  // after `run` uninterrupted and then `next`). A kill after the last
  // rename left nothing undone: compared at once. Returns the renames seen.
  int kill_everywhere(const YearEndInstallation& inst, const Step& run, const Step& next,
                      const std::map<std::string, std::string>& reference, bool next_after_last) {
    int renames = 0;
    std::vector<fs::path> killed;
    for (int k = 1; k < 200; ++k) {
      const fs::path root = copy_of(inst, "kill" + std::to_string(k));
      const Ran r =
          run_program(root, run.program, run.args, "ZEB_FAULT_KILL_AFTER_RENAME=" + std::to_string(k));
      if (!r.killed) {
        EXPECT_EQ(r.status, 0) << r.err;
        break;
      }
      renames = k;
      killed.push_back(root);
    }
    EXPECT_GT(renames, 3);
    for (size_t i = 0; i < killed.size(); ++i) {
      SCOPED_TRACE("killed after rename " + std::to_string(i + 1) + " of " + std::to_string(renames));
      const bool last = static_cast<int>(i + 1) == renames;
      if (!last || next_after_last) {
        const Ran n = run_program(killed[i], next.program, next.args);
        EXPECT_EQ(n.status, 0) << n.err;
      }
      EXPECT_EQ(differences(written_files(killed[i]), reference), "");
    }
    return renames;
  }

  std::vector<fs::path> copies;
};

// "updater --set-date" from Friday 29 December 1995 to Monday 1 January
// 1996: the roll moves 1995's start, every stock file is rewritten.
const Step kSetDate{"updater/updater", "--set-date 1996-01-01 '\\ZEB2\\START.ZEB'"};

TEST_F(StockFileMoveCrash, SetDateKilledAnywhereIsCompletedByTheNextStart) {
  YearEndInstallation inst(5, true);
  const fs::path ref = copy_of(inst, "reference");
  ASSERT_EQ(run_program(ref, kSetDate.program, kSetDate.args).status, 0);
  ASSERT_EQ(run_program(ref, kSetDate.program, kSetDate.args).status, 0);
  const auto reference = written_files(ref);
  // The record, eight stock files, the parameter file.
  EXPECT_EQ(kill_everywhere(inst, kSetDate, kSetDate, reference, true), 10);
}

TEST_F(StockFileMoveCrash, SetDateOnAFullDiskClaimsNothingAndTheNextStartCompletes) {
  YearEndInstallation inst(5, true);
  const fs::path ref = copy_of(inst, "reference");
  ASSERT_EQ(run_program(ref, kSetDate.program, kSetDate.args).status, 0);
  const auto reference = written_files(ref);
  std::string before_parameters;
  ASSERT_TRUE(read_file(inst.root / "ZEB2" / "PARMS.ZEB", before_parameters));
  for (int k = 1;; ++k) {
    SCOPED_TRACE("write " + std::to_string(k) + " fails");
    ASSERT_LT(k, 50);
    const fs::path root = copy_of(inst, "full" + std::to_string(k));
    const fs::path out = root.string() + ".stdout";
    const std::string command = "ZEB_FAULT_ENOSPC_AT_WRITE=" + std::to_string(k) + " TERM=dumb " +
                                std::string(ZEB_BINARY_DIR) + "/updater/updater --root '" + root.string() +
                                "' " + kSetDate.args + " </dev/null >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string said;
    read_file(out, said);
    fs::remove(out);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    if (WEXITSTATUS(status) == 0) break;  // k is past the run's writes
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    // Standard error names the failure (the log says why when it was the
    // parameter file at the end).
    EXPECT_NE(said.find("updater: "), std::string::npos) << said;
    EXPECT_EQ(said.find("System date ="), std::string::npos) << said;
    EXPECT_EQ(said.find("Week shift:"), std::string::npos) << said;
    // The date is not moved past what the stock files hold.
    std::string parameters;
    ASSERT_TRUE(read_file(root / "ZEB2" / "PARMS.ZEB", parameters));
    EXPECT_EQ(parameters, before_parameters);
    // With space again, the next start completes the move (or makes it).
    const Ran n = run_program(root, kSetDate.program, kSetDate.args);
    EXPECT_EQ(n.status, 0) << n.err;
    EXPECT_EQ(differences(written_files(root), reference), "");
  }
}

// The analyzer run without the user with the date screen at start: the
// roll moves 1995's start, and the shutdown does the week shift. The next
// start is the set-date run to the same day, which moves nothing more.
TEST_F(StockFileMoveCrash, AnalyzerShutdownShiftKilledAnywhereIsCompletedByTheNextStart) {
  YearEndInstallation inst(5, true, true);
  const Step analyzer{"analyzer/analyzer", "'*\\ZEB2\\START.ZEB'"};
  const fs::path ref = copy_of(inst, "reference");
  ASSERT_EQ(run_program(ref, analyzer.program, analyzer.args).status, 0);
  ASSERT_EQ(run_program(ref, kSetDate.program, kSetDate.args).status, 0);
  const auto reference = written_files(ref);
  kill_everywhere(inst, analyzer, kSetDate, reference, true);
}

// A full disk during the analyzer's shutdown shift: the run says so and
// exits 1; the next start (here dump_record's) leaves the installation as
// the uninterrupted run does, or, when the shift could not begin, as it
// was, the parameter file's date matching the stock files either way.
TEST_F(StockFileMoveCrash, AnalyzerShutdownShiftOnAFullDiskIsCompletedOrUndoneByTheNextStart) {
  YearEndInstallation inst(5, true, true);
  const Step analyzer{"analyzer/analyzer", "'*\\ZEB2\\START.ZEB'"};
  const fs::path ref = copy_of(inst, "reference");
  ASSERT_EQ(run_program(ref, analyzer.program, analyzer.args).status, 0);
  const auto reference = written_files(ref);
  const auto untouched = written_files(inst.root);
  int completed = 0, undone = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("write " + std::to_string(k) + " fails");
    ASSERT_LT(k, 40);
    const fs::path root = copy_of(inst, "full" + std::to_string(k));
    const Ran r =
        run_program(root, analyzer.program, analyzer.args, "ZEB_FAULT_ENOSPC_AT_WRITE=" + std::to_string(k));
    if (r.status == 0) break;  // k is past the run's writes
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    run_program(root, "tools/dump_record", "AA");
    const auto now = written_files(root);
    if (differences(now, reference).empty()) ++completed;
    else if (differences(now, untouched).empty()) ++undone;
    else ADD_FAILURE() << "neither completed nor as before:" << differences(now, reference);
  }
  EXPECT_GT(completed, 0);
  EXPECT_GT(undone, 0);
}

// A daily update from cron whose new day, Monday 1 January 1996, moves
// 1995's start: killed anywhere, the next night's run (the same capture
// log) leaves what one uninterrupted run leaves.
TEST_F(StockFileMoveCrash, CronUpdateAcrossTheYearEndKilledAnywhereIsRepairedByRunningItAgain) {
  YearEndInstallation inst(5, true);
  const Step cron{"updater/updater", "'*\\ZEB2\\START.ZEB'"};
  const fs::path ref = copy_of(inst, "reference");
  ASSERT_EQ(run_program(ref, cron.program, cron.args).status, 0);
  const auto reference = written_files(ref);
  // A kill after the last rename left the whole run done: a second run
  // would be the next day's.
  kill_everywhere(inst, cron, cron, reference, false);
}

// A CSV import with --move-date whose newest day, Tuesday 2 January 1996,
// lies past the year end that moves 1995's start: killed anywhere (in the
// move or in the import), running it again leaves what one run leaves.
TEST_F(StockFileMoveCrash, CsvImportWithMoveDateKilledAnywhereIsRepairedByRunningItAgain) {
  YearEndInstallation inst(5, true);
  const fs::path csv = inst.root.string() + "-quotes.csv";
  copies.push_back(csv);
  std::string body = "Symbol,Date,Close,Volume\n";
  for (int s = 1; s <= YearEndInstallation::kStocks; ++s)
    for (const char* date : {"1995-12-27", "1995-12-28", "1996-01-02"})
      body += YearEndInstallation::symbol(s) + "," + date + "," + std::to_string(40 + s) + ".25,120000\n";
  ASSERT_TRUE(write_file_atomic(csv, body));
  const Step import{"updater/updater", "--import-csv '" + csv.string() + "' --move-date"};
  const fs::path ref = copy_of(inst, "reference");
  const Ran once = run_program(ref, import.program, import.args);
  ASSERT_EQ(once.status, 0) << once.err;
  const auto reference = written_files(ref);
  kill_everywhere(inst, import, import, reference, true);
}

// The move by date keeps each day under its date: one trading day on, the
// new day is empty and the oldest leaves; across the year end that moves
// 1995's start, every day moves five slots; back again, the same days are
// where they were (the week shift undone), less those the moves dropped.
TEST(MoveRecordByDate, KeepsEveryDayUnderItsDate) {
  StockRecord r;
  for (int d = 0; d < kTradingDays; ++d) r.set_day(d, 1000 + d, d);
  CalendarState from = YearEndInstallation::before_roll();
  from.current_day = 100;
  CalendarState to = from;
  to.current_day = 101;
  bool lost[kTradingDays];
  StockRecord moved = move_record_by_date(r, from, to, lost);
  for (int d = 0; d < kTradingDays; ++d) {
    if (d == 101) {
      EXPECT_EQ(moved.price_cents(d), 0);  // the day passed over
    } else {
      EXPECT_EQ(moved.price_cents(d), r.price_cents(d)) << d;
    }
    EXPECT_EQ(lost[d], d == 101) << d;  // 1994's day 101 leaves the year
  }
  // 29 December 1995 to 1 January 1996 (start days 3, 2, 1 to 10, 9, 8).
  from = YearEndInstallation::before_roll();
  to = from;
  int day = 260, year = 95;
  roll_trading_day(to, day, year);
  to.current_day = day;
  ASSERT_EQ(to.current_day, 255);
  moved = move_record_by_date(r, from, to, lost);
  for (int d = 0; d < kTradingDays; ++d) {
    if (d == 255) {
      EXPECT_EQ(moved.price_cents(d), 0);  // Monday 1 January 1996
    } else {
      EXPECT_EQ(moved.price_cents(d), r.price_cents((d + 5) % kTradingDays)) << d;
    }
  }
  // Slot 0 was Monday 2 January 1995, now the first day of 1994's last week
  // (that week's slots 255..259): it is the new current day's slot, so lost.
  for (int d = 0; d < kTradingDays; ++d) EXPECT_EQ(lost[d], d == 0) << d;
  // And back: every day kept is where it was before.
  const StockRecord back = move_record_by_date(moved, to, from);
  for (int d = 0; d < kTradingDays; ++d) EXPECT_EQ(back.price_cents(d), d == 0 ? 0 : r.price_cents(d)) << d;
}

// Over twenty years, every day: a move to the same calendar keeps every
// slot, and a move one trading day on equals the date screen's step (with
// its week shift where the roll moved the year's start) with the new day
// emptied.
TEST(MoveRecordByDate, OneStepOnEqualsTheDateScreensStepWithTheNewDayEmpty) {
  StockRecord r;
  for (int d = 0; d < kTradingDays; ++d) r.set_day(d, 1000 + d, d);
  CalendarState c;
  c.year = 90;
  c.start_prev = c.start_cur = c.start_next = 0;
  set_up_calendar(c);
  c.current_day = 0;
  Parameters params;
  for (int step = 0; step < 20 * kTradingDays; ++step) {
    SCOPED_TRACE(std::to_string(c.year) + " day " + std::to_string(c.current_day));
    const StockRecord same = move_record_by_date(r, c, c);
    for (int d = 0; d < kTradingDays; ++d) ASSERT_EQ(same.price_cents(d), r.price_cents(d)) << d;
    CalendarState next = c;
    step_system_date(next, params, +1);
    StockRecord expected = r;
    if (next.week_shift > 0) shift_record_week(expected);
    expected.set_day(next.current_day, 0, 0);
    next.week_shift = 0;
    const StockRecord moved = move_record_by_date(r, c, next);
    for (int d = 0; d < kTradingDays; ++d) ASSERT_EQ(moved.price_cents(d), expected.price_cents(d)) << d;
    c = next;
  }
}

TEST(AtomicTemporaries, OnlyTheWritersOwnNamesAreTaken) {
  EXPECT_TRUE(is_atomic_temporary_name(".IBM.DAT.tmpAb12Cd"));
  EXPECT_TRUE(is_atomic_temporary_name(".PARMS.ZEB.tmp000000"));
  EXPECT_FALSE(is_atomic_temporary_name("IBM.DAT.tmpAb12Cd"));  // not hidden
  EXPECT_FALSE(is_atomic_temporary_name(".IBM.DAT.tmpAb12C"));  // five characters
  EXPECT_FALSE(is_atomic_temporary_name(".IBM.DAT.tmpAb12C_"));
  EXPECT_FALSE(is_atomic_temporary_name(".tmpAb12Cd"));
  EXPECT_FALSE(is_atomic_temporary_name(".IBM.DAT"));
}

}  // namespace
}  // namespace zeb
