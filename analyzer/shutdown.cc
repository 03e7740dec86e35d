#include "analyzer/shutdown.h"

#include "core/gfx/display_type.h"
#include "core/market/date_move.h"
#include "core/market/stock_records.h"
#include "core/screens/program_shutdown.h"

namespace zeb {

void run_shutdown(Session& s, FrameScreen& screen, const SaveDialogScreen& dialog,
                  const ShutdownHooks& hooks) {
  gfx::close_graph(s.graphics);

  // A roll that moved the year start and no later entry to the date screen:
  // the week shift is done now, before the parameter file keeps the moved
  // calendar, so that no stock file is left a week behind it (a file
  // without a year line could not be realigned by a later read).
  // A shift that could not be written leaves its record (the parameter
  // file's text included): the next start completes it, and the parameter
  // file keeps the date the stock files hold until then.
  bool shifted = true;
  if (s.core.calendar.week_shift > 0 && s.core.run.format == StockFileFormat::kOwn && s.cache.size() > 0) {
    StockRecords& stocks = s.stocks;
    s.week_shift_status = shift_all_stocks_week(s.core, stocks);  // a failed write is logged
    shifted = s.week_shift_status.is_ok();
  }

  ShutdownSteps steps;
  steps.write_parameters = shifted;
  steps.before_release = [&] {
    if (s.tables.modified && hooks.write_tables && confirm_save(s.core, SaveNote::kTableFile, dialog))
      hooks.write_tables(s);  // a failed write is logged by the hook; the run is over
    screen.close_help_files();
    screen.clear_screen();
  };
  run_program_shutdown(s, dialog, steps);

  // The display is left in the run's mode once more, then in text mode.
  const DisplayInfo display = display_info(s.core.run.display_type);
  gfx::init_graph(s.graphics, display.driver, display.mode, "");
  gfx::restore_text_mode(s.graphics);
  gfx::close_graph(s.graphics);
}

}  // namespace zeb
