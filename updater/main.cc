// updater: brings the stock files up to date from the capture log of a
// communications program, marks market holidays and writes the script that
// fetches the quotes. "updater *START_LIST" runs a daily update without the
// user (batch files, cron).
#include <cstdio>
#include <string>
#include <vector>

#include "core/screens/save_dialog.h"
#include "core/market/stock_cache_files.h"
#include "core/ui/kit.h"
#include "core/base/version.h"
#include "updater/run_window.h"
#include "updater/set_date.h"
#include "updater/startup.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zeb::UpdaterCommandLine cl = zeb::parse_updater_command_line(args);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "updater: %s\n%s", cl.error.c_str(), zeb::updater_usage().c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(zeb::updater_usage().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("updater (ZEB/2) %s\n", zeb::kVersion);
    return 0;
  }

  zeb::UpdaterSession session;
  session.core.dos = zeb::DosFileSystem::from_option(cl.root);
  session.core.files[zeb::SystemFile::kStartList] = cl.start_list;
  session.core.run.interactive = cl.interactive;
  if (cl.set_date) session.set_date = cl.date;

  auto kit = zeb::ui::Kit::start({});
  zeb::UpdaterEnvironment env;
  env.stock_files = zeb::updater_stock_files(zeb::make_installation_stock_files());
  if (cl.interactive) env.save_dialog = zeb::save_dialog_on(*kit, session.screen, &session.core.memory);

  zeb::run_updater_startup(session, *kit, env);
  std::vector<std::string> report;
  if (session.set_date && !session.startup_failed) {
    report = zeb::set_date_report(session);
    for (const std::string& line : report) session.core.log.printf("\n>>> %s", line.c_str());
  } else if (!session.startup_failed && !session.cancelled) {
    zeb::run_update_window(session, *kit);
  }
  zeb::run_updater_shutdown(session, *kit, env);
  for (const std::string& line : report) std::printf("%s\n", line.c_str());
  if (!session.week_shift_status) {
    std::fprintf(stderr, "updater: %s\n", session.week_shift_status.to_string().c_str());
    return 1;
  }
  if (session.startup_failed) {
    std::fprintf(stderr, "updater: %s\n", session.failure.c_str());
    if (!session.core.dos.last_error().empty())
      std::fprintf(stderr, "updater: %s\n", session.core.dos.last_error().c_str());
    return 1;
  }
  return 0;
}
