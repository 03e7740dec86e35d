// The analyzer's own start-up and shutdown steps of the other parts of the
// program (stock cache, index average, tables, screens), gathered in one
// place so that start-up and shutdown stay a plain frame.
#pragma once

#include "analyzer/shutdown.h"
#include "analyzer/startup.h"

namespace zeb {

namespace ui {
class Kit;
}

// The steps of a real run. The screens among them (palette, colour
// settings, system date) need the kit; without one they are left out.
StartupHooks analyzer_startup_hooks(ui::Kit* kit = nullptr);
ShutdownHooks analyzer_shutdown_hooks();

}  // namespace zeb
