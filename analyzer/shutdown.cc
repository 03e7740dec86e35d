#include "analyzer/shutdown.h"

#include "core/gfx/display_type.h"
#include "core/files/parameter_file.h"
#include "core/files/run_log.h"

namespace zeb {

void run_shutdown(Session& s, FrameScreen& screen, const SaveDialogScreen& dialog,
                  const ShutdownHooks& hooks) {
  gfx::close_graph(s.graphics);

  // Failed writes are logged by the writers and otherwise go unreported:
  // the run is over and nothing could be done about them here.
  if (s.core.params.changed && write_parameter_file(s.core)) s.core.params.changed = false;
  if (s.core.colours.changed) save_colour_file(s.core, dialog);
  if (s.tables.modified && hooks.write_tables &&
      confirm_save(s.core, SaveNote::kTableFile, dialog))
    hooks.write_tables(s);

  screen.close_help_files();
  screen.clear_screen();
  if (hooks.release_expanded_memory) hooks.release_expanded_memory(s);
  if (s.core.log.on()) close_run_log(s.core);

  // The display is left in the run's mode once more, then in text mode.
  const DisplayInfo display = display_info(s.core.run.display_type);
  gfx::init_graph(s.graphics, display.driver, display.mode, "");
  gfx::restore_text_mode(s.graphics);
  gfx::close_graph(s.graphics);
}

}  // namespace zeb
