// The graph display: drawing a ten-column graph screen of 260 days into the
// framebuffer, a frame through each presenter (PNG encoding, the terminal's
// symbols at 80 x 25 and sixel, the SDL window's upload when a display is
// there), and the time from a key to the next frame on screen.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/graph_draw.h"
#include "bench/bench_tables.h"
#include "core/gfx/display_type.h"
#include "core/gfx/draw.h"
#include "core/gfx/png_writer.h"
#include "core/market/memory_stock_records.h"

namespace {

using namespace zeb;

using bench::sample_stock;
using bench::set;

// Ten columns over the bands: prices and averages in band 5, a high in band
// 5, volumes in the halves of band 4, RSI, CCI and momentum below.
struct Screen {
  MemoryStockRecords stocks{{sample_stock(0), sample_stock(1), sample_stock(2)}};
  AnalysisTables tables{10, 10};
  ResultTable results{10};
  EngineState engine;
  CoreState core;
  gfx::Graphics graphics;
  int stock = 1;
  int last_day = 259;

  explicit Screen(std::unique_ptr<gfx::Presenter> presenter = gfx::make_headless_presenter()) {
    // Indexing from column (0, 0) relies on the ten columns of a table lying side by side in
    // memory, so that c[i] is tables.column(0, i).
    Column* c = &tables.column(0, 0);
    set(c[0], {20, 0, 1505, 0, 0, 0, 260, 260});
    set(c[1], {20, 20, 1405, 0, 0, 0, 260, 260});
    set(c[2], {20, 300 + 20, 1305, 0, 0, 0, 260, 260});
    set(c[3], {20, 600 + 20, 1205, 0, 0, 0, 260, 260});
    set(c[4], {20, 0, 1105, 0, 0, 1, 240, 260});
    set(c[5], {21, 0, 1000 + 16 + 4, 0, 0, 0, 260, 260});
    set(c[6], {26, 10, 900 + 32 + 4, 0, 0, 2, 250, 260});
    set(c[7], {140, 0, 812, 14});
    set(c[8], {150, 0, 713, 5, 0, 0, 20});
    set(c[9], {51, 0, 612, 10, 0, 0, 1});
    for (int i = 0; i < 10; ++i) tables.name(0, i).set("BENCH COLUMN");
    tables.last_read = 0;
    core.calendar.current_day = 259;
    core.run.display_type = 10;
    // Colour i stays i in map 2, the one BM_GraphScreenDrawnOnly hands to its GraphScreen.
    for (int i = 0; i < 16; ++i) core.colours.maps[2][static_cast<size_t>(i)] = static_cast<int16_t>(i);
    // The presenter goes in before graphics start, so that the start and the mode change below
    // already find the one under test.
    graphics.presenter = std::move(presenter);
    gfx::try_graphics_start(graphics, gfx::Driver::kVga, 2, false);
    gfx::set_graph_mode(graphics, 2);
  }
  // Graphics holds its presenter in a unique_ptr and cannot be copied, so the run works on this
  // Screen's own graphics and must not outlive the Screen. The 1 and 37 are repeated by hand in
  // BM_GraphScreenDrawnOnly; change them in both places, or the two benchmarks draw with different
  // settings.
  GraphRun run() {
    return GraphRun{tables, results, engine, stocks, core, graphics, stock, last_day, 1, 37, nullptr};
  }
};

void BM_GraphScreenEvaluatedAndDrawn(benchmark::State& state) {
  Screen s;
  GraphRun run = s.run();
  for (auto _ : state) benchmark::DoNotOptimize(draw_graph_screen(run));
}
BENCHMARK(BM_GraphScreenEvaluatedAndDrawn)->Unit(benchmark::kMicrosecond);

void BM_GraphScreenDrawnOnly(benchmark::State& state) {
  Screen s;
  GraphRun run = s.run();
  // One full draw fills s.results, which the loop then plots without evaluating again. Label sides
  // and plot area are also worked out once before the loop, so only draw_table is timed.
  draw_graph_screen(run);
  graph::GraphScreen screen{s.graphics, 10, 1, 37, 0, false, s.core.colours.maps[2]};
  graph::LabelSides sides;
  const graph::ColumnSides column_sides = graph::assign_label_sides(s.tables, 0, 0, sides);
  const graph::PlotArea area = graph::plot_area(1, 0, 259, 259);
  graph::TablePlot plot{s.tables, 0, s.results, column_sides, area};
  plot.current_day = 259;
  for (auto _ : state) benchmark::DoNotOptimize(graph::draw_table(screen, plot));
}
BENCHMARK(BM_GraphScreenDrawnOnly)->Unit(benchmark::kMicrosecond);

void BM_PngEncode(benchmark::State& state) {
  Screen s;
  GraphRun run = s.run();
  draw_graph_screen(run);
  std::string bytes;
  for (auto _ : state) {
    // Each encoding starts from an empty string, so images do not pile up over the iterations.
    bytes.clear();
    benchmark::DoNotOptimize(gfx::encode_png(s.graphics.frame, bytes));
  }
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

// 80 columns of 10 pixels by 25 rows of 20 make an area of 800 x 500 pixels. No write function is
// set here; BM_KeyToFrameTerminalSymbols adds its own before it makes a presenter.
gfx::TerminalOptions terminal(gfx::TerminalGraphics mode) {
  gfx::TerminalOptions o;
  o.mode = mode;
  o.columns = 80;
  o.rows = 25;
  o.cell_width = 10;
  o.cell_height = 20;
  return o;
}

// One graph screen as the terminal gets it, 80 x 25: symbols (0) or sixels (1).
void BM_TerminalFrame(benchmark::State& state) {
  Screen s;
  GraphRun run = s.run();
  draw_graph_screen(run);
  const gfx::TerminalOptions o =
      terminal(state.range(0) == 0 ? gfx::TerminalGraphics::kSymbols : gfx::TerminalGraphics::kSixel);
  for (auto _ : state) benchmark::DoNotOptimize(gfx::terminal_frame(s.graphics.frame, o));
}
BENCHMARK(BM_TerminalFrame)->ArgName("sixel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WindowUpload(benchmark::State& state) {
  std::unique_ptr<gfx::Presenter> window = gfx::make_window_presenter();
  // A null presenter means no window could be made; the benchmark must leave before Screen takes
  // it over and starts graphics with it.
  if (!window) {
    state.SkipWithError("no display for a window");
    return;
  }
  Screen s(std::move(window));
  GraphRun run = s.run();
  draw_graph_screen(run);
  // The same finished frame is presented each time, so neither evaluation nor drawing is in the
  // figure.
  for (auto _ : state) gfx::present(s.graphics);
  gfx::restore_text_mode(s.graphics);
}
BENCHMARK(BM_WindowUpload)->Unit(benchmark::kMillisecond);

// "+" again and again: the next stock evaluated, drawn and presented.
class Keys : public GraphInput {
 public:
  int left = 0;
  std::optional<gfx::InputEvent> next(int) override {
    // With left = 20 the first 20 calls give "+" and the 21st gives 27, Esc, which ends the
    // display. Later calls go on giving Esc until left is set again. The timeout is ignored, so no
    // waiting for input enters the figure.
    return gfx::InputEvent::key_press(left-- > 0 ? '+' : 27);
  }
};

void key_to_frame(benchmark::State& state, std::unique_ptr<gfx::Presenter> presenter) {
  Screen s(std::move(presenter));
  constexpr int kKeys = 20;
  GraphServices services;
  Keys keys;
  for (auto _ : state) {
    // The last pass ended with left below zero; without this the next one would get Esc as its
    // first key and show no further stock.
    keys.left = kKeys;
    GraphRun run = s.run();
    run_graph_display(run, keys, services);
  }
  // One iteration counts as 20 items, so 5 iterations report 100 keys. Entering the display and
  // the closing Esc are timed but not counted, which makes the time per key slightly high.
  state.SetItemsProcessed(state.iterations() * kKeys);
}

void BM_KeyToFrameTerminalSymbols(benchmark::State& state) {
  gfx::TerminalOptions o = terminal(gfx::TerminalGraphics::kSymbols);
  // The text is built in full but goes nowhere, so the speed of a real terminal has no part in the
  // figure.
  o.write = [](std::string_view text) { benchmark::DoNotOptimize(text.data()); };
  key_to_frame(state, gfx::make_terminal_presenter(o));
}
BENCHMARK(BM_KeyToFrameTerminalSymbols)->Unit(benchmark::kMillisecond);

void BM_KeyToFrameWindow(benchmark::State& state) {
  std::unique_ptr<gfx::Presenter> window = gfx::make_window_presenter();
  // Tested here because key_to_frame passes the presenter straight on to Screen without a check
  // for null.
  if (!window) {
    state.SkipWithError("no display for a window");
    return;
  }
  key_to_frame(state, std::move(window));
}
BENCHMARK(BM_KeyToFrameWindow)->Unit(benchmark::kMillisecond);

}  // namespace
