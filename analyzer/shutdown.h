// The analyzer's shutdown: closes the graphics, finishes a week shift that
// a roll left pending, writes what changed (the parameter file, and after
// asking the colour and table files), releases expanded memory and ends the
// log.
#pragma once

#include <functional>

#include "core/screens/frame_screen.h"
#include "analyzer/session.h"
#include "core/screens/save_dialog.h"
#include "core/base/status.h"

namespace zeb {

struct ShutdownHooks {
  // Writes the table file (after the save dialog said so); clears the
  // table-modified flag.
  std::function<Status(Session&)> write_tables;
  // Releases every expanded-memory block.
  std::function<void(Session&)> release_expanded_memory;
};

void run_shutdown(Session& session, FrameScreen& screen, const SaveDialogScreen& dialog,
                  const ShutdownHooks& hooks);

}  // namespace zeb
