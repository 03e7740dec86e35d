#include "core/screens/program_startup.h"

#include <algorithm>
#include <cstdio>

#include <cstdlib>

#include "core/base/stop_signal.h"
#include "core/files/colour_file.h"
#include "core/files/parameter_file.h"
#include "core/files/run_log.h"
#include "core/files/start_list.h"
#include "core/gfx/display_type.h"
#include "core/market/calendar.h"
#include "core/market/stock_cache_files.h"
#include "core/market/stock_file_move.h"
#include "core/ui/kit.h"

namespace zeb {
namespace {

constexpr int kStatusRow = 1;
constexpr int kStatusColumn = 7;
constexpr int kMessageRow = 2;
constexpr int kMessageColumn = 2;
// Both progress labels are 27 characters long and start at column 7, so the file text follows at 7
// + 27 = 34. The open failure message fills columns 2 to 32 and leaves one blank before the same
// column.
constexpr int kFileColumn = 34;

// The status texts passed here are padded to 27 characters, so a short one covers the whole of the
// one before. Keep that width when adding a text, as the row is not cleared in between.
void status(FrameScreen& screen, std::string_view text) {
  screen.print(kStatusRow, kStatusColumn, text, ProgressStyle::kTitle);
}

void show_failure(FrameScreen& screen, const StartupFailure& f) {
  switch (f.kind) {
    case StartupFailure::Kind::kNone:
    case StartupFailure::Kind::kCancelled: return;
    case StartupFailure::Kind::kOpen:
      screen.print(kMessageRow, kMessageColumn, "**** OPEN FAILED FOR FILE ====>", ProgressStyle::kTitle);
      screen.print(kMessageRow, kFileColumn, f.text, ProgressStyle::kTitle);
      break;
    case StartupFailure::Kind::kMemory:
      screen.print(kMessageRow, kMessageColumn, f.text, ProgressStyle::kTitle);
      screen.print(1, 2, "     ALLOCATING MEMORY     ", ProgressStyle::kTitle);
      break;
    case StartupFailure::Kind::kMessage:
      screen.print(kMessageRow, kMessageColumn, f.text, ProgressStyle::kTitle);
      break;
  }
  screen.pause(kFailurePauseMs);
}

}  // namespace

void show_startup_progress(FrameScreen& screen, const CoreState& core, const ProgressEvent& event) {
  char text[80];
  switch (event.kind) {
    case ProgressEvent::Kind::kStockFile:
      // Own stock files show their number; the read-only formats only the file name.
      if (event.stock == 0 || core.run.format == StockFileFormat::kOwn) {
        screen.print(kStatusRow, kStatusColumn, "LOADING STOCK FILE CACHE : ", ProgressStyle::kLabel);
        std::snprintf(text, sizeof text, "%4.4d %s      ", event.stock, event.text.c_str());
      } else {
        screen.print(kStatusRow, kStatusColumn,
                     "LOADING STOCK FILE CACHE :                             ", ProgressStyle::kLabel);
        std::snprintf(text, sizeof text, "%s", event.text.c_str());
      }
      screen.print(kStatusRow, kFileColumn, text, ProgressStyle::kLabel);
      break;
    case ProgressEvent::Kind::kIndexStock:
      screen.print(kStatusRow, kStatusColumn, "STOCK INDEX CALCULATION  : ", ProgressStyle::kLabel);
      std::snprintf(text, sizeof text, "%4.4d %s                     ", event.stock, event.text.c_str());
      screen.print(kStatusRow, kFileColumn, text, ProgressStyle::kLabel);
      break;
    case ProgressEvent::Kind::kNotice:
      screen.print(kMessageRow, kMessageColumn, event.text, ProgressStyle::kTitle);
      break;
  }
}

namespace {

// The graphics drivers are registered and the display's mode tried once, so
// that a missing driver shows at start-up rather than at the first graph; a
// failure is shown and the run goes on.
void try_graphics(ProgramState& s, FrameScreen& screen, bool enter_mode) {
  screen.clear_startup_window();
  screen.show_mouse(false);
  screen.hide_startup_window();
  const DisplayInfo display = display_info(s.core.run.display_type);
  const gfx::StartTry tried = gfx::try_graphics_start(s.graphics, display.driver, display.mode, enter_mode);
  if (!enter_mode) {
    gfx::close_graph(s.graphics);
  } else if (tried != gfx::StartTry::kRegisterFailed && s.graphics.presenter &&
             s.graphics.presenter->switches_mode()) {
    screen.pause(kGraphicsSettleMs);
  }
  const std::string_view message = gfx::start_try_message(tried);
  if (!message.empty()) {
    screen.print(kMessageRow, kMessageColumn, message, ProgressStyle::kTitle);
    screen.show_startup_window();
    screen.show_mouse(false);
    screen.pause(kFailurePauseMs);
  }
  // A graphics output asked for that could not be had is told as a failure is.
  const std::string why = s.graphics.presenter ? s.graphics.presenter->why_nothing_shows() : std::string();
  if (!why.empty()) {
    const std::string line = "**** NO GRAPHS: " + why;
    screen.print(kMessageRow, kMessageColumn, line + std::string(64 - std::min<size_t>(line.size(), 64), ' '),
                 ProgressStyle::kTitle);
    screen.show_startup_window();
    screen.show_mouse(false);
    if (s.core.log.on()) s.core.log.printf("\n%s", line.c_str());
    screen.pause(kFailurePauseMs);
  }
}

StartupFailure run_step(const std::function<StartupFailure()>& step) {
  // Calling an empty std::function throws, so a step the program left out counts as a success
  // here.
  return step ? step() : StartupFailure::none();
}

// Everything before the graphics trial; returns the failure that ended it early.
StartupFailure run_steps(ProgramState& s, FrameScreen& screen, const StartupSteps& steps) {
  CoreState& core = s.core;
  if (!screen.open_startup_window()) return StartupFailure::memory();
  screen.show_mouse(true);
  // Loading shows its progress in the start-up window until start-up ends.
  core.progress = [&screen, &core](const ProgressEvent& event) {
    show_startup_progress(screen, core, event);
  };

  // Before the start list is read the palette is the identity (loading it
  // only hides the cursor); then the colours get their start-up contents.
  for (int m = 0; m < 16; ++m)
    for (int e = 0; e < kColourEntries; ++e) core.colours.maps[m][e] = static_cast<int16_t>(e);
  if (steps.load_palette) steps.load_palette(0);
  reset_colour_table(core.colours);

  status(screen, "READING START LIST         ");
  if (Status read = read_start_list(core); !read)
    return StartupFailure::open(core, SystemFile::kStartList, std::move(read));
  if (steps.size_cache) steps.size_cache(core.run);

  screen.name_help_files(core.files[SystemFile::kHelpMessages], core.files[SystemFile::kHelpIndex]);

  if (steps.show_log_status) status(screen, "OPENING LOG FILE           ");
  core.log_year_only = steps.log_year_only;
  if (steps.open_log) open_run_log(core, steps.log_banner, steps.memory_lines);

  // A move of the stock files that a killed run left half done is
  // completed before anything reads the parameter file or a stock.
  bool completed = false;
  if (Status recovered = recover_stock_file_move(core, completed); !recovered) {
    core.log.printf("\n%s", recovered.message().c_str());
    return StartupFailure::message("**** STOCK FILE MOVE NOT COMPLETED", recovered.message());
  }
  if (completed) core.log.printf("\nStock file move of an interrupted run completed");

  status(screen, "READING PARAMETER FILE     ");
  if (Status read = read_parameter_file(core); !read)
    return StartupFailure::open(core, SystemFile::kParameters, std::move(read));

  status(screen, "READING COLOR FILE         ");
  if (Status read = read_colour_file(core); !read)
    return StartupFailure::open(core, colour_file_for(core.run), std::move(read));

  // Every stock file lies in the data directory: without it every stock
  // would load empty and each write would fail, so the run stops here,
  // before the date moves or anything is written.
  if (Status dir = check_data_directory(core); !dir)
    return StartupFailure::open(core, SystemFile::kDataDirectory, std::move(dir));

  const bool monochrome = monochrome_text_screens(core.run.monochrome);
  if (monochrome) screen.set_attributes(true);
  set_up_calendar(core.calendar);

  if (StartupFailure f = run_step(steps.read_program_files); f.failed()) return f;

  s.last_graph_day = core.calendar.current_day;
  s.screen.screen_number = ScreenNumber::kStartup;
  if (steps.load_palette) steps.load_palette(0);

  screen.set_attributes(monochrome);
  // Without palette programming F5 tells why there are no colour settings.
  if (steps.colour_screen) screen.set_hot_key(steps.colour_screen);

  screen.destroy_startup_window();
  if (StartupFailure f = run_step(steps.before_loading); f.failed()) return f;
  if (!screen.open_startup_window()) return StartupFailure::memory();

  if (StartupFailure f = run_step(steps.allocate_cache); f.failed()) return f;
  if (steps.memory_lines) log_memory_unused(core);
  return run_step(steps.load_stocks);
}

}  // namespace

void end_run_by_signal(ui::Kit& kit, CoreState& core, int signal) {
  kit.stop();
  if (core.log.on()) end_run_log_by_signal(core, signal);
  std::exit(stop_exit_code(signal));
}

void end_runs_by_signal(ui::Kit& kit, CoreState& core) {
  // The handler keeps references, so the kit and the core state must live as long as a signal can
  // reach it.
  kit.set_stop_handler([&kit, &core](int signal) { end_run_by_signal(kit, core, signal); });
}

void report_startup_failure(std::FILE* err, std::string_view program, const StartupFailure& failure) {
  const std::string name(program);
  std::fprintf(err, "%s: %s\n", name.c_str(), failure.describe().c_str());
  const std::string why = failure.cause.is_ok() ? std::string() : failure.cause.message();
  if (!why.empty()) std::fprintf(err, "%s: %s\n", name.c_str(), why.c_str());
}

StartupFailure run_program_startup(ProgramState& s, FrameScreen& screen, const StartupSteps& steps) {
  StartupFailure failure = run_steps(s, screen, steps);
  if (failure.failed()) show_failure(screen, failure);
  else try_graphics(s, screen, steps.enter_graphics_mode);
  screen.place_mouse(8, 5);
  s.core.startup_finished = true;
  s.core.progress = nullptr;
  screen.destroy_startup_window();
  return failure;
}

}  // namespace zeb
