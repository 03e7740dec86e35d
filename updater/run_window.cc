/*
 * Runs the updater's window, from the header lines through the button presses to the results
 * handed back to the session. Report text passes from a sink to the report area, which picks the
 * row, logs the line if it qualifies and prints through a callback bound to the window. A button
 * press or a non-interactive run leads to the same work closure, which generates a script, refuses
 * foreign stock files or runs the import. Progress between presses lives in the shared settings:
 * next_stock above the stock count, or a finished run mode, means the next press closes the
 * window.
 */
#include "updater/run_window.h"

#include <algorithm>
#include <cstdio>

#include "core/base/text_format.h"
#include "core/market/cache_stock_records.h"
#include "core/market/calendar.h"
#include "core/screens/key_hook.h"
#include "core/screens/palette.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"
#include "updater/script_generator.h"
#include "updater/startup.h"

namespace zeb {
namespace {

// A line shorter than the prefix is safe to pass: substr cuts at its end and the comparison is
// then false.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// 38 dashes with 37 blanks between them make 75 characters, one less than a report line.
std::string dash_row() {
  std::string s;
  for (int i = 0; i < 38; ++i) {
    if (i) s += ' ';
    s += '-';
  }
  return s;
}

}  // namespace

bool report_line_logged(std::string_view line, bool last_window) {
  if (starts_with(line, ">") || starts_with(line, "**")) return true;
  return last_window && starts_with(line, "NEWS A");
}

ReportArea::ReportArea(Printer printer, Log* log, std::function<bool()> last_window)
    : printer_(std::move(printer)), log_(log), last_window_(std::move(last_window)) {}

// Padding to the full width makes a line wipe out the dash row or the older line it lands on. The
// line break is logged before the text, so each logged line starts on a row of its own.
void ReportArea::output(std::string_view line) {
  std::string text(line.substr(0, kReportWidth));
  text.resize(kReportWidth, ' ');
  if (log_ && log_->on() && report_line_logged(text, last_window_ && last_window_())) {
    log_->write("\n");
    log_->write(text);
  }
  if (printer_) printer_(row_, 1, text, kReportAttribute);
  // Printing at row 15 puts the dash row on row 16. Printing at row 16 only wraps to row 1, so no
  // dash row shows until the next line is out.
  if (row_ < kReportRows) {
    ++row_;
    if (printer_) printer_(row_, 1, dash_row(), kReportAttribute);
  } else {
    row_ = 1;
  }
}

// The text is neither padded nor cut here, so a shorter text leaves the end of the old line
// standing; callers add trailing blanks for that.
void ReportArea::overprint(std::string_view line) {
  // After a wrap the previous row is row 16.
  int row = row_ > 1 ? row_ - 1 : kReportRows;
  if (printer_) printer_(row, 1, line, kReportAttribute);
}

std::string data_source_line(UpdateMode mode) {
  switch (mode) {
    case UpdateMode::kDowJonesDaily:
    case UpdateMode::kHistorical: return ">>> Data Source = DOW JONES NEWS RETRIEVAL ";
    case UpdateMode::kGenieDaily: return ">>> Data Source = GENIE ";
    case UpdateMode::kCompuServeDaily:
    case UpdateMode::kCompuServeHistorical: return ">>> Data Source = COMPUSERVE ";
    case UpdateMode::kProdigyDaily: return ">>> Data Source = PRODIGY ";
    case UpdateMode::kHoliday:
    case UpdateMode::kScript: return "";
  }
  return "";
}

std::vector<std::string> run_header_lines(const RunHeader& h) {
  std::vector<std::string> lines;
  char buffer[128];
  if (h.mode == UpdateMode::kScript) {
    lines.push_back(">>> ZEB Script File Generation");
  } else {
    lines.push_back(">>> ZEB Automated Stock File Update");
    if (h.daily) {
      lines.push_back(">>> Update Type = DAILY QUOTES ");
      // The day is stored from 0 and shown from 1 with three digits: year 92 and current_day 0
      // give "92.001".
      std::snprintf(buffer, sizeof buffer, ">>> Update Day  = %d.%3.3d", h.year, h.current_day + 1);
      lines.push_back(buffer);
    } else {
      lines.push_back(">>> Update Type = HISTORICAL QUOTES ");
    }
    std::string source = data_source_line(h.mode);
    if (!source.empty()) lines.push_back(source);
    lines.push_back(">>> Quote File  = " + h.capture_log + " ");
  }
  lines.push_back(">>> Stock List  = " + h.stock_list + " ");
  lines.push_back("??? Press CONTINUE or NON-STOP Button To Begin");
  return lines;
}

ButtonOutcome press_run_button(RunButton button, UpdateSettings& settings, int stock_count,
                               const std::function<void()>& work, ReportSink& sink) {
  if (button == RunButton::kExit) return ButtonOutcome::kClose;
  if (button == RunButton::kNonStop) {
    // This check must come before run_mode is set, or NON-STOP would overwrite the finished state
    // and the work could start again.
    if (settings.run_mode == RunMode::kFinished) return ButtonOutcome::kClose;
    settings.run_mode = RunMode::kNonStop;
  }
  if (settings.run_mode == RunMode::kFinished || settings.next_stock > stock_count)
    return ButtonOutcome::kClose;
  if (work) work();
  // The prompt follows even when the work has just finished, so the last report lines stay
  // readable until one more press closes the window.
  sink.report("??? Press CONTINUE, NON-STOP, or EXIT Button");
  return ButtonOutcome::kRan;
}

// ---- The window ----

void run_update_window(UpdaterSession& s, ui::Kit& kit) {
  CoreState& core = s.core;
  UpdateSettings& settings = s.settings;
  s.screen.screen_number = ScreenNumber::kRunWindow;
  load_palette(kit, core, ScreenNumber::kRunWindow);

  auto window =
      kit.create_window({.top = 0,
                         .left = 0,
                         .bottom = 24,
                         .right = 79,
                         .title = settings.mode == UpdateMode::kScript ? "  ZEB SCRIPT GENERATION  "
                                                                       : "  ZEB AUTOMATED UPDATE  "});
  if (!window) kit.fatal("OUT OF MEMORY");
  ui::Window& w = *window;
  ReportArea::Printer printer = [&w](int row, int col, std::string_view text, uint8_t attr) {
    w.print(row, col, text, attr);
  };

  CacheStockRecords store(core, s.cache);
  // The window covers next_stock to next_stock + cache_size - 1. With 100 stocks and a cache of
  // 40, next_stock 61 gives 101 > 100, the last window; 60 gives 100, and stock 100 is still to
  // come.
  ReportArea area(printer, &core.log,
                  [&] { return settings.next_stock + store.cache_size() > store.count(); });
  RunWindowSink sink(area, printer);
  ImportState import;  // its counters start at 0 with every opening
  ImportContext context{settings, core.calendar, store,
                        sink,     &core.log,     core.host_path(SystemFile::kCaptureLog)};

  // The import state and its context are declared outside this closure, so each press goes on with
  // the same counters and table.
  auto work = [&] {
    if (settings.mode == UpdateMode::kScript) {
      ScriptSymbols symbols;
      symbols.stock_count = store.count();
      symbols.symbol_field = [&](int n) { return store.fetch(n).symbol(); };
      generate_script(script_files(core), symbols, settings, sink);
    } else if (core.run.format != StockFileFormat::kOwn) {
      // Only own stock files are written: on another program's files the
      // import would count quotes that reach no file.
      sink.report("*** Stock Files Are Read Only (Key 20 Is Not R): No Quote Stored");
      s.quotes_not_stored = true;
      // Either of these two settings alone makes the next press close the window.
      settings.next_stock = store.count() + 1;
      settings.run_mode = RunMode::kFinished;
    } else {
      run_import(import, context);
    }
  };

  auto on_press = [&](ui::Button& b) {
    s.screen.screen_number = ScreenNumber::kRunWindow;
    if (press_run_button(b.command().as<RunButton>(), settings, store.count(), work, sink) ==
        ButtonOutcome::kClose)
      b.window().end(ui::Ending::with_command(b.command()));
  };
  w.add_button({.row = 20,
                .col = 3,
                .label = "  CONTINUE  ",
                .command = RunButton::kContinue,
                .help_key = "UP1",
                .on_press = on_press});
  w.add_button({.row = 20,
                .col = 20,
                .label = "  NON-STOP  ",
                .command = RunButton::kNonStop,
                .help_key = "UP2",
                .on_press = on_press});
  w.add_button({.row = 20,
                .col = 37,
                .label = "    EXIT    ",
                .command = RunButton::kExit,
                .help_key = "UP3",
                .on_press = on_press});
  w.draw_box(0, 0, 17, 77, 1, kReportAttribute);

  RunHeader header;
  header.mode = settings.mode;
  // The time frame follows from the day range, not from the mode.
  header.daily = settings.first_day == settings.last_day;
  header.year = core.calendar.year;
  header.current_day = core.calendar.current_day;
  header.capture_log = core.files.padded(SystemFile::kCaptureLog);
  header.stock_list = core.files.padded(SystemFile::kStockList);
  for (const std::string& line : run_header_lines(header)) sink.report(line);

  s.screen.screen_number = ScreenNumber::kRunWindow;
  if (!core.run.interactive) {
    // A run without the user: the import runs to its end at once.
    settings.interactive = false;
    // The work is called directly, without press_run_button, so no prompt for a further press is
    // reported.
    settings.run_mode = RunMode::kNonStop;
    work();
    kit.refresh();
  } else {
    run_screen(kit, w, s.screen, ScreenKind::kRunWindow, [&core] { core.memory.measure(); });
  }
  // Failures add up over several openings of the window, while the two results below are replaced.
  s.stock_file_failures += sink.stock_file_failures();
  // Only a daily quote import sets this count; after the other modes the session keeps its earlier
  // value.
  if (settings.mode != UpdateMode::kScript && settings.mode != UpdateMode::kHoliday &&
      !is_historical(settings.mode))
    s.stocks_quoted = import.table.counters.stocks_updated;
  s.quote_line_errors = import.table.counters.total_errors;
  // The button callbacks hold references to locals declared after the window. Closing it here ends
  // them while those locals still exist; left to the end of the scope, the window would be
  // destroyed after them.
  window.reset();
}

}  // namespace zeb
