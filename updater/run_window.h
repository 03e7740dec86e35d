// The updater's run window: the report area in which the import and the
// script generation report their progress line by line, the header lines
// that say what the run does, and the three buttons (CONTINUE, NON-STOP,
// EXIT) that start the work step by step or non-stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/log.h"
#include "core/files/run_state.h"
#include "core/market/stock_cache.h"
#include "updater/capture_import.h"

namespace zeb::ui {
class Kit;
}

namespace zeb {

inline constexpr int kReportWidth = 76;  // a report line is padded and cut to this
inline constexpr int kReportRows = 16;   // rows 1..16 of the run window
inline constexpr uint8_t kReportAttribute = 31;

// Whether a report line goes to the log: lines beginning with ">" or "**"
// always; a capture line beginning "NEWS A" only while the last cache window
// is being read. Progress ("..."), prompts ("???") and echoed capture lines
// are shown only.
bool report_line_logged(std::string_view line, bool last_window);

// The report area: where the next report line goes, the dash row that marks
// it, and the wrap from row 16 back to row 1.
class ReportArea {
 public:
  using Printer = std::function<void(int row, int col, std::string_view text, uint8_t attr)>;
  // `last_window` tells whether the cache window now read is the last one.
  ReportArea(Printer printer, Log* log, std::function<bool()> last_window);

  // Outputs one report line: pads or cuts it to 76 characters, logs it when
  // the rules say so, prints it at the report row and moves the row on.
  void output(std::string_view line);
  // Prints over the previous report row without moving on or logging.
  void overprint(std::string_view line);
  int row() const { return row_; }
  void reset() { row_ = 1; }

 private:
  Printer printer_;
  Log* log_;
  std::function<bool()> last_window_;
  int row_ = 1;
};

// The line of the data-source table for an update mode, or empty when the
// mode prints none (holiday, script generation).
std::string data_source_line(UpdateMode mode);

// The header report lines the run window opens with.
struct RunHeader {
  UpdateMode mode = UpdateMode::kDowJonesDaily;
  bool daily = true;        // time frame
  int year = 92;            // two digits
  int current_day = 0;      // trading day 0..259
  std::string capture_log;  // system file table entry 4, blank-padded
  std::string stock_list;   // entry 2, blank-padded
};
std::vector<std::string> run_header_lines(const RunHeader& header);

enum class RunButton : int { kContinue = 1, kNonStop = 2, kExit = 3 };

// What a button press leads to: the window closes, or the work ran (up to
// its next pause) and the window stays.
enum class ButtonOutcome { kClose, kRan };

// The buttons' callback: EXIT closes; NON-STOP switches to non-stop for the
// rest of the run; CONTINUE and NON-STOP close once the work is done, and
// otherwise run `work` and prompt for the next press.
ButtonOutcome press_run_button(RunButton button, UpdateSettings& settings, int stock_count,
                               const std::function<void()>& work, ReportSink& sink);

// The report sink over a report area; the status panel prints at column 54.
class RunWindowSink : public ReportSink {
 public:
  RunWindowSink(ReportArea& area, ReportArea::Printer printer) : area_(area), printer_(std::move(printer)) {}
  void report(std::string_view line) override { area_.output(line); }
  void overprint(std::string_view line) override { area_.overprint(line); }
  void status(int row, std::string_view text) override {
    if (printer_) printer_(row, 54, text, kReportAttribute);
  }
  void stock_file_failed() override { ++stock_file_failures_; }
  int stock_file_failures() const { return stock_file_failures_; }

 private:
  ReportArea& area_;
  ReportArea::Printer printer_;
  int stock_file_failures_ = 0;
};

struct UpdaterSession;

// Opens the run window and runs it: in an interactive run until EXIT, Esc
// or a button press after the work is done; in a non-interactive run the
// import runs once, without pauses, and the window is not waited on.
void run_update_window(UpdaterSession& session, ui::Kit& kit);

}  // namespace zeb
