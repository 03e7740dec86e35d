// Draws the graph screen of every table of an arbitrary table file, with the
// display type, time scale, last graph day and colour map taken from the
// input: whatever the graph words, codes and scale options hold, drawing
// stays inside the framebuffer, chains end, and the screen prints (once for
// each display type: the printer dump does not depend on the graphs).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/engine/table_file.h"
#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/graph_draw.h"
#include "analyzer/screens/graph_print.h"
#include "core/base/dos_text.h"
#include "core/gfx/display_type.h"
#include "core/market/memory_stock_records.h"
#include "fuzz/fuzz_stocks.h"

namespace {

// Returns 0 for each byte and keeps nothing, so print_screen can run with no device behind it.
class NullPort : public zeb::graph::PrinterPort {
 public:
  int send(uint8_t) override { return 0; }
};

// An index past the end reads as 0, so a short or empty input still yields a full set of settings;
// an empty one picks display type 1 and stock 0.
uint8_t at(const uint8_t* data, size_t size, size_t i) { return i < size ? data[i] : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zeb::AnalysisTables tables(10, 12);
  zeb::parse_table_file(zeb::dos_text_from_bytes(bytes), tables);
  using zeb::fuzzing::fuzz_stock;
  zeb::MemoryStockRecords stocks({fuzz_stock(0), fuzz_stock(1), fuzz_stock(2)});
  zeb::ResultTable results(tables.max_columns);
  zeb::EngineState engine;
  zeb::CoreState core;
  constexpr int kTypes[] = {1, 6, 8, 9, 10, 11};
  core.run.display_type = kTypes[at(data, size, 0) % 6];
  core.run.palette_programming = at(data, size, 1) & 1;
  core.params.graph_time_scale = at(data, size, 2) % 16;
  core.params.option_bits = at(data, size, 3);
  core.calendar.current_day = static_cast<int>(size % zeb::kTradingDays);
  for (int i = 0; i < 16; ++i)
    core.colours.maps[2][static_cast<size_t>(i)] = static_cast<int16_t>(at(data, size, 4 + i) % 64);
  const zeb::DisplayInfo display = zeb::display_info(core.run.display_type);
  zeb::gfx::Graphics graphics;
  // One screen's memory for every input: a fresh one would be new pages to
  // fault in each time (the sanitizer keeps freed memory away a while).
  static std::vector<uint8_t> pixels;
  graphics.frame.pixels.swap(pixels);
  zeb::gfx::try_graphics_start(graphics, display.driver, display.mode, false);
  zeb::gfx::set_graph_mode(graphics, display.mode);
  int current_stock = at(data, size, 20) % 3;
  int last_graph_day = at(data, size, 21) + at(data, size, 22);
  zeb::GraphRun run{tables,
                    results,
                    engine,
                    stocks,
                    core,
                    graphics,
                    current_stock,
                    last_graph_day,
                    display.width_class,
                    display.height_unit,
                    nullptr};
  for (int t = 0; t <= tables.last_read && t < tables.max_tables; ++t) {
    tables.current = t;
    zeb::draw_graph_screen(run);
  }
  // The printer dump walks the same rows and columns whatever the screen
  // holds: each display type's is printed once a run.
  static bool printed[16] = {};
  if (!printed[core.run.display_type]) {
    printed[core.run.display_type] = true;
    NullPort port;
    zeb::graph::print_screen(graphics.frame, core.run.display_type, port, nullptr);
  }
  zeb::graph::GraphScreen screen{graphics,
                                 core.run.display_type,
                                 display.width_class,
                                 display.height_unit,
                                 core.params.graph_time_scale,
                                 core.run.palette_programming,
                                 core.colours.maps[2]};
  zeb::graph::draw_earnings_chart(screen, stocks.fetch(current_stock));
  zeb::graph::draw_notes(screen, {bytes.substr(0, 200)}, at(data, size, 23), at(data, size, 24));
  pixels.swap(graphics.frame.pixels);
  return 0;
}
