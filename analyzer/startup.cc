/*
 * Builds the steps of the shared start-up from the session, the frame screen and the caller's
 * hooks, runs them, and records the outcome in the session. An empty hook leaves its step unset,
 * but the table step still works out the graph geometry without one.
 */
#include "analyzer/startup.h"

#include "core/files/run_log.h"
#include "core/files/start_list.h"
#include "core/gfx/display_type.h"

namespace zeb {

void run_startup(Session& s, FrameScreen& screen, const StartupHooks& hooks) {
  StartupSteps steps;
  steps.log_banner = kAnalyzerLogBanner;
  steps.open_log = !s.headless;
  steps.size_cache = limit_cache_size;
  // Holds `hooks` by reference, so it may be called only until run_startup returns.
  if (hooks.load_palette) steps.load_palette = [&](int map) { hooks.load_palette(s, map); };
  // F5 keeps this for the whole run: a copy, not the caller's hooks.
  if (hooks.colour_screen) steps.colour_screen = [&s, open = hooks.colour_screen] { open(s); };
  steps.read_program_files = [&] {
    const DisplayInfo display = display_info(s.core.run.display_type);
    s.graph_width_class = display.width_class;
    s.graph_height_unit = display.height_unit;
    screen.print(1, 7, "READING FUNCTION FILE      ", ProgressStyle::kTitle);
    return hooks.read_tables ? hooks.read_tables(s) : StartupFailure::none();
  };
  // The date screen hook returns no result, so this step cannot end the start-up.
  steps.before_loading = [&] {
    if (s.core.run.date_screen_at_start && hooks.date_screen) {
      screen.place_mouse(14, 15);
      hooks.date_screen(s);
    }
    return StartupFailure::none();
  };
  if (hooks.load_stock_cache) steps.allocate_cache = [&] { return hooks.load_stock_cache(s, screen); };
  if (hooks.load_index_average) steps.load_stocks = [&] { return hooks.load_index_average(s, screen); };

  s.startup_status = 0;
  s.startup_failure = run_program_startup(s, screen, steps);
  if (s.startup_failure.failed()) s.startup_status = Session::kStartupFailed;
  // Set after a failed start-up too; 0 would select the index average.
  s.current_stock = 1;
  s.screen.screen_number = ScreenNumber::kMain;
}

}  // namespace zeb
