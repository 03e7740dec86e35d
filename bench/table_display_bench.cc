// The table display: one page of a ten-column per-day table, and one page
// of a comparison table over 1040 stocks with a cache of 65 and of 1040
// (bench/bench_stocks.h), each evaluated and drawn into the window's scroll
// area; and a scroll step (PgDn), counting the cells it hands to the
// backend and the cells of the screen that change.
#include <benchmark/benchmark.h>

#include <memory>

#include "analyzer/screens/table_display.h"
#include "bench/bench_stocks.h"
#include "core/market/cache_stock_records.h"
#include "core/screens/key_hook.h"
#include "core/ui/kit.h"

namespace zeb {
namespace {

// The memory screen, counting what each present changes.
class CountingBackend : public ui::MemoryBackend {
 public:
  void draw_window(ui::WindowId, const ui::CellGrid& cells, bool visible) override {
    if (visible) handed += static_cast<long>(cells.rows()) * cells.cols();
  }
  void present(const ui::CellGrid& screen, const ui::CursorState& cursor) override {
    for (int r = 0; r < screen.rows(); ++r)
      for (int c = 0; c < screen.cols(); ++c) changed += !(screen.at(r, c) == last_.at(r, c));
    last_ = screen;
    MemoryBackend::present(screen, cursor);
  }
  long handed = 0;   // window cells handed over for drawing
  long changed = 0;  // screen cells that differ from the last present

 private:
  ui::CellGrid last_{25, 80};
};

struct Display : bench::CachedTables {
  CountingBackend* backend = nullptr;
  std::unique_ptr<ui::Kit> kit;

  explicit Display(int cache_size) : CachedTables(cache_size) {
    auto b = std::make_unique<CountingBackend>();
    backend = b.get();
    kit = std::make_unique<ui::Kit>(std::move(b));
  }
  TablePage page(int page_start = 0) {
    return build_table_page(
        {tables, 0, result, *stocks, core.calendar, core.run, kept, 5, "S5", page_start, false});
  }
  std::unique_ptr<ui::Window> window() {
    return kit->create_window({.top = 0,
                               .left = 0,
                               .bottom = 23,
                               .right = 78,
                               .title = "  Table Function Values  ",
                               .scroll_rows = kTableAreaRows,
                               .scroll_cols = kTableAreaCols});
  }
};

void per_day_columns(Display& d) {
  d.set_column(0, {20, 0, 0, 0, 0, 0, 260, 260});
  d.set_column(1, {20, 20, 0, 0, 0, 0, 260, 260});
  d.set_column(2, {20, 620, 0, 0, 0, 0, 260, 260});
  d.set_column(3, {21, 0, 0, 0, 0, 0, 260, 260});
  d.set_column(4, {26, 10, 0, 0, 0, 0, 260, 260});
  d.set_column(5, {51, 0, 0, 10, 0, 0, 1, 0});
  d.set_column(6, {140, 0, 0, 14});
  d.set_column(7, {150, 0, 0, 5, 0, 0, 20});
  d.set_column(8, {151, 0, 0, 14, 0, 0, 14});
  d.set_column(9, {161, 0, 0, 14});
}

void BM_PerDayPage(benchmark::State& state) {
  Display d(65);
  per_day_columns(d);
  auto w = d.window();
  for (auto _ : state) {
    const TablePage page = d.page();
    draw_table_page(*w, page, 31);
    benchmark::DoNotOptimize(w->area().at(4, 13));
  }
}
BENCHMARK(BM_PerDayPage)->Unit(benchmark::kMicrosecond);

void BM_ComparisonPage(benchmark::State& state) {
  Display d(static_cast<int>(state.range(0)));
  d.set_comparison_columns();
  auto w = d.window();
  for (auto _ : state) {
    const TablePage page = d.page(260);
    draw_table_page(*w, page, 31);
    benchmark::DoNotOptimize(w->area().at(4, 13));
  }
}
BENCHMARK(BM_ComparisonPage)->ArgName("cache")->Arg(65)->Arg(1040)->Unit(benchmark::kMillisecond);

// One PgDn through the key hook: the window scrolls its area and the kit
// draws it; nothing is evaluated or printed again.
void BM_ScrollStep(benchmark::State& state) {
  Display d(65);
  per_day_columns(d);
  auto w = d.window();
  draw_table_page(*w, d.page(), 31);
  ScreenState screen;
  screen.screen_number = ScreenNumber::kTableDisplay;
  screen.screen_kind = ScreenKind::kTable;
  d.kit->set_key_hook(make_key_hook(screen));
  d.kit->refresh();
  long handed = 0, changed = 0, steps = 0;
  for (auto _ : state) {
    if (w->scroll_row() > 200) {
      state.PauseTiming();
      w->scroll_to(0, 0);
      d.kit->refresh();
      state.ResumeTiming();
    }
    d.backend->handed = d.backend->changed = 0;
    d.kit->handle_event(*w, ui::Event::key_press(ui::kKeyPgDn));
    w->dispatch();
    d.kit->refresh();
    handed += d.backend->handed;
    changed += d.backend->changed;
    ++steps;
  }
  state.counters["cells_handed"] = static_cast<double>(handed) / static_cast<double>(steps);
  state.counters["cells_changed"] = static_cast<double>(changed) / static_cast<double>(steps);
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeb
