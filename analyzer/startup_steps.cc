/*
 * Binds the start-up and shutdown hooks to the functions that do the work: screens, table file,
 * stock cache and index average. The hooks receive the session when they are called and keep
 * nothing but the kit pointer, so one set is tied to no particular session.
 */
#include "analyzer/startup_steps.h"

#include "analyzer/engine/table_file.h"
#include "analyzer/index_average.h"
#include "core/market/stock_cache_files.h"
#include "core/market/stock_records.h"
#include "core/screens/colour_screen.h"
#include "core/screens/palette.h"
#include "core/screens/system_date_screen.h"
#include "core/ui/kit.h"

namespace zeb {

// The screen hooks copy the `kit` pointer, not the kit, which must therefore outlive them; the
// colour screen's hook stays in use for the whole run.
StartupHooks analyzer_startup_hooks(ui::Kit* kit) {
  StartupHooks hooks;
  // The palette, colour settings and system date screens, on `kit`.
  if (kit) {
    hooks.load_palette = [kit](Session& s, int map) { load_palette(*kit, s.core, map); };
    hooks.colour_screen = [kit](Session& s) { open_colour_screen_for_shown(*kit, s.core, s.screen); };
    hooks.date_screen = [kit](Session& s) {
      // Before the cache is loaded a week shift waits for the next entry.
      StockRecords& stocks = s.stocks;
      SystemDateContext date{s.core, s.screen, kit, s.cache.size() > 0 ? &stocks : nullptr,
                             &s.last_graph_day};
      run_system_date_screen(date);
    };
  }
  hooks.read_tables = [](Session& s) {
    s.tables = AnalysisTables(s.core.run.max_tables, s.core.run.max_columns);
    // Takes its column count from the tables just created, so it must come after them.
    s.results = ResultTable(s.tables.max_columns);
    std::filesystem::path path;
    Status read = s.core.resolve(SystemFile::kTables, path);
    // Reads only once the path is resolved; `read` thus holds the first failure, which the
    // returned StartupFailure carries.
    if (read) read = read_table_file(path, s.tables);
    return read ? StartupFailure::none() : StartupFailure::open(s.core, SystemFile::kTables, std::move(read));
  };
  hooks.load_stock_cache = [](Session& s, FrameScreen&) {
    s.cache.set_files(make_installation_stock_files());
    return allocate_stock_cache(s.core, s.cache, MemoryLimits::from_environment(),
                                ExpandedMemory::from_environment());
  };
  hooks.load_index_average = [](Session& s, FrameScreen&) {
    return bring_index_average_up_to_date(s.core, s.cache);
  };
  return hooks;
}

ShutdownHooks analyzer_shutdown_hooks() {
  ShutdownHooks hooks;
  hooks.write_tables = [](Session& s) {
    std::filesystem::path path;
    Status st = s.core.dos.resolve(s.core.files[SystemFile::kTables], path);
    if (st) st = write_table_file(path, s.tables);
    // Logged here because run_shutdown ignores the returned status.
    if (!st) s.core.log.printf("\nTable File write failed: %s", st.to_string().c_str());
    return st;
  };
  return hooks;
}

}  // namespace zeb
