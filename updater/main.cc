// updater: brings the stock files up to date from the capture log of a
// communications program, marks market holidays and writes the script that
// fetches the quotes. "updater *START_LIST" runs a daily update without the
// user (batch files, cron).
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/stop_signal.h"
#include "core/files/command_line.h"
#include "core/files/start_list_argument.h"
#include "core/market/stock_cache_files.h"
#include "core/screens/program_startup.h"
#include "core/screens/save_dialog.h"
#include "core/screens/system_date_screen.h"
#include "core/ui/kit.h"
#include "updater/csv_import.h"
#include "updater/csv_run.h"
#include "updater/options.h"
#include "updater/run_window.h"
#include "updater/set_date.h"
#include "updater/startup.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  zeb::UpdaterOptions cl;
  std::string error;
  const bool parsed = zeb::parse_updater_options(args, cl, error);
  zeb::UpdaterSession session;
  if (const std::optional<int> ended =
          zeb::settle_command_line("updater", parsed, error, cl, zeb::updater_usage(),
                                   cl.help ? zeb::updater_help() : std::string(), session.core.dos))
    return *ended;
  if (cl.has_start_list) zeb::apply_start_list_argument(session.core, cl.start_list);
  if (!cl.import_csv.empty()) {
    session.csv_import = true;
    session.core.run.interactive = false;
  }
  if (cl.set_date) {
    session.set_date = cl.set_date;
    session.core.run.interactive = false;  // moves the date and ends, asking nothing
  }
  session.force = cl.force;
  if (cl.move_date) {
    // The newest day of the files, found before anything is read or moved.
    session.set_date = zeb::newest_csv_date(cl.import_csv, cl.adjusted);
    session.set_date_forward_only = true;
  }

  // Ctrl-C, a closed terminal and SIGTERM end the run cleanly (before the
  // terminal is set up, so that it leaves them to us).
  zeb::catch_stop_signals();
  // Moving the date and importing CSV files show no screen: their lines go
  // to standard output and standard error as they come.
  auto kit = zeb::ui::Kit::start({.force_memory = session.set_date || session.csv_import});
  zeb::end_runs_by_signal(*kit, session.core);
  zeb::UpdaterEnvironment env;
  env.stock_files =
      zeb::updater_stock_files(zeb::make_installation_stock_files(zeb::KeepReads::kReadEveryTime));
  if (session.core.run.interactive)
    env.save_dialog = zeb::save_dialog_on(*kit, session.screen, &session.core.memory);

  zeb::run_updater_startup(session, *kit, env);
  std::vector<std::string> report;
  int csv_status = 0;
  if (session.csv_import && !session.startup_failure.failed()) {
    // --move-date: the new date is told before the import's lines.
    if (session.date_jump.reached)
      for (const std::string& line : zeb::set_date_report(session)) {
        std::printf("%s\n", line.c_str());
        session.core.log.printf("\n>>> %s", line.c_str());
      }
    csv_status = zeb::run_csv_import(session, cl.import_csv, zeb::csv_import_options(cl), stdout, stderr);
  } else if (session.set_date && !session.startup_failure.failed()) {
    report = zeb::set_date_report(session);
    for (const std::string& line : report) session.core.log.printf("\n>>> %s", line.c_str());
  } else if (!session.startup_failure.failed() && session.week_shift_status) {
    zeb::run_update_window(session, *kit);
  }
  // A run without the user reads no keys: a stop signal that came during
  // its work ends it here, before anything more is written.
  if (const int signal = zeb::stop_signal()) zeb::end_run_by_signal(*kit, session.core, signal);
  zeb::run_updater_shutdown(session, *kit, env);
  // The new date lives only in the parameter file: a run that could not
  // write it did not move the day, whatever it did to the stock files.
  if (session.parameters_not_written) {
    std::fprintf(stderr, "updater: %s: the parameter file could not be written; the log says why\n",
                 session.core.host_path(zeb::SystemFile::kParameters).c_str());
    return 1;
  }
  for (const std::string& line : report) std::printf("%s\n", line.c_str());
  if (!session.week_shift_status) {
    std::fprintf(stderr,
                 "updater: the week shift of the stock files could not be completed (%s); nothing was "
                 "imported and the date stays; the next start completes the shift\n",
                 session.week_shift_status.message().c_str());
    return 1;
  }
  if (session.startup_failed()) {
    zeb::report_startup_failure(stderr, "updater", session.startup_failure);
    return 1;
  }
  // The run went on past a stock file it could not write: it did not update
  // everything, and a batch file or cron must be able to tell.
  if (session.stock_file_failures > 0) {
    std::fprintf(stderr, "updater: %d stock file%s could not be written or read; the log names them\n",
                 session.stock_file_failures, session.stock_file_failures == 1 ? "" : "s");
    return 1;
  }
  // A stop signal during shutdown ended the run as one before it does.
  if (const int signal = zeb::stop_signal()) return zeb::stop_exit_code(signal);
  if (session.quotes_not_stored) {
    std::fprintf(
        stderr,
        "updater: the stock files of this installation are another program's (start-list key "
        "20 is not R) and are never written: no quote of the capture log was stored%s\n",
        zeb::current_full_date(session.core.calendar) != zeb::current_full_date(session.calendar_at_start)
            ? "; the system date moved all the same"
            : "");
    return 2;
  }
  // A run without the user reports its lines in error only in the log: cron
  // must be able to tell that quotes were not stored.
  if (!session.core.run.interactive && session.quote_line_errors > 0) {
    std::fprintf(stderr,
                 "updater: %d line%s of the capture log \"%s\" in error (the log has a \"*** Error\" "
                 "line after each): %s stock%s lack%s that day's close or volume\n",
                 session.quote_line_errors, session.quote_line_errors == 1 ? "" : "s",
                 session.core.files[zeb::SystemFile::kCaptureLog].c_str(),
                 session.quote_line_errors == 1 ? "its" : "their", session.quote_line_errors == 1 ? "" : "s",
                 session.quote_line_errors == 1 ? "s" : "");
    return 1;
  }
  // A daily run without the user that found no quote of its day left the day
  // without data in every stock: right on a market holiday, but the same as
  // an old capture log (run a second time) or a fetch that failed, which cron
  // must hear about: it ends with status 1.
  if (!session.core.run.interactive && session.stocks_quoted == 0) {
    const zeb::FullDate day = zeb::current_full_date(session.core.calendar);
    const zeb::FullDate before = zeb::current_full_date(session.calendar_at_start);
    std::fprintf(
        stderr,
        "updater: no line of the capture log \"%s\" is a quote of %02d/%02d/%02d: every stock has no "
        "data that day (right for a market holiday; an old capture log needs --set-date "
        "%04d-%02d-%02d and this run again once the new log is there)\n",
        session.core.files[zeb::SystemFile::kCaptureLog].c_str(), day.month, day.day, day.year % 100,
        before.year, before.month, before.day);
    return 1;
  }
  return csv_status;
}
