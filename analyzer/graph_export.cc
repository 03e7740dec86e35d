/*
 * Draws one graph screen into a memory frame and saves it as a PNG, without a terminal. Option
 * texts are checked before start-up, table and stock after it, because those need the loaded
 * tables and stock list. The overrides and the graphics mode are then put into the session, which
 * the drawing code reads through GraphRun. Each failure prints one message and returns an export
 * exit status.
 */
#include "analyzer/graph_export.h"

#include <string_view>

#include "core/market/cache_stock_records.h"
#include "analyzer/export.h"
#include "analyzer/screens/graph_display.h"
#include "analyzer/session.h"
#include "core/base/text_format.h"
#include "core/gfx/display_type.h"
#include "core/gfx/png_writer.h"

namespace zeb {
namespace {

int fail(std::FILE* err, int status, const std::string& message) {
  std::fprintf(err, "analyzer: %s\n", message.c_str());
  return status;
}

}  // namespace

int run_graph_export(Session& s, const GraphExportRequest& r, std::FILE* err) {
  // -1 stands for an option that was not given; the valid values start at 0, so the tests below
  // can tell them apart.
  int time_scale = -1, display_type = -1;
  if (!r.time_scale.empty() && (!parse_whole_number(r.time_scale, time_scale) || time_scale < 0 || time_scale > 15))
    return fail(err, kExportBadArgument, "no time scale " + r.time_scale + " (0 to 15)");
  if (!r.display_type.empty() && (!parse_whole_number(r.display_type, display_type) || !known_display_type(display_type)))
    return fail(err, kExportBadArgument,
                "no display type " + r.display_type + " (1, 6, 8, 9, 10 or 11)");
  if (!run_headless_startup(s, err)) return kExportStartupFailed;

  CacheStockRecords stocks(s.core, s.cache);
  int table = 0, stock = 0;
  std::string problem;
  if (!resolve_export_target(r.table, r.stock, s.tables.max_tables, stocks, table, stock, problem))
    return fail(err, kExportBadArgument, problem);

  // Applied after start-up, so that the values it sets up do not replace the ones asked for, and
  // before display_info, which picks driver and mode from the display type.
  if (display_type >= 0) s.core.run.display_type = display_type;
  if (time_scale >= 0) s.core.params.graph_time_scale = time_scale;
  const DisplayInfo display = display_info(s.core.run.display_type);
  s.graph_width_class = display.width_class;
  s.graph_height_unit = display.height_unit;
  gfx::init_graph(s.graphics, display.driver, display.mode, "");
  if (gfx::set_graph_mode(s.graphics, display.mode) != gfx::Result::kOk)
    return fail(err, kExportStartupFailed, "the graphics mode of the display type cannot be set");

  s.tables.current = table;
  s.cache.current_stock = stock;
  GraphRun run{s.tables, s.results, s.engine, stocks, s.core, s.graphics, s.cache.current_stock,
               s.last_graph_day, s.graph_width_class, s.graph_height_unit, &s.screen};
  // Checked before the PNG is written, so a table that cannot be drawn as a graph produces no
  // file.
  if (!draw_graph_screen(run))
    return fail(err, kExportBadArgument,
                "table " + r.table + " holds a comparison function: it is shown as a table");
  if (!gfx::write_png(r.png, s.graphics.frame))
    return fail(err, kExportStartupFailed, "cannot write " + r.png);
  return kExportOk;
}

}  // namespace zeb
