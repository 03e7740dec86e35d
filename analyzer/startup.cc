#include "analyzer/startup.h"

#include <algorithm>

#include "core/market/calendar.h"
#include "core/files/colour_file.h"
#include "core/gfx/display_type.h"
#include "core/base/dos_path.h"
#include "core/files/parameter_file.h"
#include "core/files/run_log.h"
#include "core/files/start_list.h"

namespace zeb {
namespace {

constexpr int kStatusRow = 1;
constexpr int kStatusColumn = 7;
constexpr int kMessageRow = 2;
constexpr int kMessageColumn = 2;
constexpr int kFileColumn = 34;

void status(FrameScreen& screen, std::string_view text) {
  screen.print(kStatusRow, kStatusColumn, text, ProgressStyle::kTitle);
}

void show_failure(FrameScreen& screen, const StartupFailure& f) {
  switch (f.kind) {
    case StartupFailure::Kind::kNone:
      return;
    case StartupFailure::Kind::kOpen:
      screen.print(kMessageRow, kMessageColumn, "**** OPEN FAILED FOR FILE ====>",
                   ProgressStyle::kTitle);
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

// Graphics start-up: the graphics drivers are registered and the display's mode tried
// once, so that a missing driver shows at start-up rather than at the first graph.
void start_graphics(Session& s, FrameScreen& screen) {
  screen.clear_startup_window();
  screen.show_mouse(false);
  screen.hide_startup_window();
  const DisplayInfo display = display_info(s.core.run.display_type);
  const gfx::StartTry tried = gfx::try_graphics_start(s.graphics, display.driver, display.mode, true);
  if (tried != gfx::StartTry::kRegisterFailed) screen.pause(kGraphicsSettleMs);
  const std::string_view message = gfx::start_try_message(tried);
  if (!message.empty()) {
    screen.print(kMessageRow, kMessageColumn, message, ProgressStyle::kTitle);
    screen.show_startup_window();
    screen.show_mouse(false);
    screen.pause(kFailurePauseMs);
  }
}

// Everything before the graphics start-up; returns the failure that ended it early.
StartupFailure run_steps(Session& s, FrameScreen& screen, const StartupHooks& hooks) {
  CoreState& core = s.core;
  if (!screen.open_startup_window()) return StartupFailure::memory();
  screen.show_mouse(true);
  // Loading shows its progress in the start-up window until start-up ends.
  core.progress = [&screen](int row, int column, std::string_view text, ProgressStyle style) {
    screen.print(row, column, text, style);
  };

  // Before the start list is read the palette is the identity (loading it
  // only hides the cursor); then the colours get their start-up contents.
  for (int m = 0; m < 16; ++m)
    for (int e = 0; e < kColourEntries; ++e) core.colours.maps[m][e] = static_cast<int16_t>(e);
  if (hooks.load_palette) hooks.load_palette(s, 0);
  reset_colour_table(core.colours);

  status(screen, "READING START LIST         ");
  read_start_list(core);
  limit_cache_size(core.run);
  if (core.open_failed) return StartupFailure::open(core.files.padded(SystemFile::kStartList));

  screen.name_help_files(core.files[SystemFile::kHelpMessages], core.files[SystemFile::kHelpIndex]);

  status(screen, "OPENING LOG FILE           ");
  if (!s.headless) open_run_log(core, kAnalyzerLogBanner, true);

  status(screen, "READING PARAMETER FILE     ");
  read_parameter_file(core);
  if (core.open_failed) return StartupFailure::open(core.files.padded(SystemFile::kParameters));

  status(screen, "READING COLOR FILE         ");
  read_colour_file(core);
  if (core.open_failed) return StartupFailure::open(core.files.padded(colour_file_for(core.run)));

  const bool monochrome = monochrome_text_screens(core.run.monochrome);
  if (monochrome) screen.set_attributes(true);

  set_up_calendar(core.calendar);
  const DisplayInfo display = display_info(core.run.display_type);
  s.graph_width_class = display.width_class;
  s.graph_height_unit = display.height_unit;

  status(screen, "READING FUNCTION FILE      ");
  if (hooks.read_tables) {
    StartupFailure f = hooks.read_tables(s);
    if (f.failed()) return f;
  }

  s.last_graph_day = core.calendar.current_day;
  s.screen.screen_number = 0;
  if (hooks.load_palette) hooks.load_palette(s, 0);

  screen.set_attributes(monochrome);
  if (core.run.palette_programming && hooks.colour_screen) {
    auto colour_screen = hooks.colour_screen;
    screen.set_hot_key([&s, colour_screen] { colour_screen(s); });
  }

  screen.destroy_startup_window();
  if (core.run.date_screen_at_start && hooks.date_screen) {
    screen.place_mouse(14, 15);
    hooks.date_screen(s);
  }
  if (!screen.open_startup_window()) return StartupFailure::memory();

  if (hooks.load_stock_cache) {
    StartupFailure f = hooks.load_stock_cache(s, screen);
    if (f.failed()) return f;
  }
  log_memory_unused(core);
  if (hooks.load_index_average) {
    StartupFailure f = hooks.load_index_average(s, screen);
    if (f.failed()) return f;
  }
  return StartupFailure::none();
}

}  // namespace

void run_startup(Session& s, FrameScreen& screen, const StartupHooks& hooks) {
  s.startup_status = 0;
  StartupFailure failure = run_steps(s, screen, hooks);
  if (failure.failed()) {
    show_failure(screen, failure);
    s.startup_status = Session::kStartupFailed;
  } else {
    start_graphics(s, screen);
  }
  screen.place_mouse(8, 5);
  s.current_stock = 1;
  s.screen.screen_number = 1;
  s.core.startup_finished = true;
  s.core.progress = nullptr;
  screen.destroy_startup_window();
}

}  // namespace zeb
