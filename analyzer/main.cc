// analyzer: evaluates analysis tables over the stock files of an
// installation and shows them as text tables and graphs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/export.h"
#include "analyzer/graph_export.h"
#include "analyzer/options.h"
#include "analyzer/screen_runs.h"
#include "analyzer/screens/main_screen.h"
#include "analyzer/session.h"
#include "analyzer/shutdown.h"
#include "analyzer/startup.h"
#include "analyzer/startup_steps.h"
#include "core/base/stop_signal.h"
#include "core/files/start_list_argument.h"
#include "core/screens/program_startup.h"
#include "core/screens/text_frame_screen.h"

namespace {

// Where graphs go. "auto" takes a window when a display is available, else
// the terminal the text screens run on, else nothing. A window or terminal
// asked for that cannot be had gives nothing, saying why.
std::unique_ptr<zeb::gfx::Presenter> make_presenter(const zeb::AnalyzerOptions& o, bool terminal) {
  if (o.graphics == "png") return zeb::gfx::make_png_presenter(o.graphics_dir);
  if (o.graphics == "window" || (o.graphics == "auto" && zeb::gfx::window_available())) {
    if (auto p = zeb::gfx::make_window_presenter()) return p;
  }
  if ((o.graphics == "terminal" || o.graphics == "auto") && terminal) {
    if (auto p = zeb::gfx::make_terminal_presenter()) return p;
  }
  std::string why;
  if (o.graphics == "window") {
    why = zeb::gfx::window_available() ? "NO WINDOW COULD BE OPENED (SDL2 MISSING OR FAILING)"
                                       : "NO DISPLAY FOR A WINDOW (DISPLAY IS NOT SET)";
  } else if (o.graphics == "terminal") {
    why = terminal ? "THIS BUILD DRAWS NO GRAPHS ON THE TERMINAL (NO LIBCHAFA)"
                   : "NO TERMINAL TO DRAW GRAPHS ON";
  }
  return zeb::gfx::make_headless_presenter(why);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  zeb::AnalyzerOptions options;
  std::string error;
  const bool parsed = zeb::parse_analyzer_options(args, options, error);
  zeb::Session session;
  if (const std::optional<int> ended =
          zeb::settle_command_line("analyzer", parsed, error, options, zeb::analyzer_usage(),
                                   options.help ? zeb::analyzer_help() : std::string(), session.core.dos))
    return *ended;
  // Graphs written as PNG files need their directory: without it every
  // graph would be lost without a word.
  if (options.graphics == "png") {
    std::error_code ec;
    const std::filesystem::path dir(options.graphics_dir);
    if (!std::filesystem::is_directory(dir, ec)) {
      std::fprintf(stderr, "analyzer: graphics directory %s: %s\n", options.graphics_dir.c_str(),
                   std::filesystem::exists(dir, ec) ? "not a directory" : "no such directory");
      return 1;
    }
  }
  if (options.has_start_list) zeb::apply_start_list_argument(session.core, options.start_list);
  if (options.has_export) {
    // Headless: no terminal, no graphics window, nothing written at the end.
    session.graphics.presenter = zeb::gfx::make_headless_presenter();
    return zeb::run_export(session, options.export_table, options.export_stock, stdout, stderr);
  }
  if (options.has_graph) {
    session.graphics.presenter = zeb::gfx::make_headless_presenter();
    zeb::GraphExportRequest request{options.graph_table, options.export_stock, options.graph_png,
                                    options.time_scale, options.display_type};
    return zeb::run_graph_export(session, request, stderr);
  }

  // Ctrl-C, a closed terminal and SIGTERM end the run cleanly (before the
  // terminal is set up, so that it leaves them to us).
  zeb::catch_stop_signals();
  std::unique_ptr<zeb::ui::Kit> kit = zeb::ui::Kit::start({});
  zeb::end_runs_by_signal(*kit, session.core);
  session.graphics.presenter = make_presenter(options, kit->is_terminal());
  zeb::TextFrameScreen screen(*kit, session);
  const zeb::StartupHooks startup_hooks = zeb::analyzer_startup_hooks(kit.get());
  const zeb::ShutdownHooks shutdown_hooks = zeb::analyzer_shutdown_hooks();
  zeb::run_startup(session, screen, startup_hooks);
  if (session.startup_status == 0 && session.core.run.interactive) zeb::run_main_screen(*kit, session);
  // A signal that came while nothing read keys (start-up's loading) ends the
  // run here, before shutdown writes anything.
  if (const int signal = zeb::stop_signal()) zeb::end_run_by_signal(*kit, session.core, signal);
  zeb::run_shutdown(session, screen, screen.save_dialog(), shutdown_hooks);
  kit->stop();
  // Said at start-up and on the first graph too; here it stays in view.
  if (const std::string why = session.graphics.presenter->why_nothing_shows(); !why.empty())
    std::fprintf(stderr, "analyzer: --graphics %s: graphs were not shown: %s\n", options.graphics.c_str(),
                 why.c_str());
  // A start-up that failed is not a finished run: batch files can tell, and
  // standard error says why (without a terminal nothing else does).
  if (session.startup_status != 0) {
    zeb::report_startup_failure(stderr, "analyzer", session.startup_failure);
    return 1;
  }
  // A stop signal during shutdown ended the run as one before it does.
  if (const int signal = zeb::stop_signal()) return zeb::stop_exit_code(signal);
  if (!session.week_shift_status) {
    std::fprintf(stderr,
                 "analyzer: the week shift of the stock files could not be completed (%s); the parameter "
                 "file keeps the old date, and the next start completes the shift\n",
                 session.week_shift_status.message().c_str());
    return 1;
  }
  return 0;
}
