// The updater's start-up: the command line, the configuration read from
// the system files (as the analyzer reads them, with the updater's own cache
// size rule and log banner), the choice of time frame and data source, and
// the update settings that follow from them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/market/date_move.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_file_move.h"
#include "core/screens/program_startup.h"
#include "core/screens/program_state.h"
#include "core/screens/save_dialog.h"
#include "updater/capture_import.h"
#include "updater/options.h"

namespace zeb::ui {
class Kit;
}

namespace zeb {

// Items of the " SELECT TIME FRAME " window.
enum class TimeFrameItem : int { kDaily = 1, kHoliday = 2, kHistorical = 3, kScript = 4 };
// Items of the " SELECT FILE TYPE " window (the stored data source choice).
enum class DataSourceItem : int { kDowJones = 1, kCompuServe = 2, kGenie = 3, kProdigy = 4, kOther = 5 };

inline const std::vector<std::string>& time_frame_items() {
  static const std::vector<std::string> items = {" DAILY DATA      ", " HOLIDAY         ",
                                                 " HISTORICAL DATA ", " GENERATE SCRIPT "};
  return items;
}
inline const std::vector<std::string>& data_source_items() {
  static const std::vector<std::string> items = {"   DOW JONES    ", "   COMPUSERVE   ", "   GENIE        ",
                                                 "   PRODIGY      ", "   OTHER        "};
  return items;
}

// True when the time frame item asks for the data source (daily and
// historical data; not the holiday or the script generation).
bool needs_data_source(TimeFrameItem item);
// True for the daily time frame (daily data and holiday).
bool daily_time_frame(TimeFrameItem item);

// The update settings for the chosen items: update mode, share-volume flag
// and update range. `source` is only read when the time frame needs it.
UpdateSettings update_settings_for(TimeFrameItem item, int source, int current_day, bool interactive);

// The stock cache size the updater runs with: 65 without expanded memory
// whatever the start list gave; with expanded memory the start list's size,
// the symbol table growing to it.
void updater_cache_size(RunSettings& run);

inline constexpr std::string_view kUpdaterLogBanner = "\nZEB : Start Version 1.2";

// The state of one updater run, owned by main() and passed by reference: the
// program state both programs share (the graphics are only tried at
// start-up: the updater draws nothing) and the update's own settings.
struct UpdaterSession : ProgramState {
  UpdateSettings settings;
  StartupFailure startup_failure;       // what ended the start-up
  std::optional<FullDate> set_date;     // a run that only moves the system date there
  bool set_date_forward_only = false;   // --import-csv --move-date: moved only when later
  bool force = false;                   // --force: a date move may drop stored days
  bool csv_import = false;              // a run that imports CSV files at the date it finds
  CalendarState calendar_at_start;      // the calendar as the parameter file gave it
  DateJump date_jump;                   // what that move did
  DateMoveLoss date_move;               // what it did to the own stock files
  bool date_move_recorded = false;      // its record waits for the parameter file
  Status week_shift_status;             // how writing the shifted stock files went
  int stock_file_failures = 0;          // stock files the update could not write or read
  int stocks_quoted = -1;               // a daily update's stocks with a quote of the day; -1: none ran
  int quote_line_errors = 0;            // lines of the capture log in error (their quotes not stored)
  bool quotes_not_stored = false;       // an update on stock files of another program (not format R)
  bool parameters_not_written = false;  // the run's date was to be kept, and its file could not be written
  bool startup_failed() const { return startup_failure.failed() && !cancelled(); }
  // A selection window was closed without a pick.
  bool cancelled() const { return startup_failure.cancelled_by_user(); }
};

// What the start-up needs from outside: the stock files behind the cache
// (the updater writes own stock files without their "C" line) and the
// dialog that asks before the colour file is saved.
struct UpdaterEnvironment {
  std::shared_ptr<StockFiles> stock_files;
  SaveDialogScreen save_dialog;  // empty: the colour file is saved without asking
};

// The stock files as the updater writes them: like the installation's, but
// an own stock file is written without its "C" line (year and year start
// day), so that a later reading takes the current year's for it.
std::shared_ptr<StockFiles> updater_stock_files(std::shared_ptr<StockFiles> installation);

// Runs the start-up: system files, system date, the two selection windows
// (interactive runs), the stock cache and the first cache window, then the
// week shift when a roll asked for it. Afterwards `session.startup_failed()`
// (or `session.cancelled()`: Esc in a selection window) tells that the run
// window does not open.
void run_updater_startup(UpdaterSession& session, ui::Kit& kit, const UpdaterEnvironment& env);

// Writes what changed (parameter file; colour file, asking in interactive
// runs), releases expanded memory and ends the log.
void run_updater_shutdown(UpdaterSession& session, ui::Kit& kit, const UpdaterEnvironment& env);

}  // namespace zeb
