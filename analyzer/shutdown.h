// The analyzer's shutdown: closes the graphics, finishes a week shift that
// a roll left pending, then runs the shared shutdown with the table file
// (after asking) and the help files and screen closed, and leaves the
// display in text mode.
#pragma once

#include <functional>

#include "analyzer/session.h"
#include "core/base/status.h"
#include "core/screens/frame_screen.h"
#include "core/screens/save_dialog.h"

namespace zeb {

struct ShutdownHooks {
  // Writes the table file (after the save dialog said so); clears the
  // table-modified flag.
  std::function<Status(Session&)> write_tables;
};

void run_shutdown(Session& session, FrameScreen& screen, const SaveDialogScreen& dialog,
                  const ShutdownHooks& hooks);

}  // namespace zeb
