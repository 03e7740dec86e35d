// Entering and leaving the graph display as the main screen does it (the
// graph cycle of Enter on a table), on the large installation after the
// normal start-up, with table 1 of the sample (eight columns):
//
// - key to the first graph frame: from the graph cycle's start to the first
//   frame presented (terminal symbols at 80 x 25, PNG files, the SDL
//   window when a display is there: run under xvfb-run for it);
// - Esc back to the text screen: from the Esc read to the text screen drawn
//   again.
//
// The text screens run on a memory backend whose pauses wait as the
// terminal's do, so that every wait the display asks for is in the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "analyzer/export.h"
#include "analyzer/screen_runs.h"
#include "analyzer/session.h"
#include "bench/bench_installation.h"
#include "core/gfx/display_type.h"
#include "core/gfx/graphics.h"
#include "core/ui/backend.h"
#include "core/ui/kit.h"

namespace {

using namespace zeb;
using bench::Clock;

const bench::LargeInstallation& installation() {
  static const bench::LargeInstallation i(ZEB_MAKE_INSTALLATION, ZEB_SAMPLE_DIR, "zeb_graph_mode_bench");
  return i;
}

// What one entry and exit of the display took.
struct Times {
  Clock::time_point start, first_frame, esc, back;
  bool framed = false;
};

// The text screens' backend: a script of keys, and pauses that wait.
class WaitingBackend : public ui::MemoryBackend {
 public:
  explicit WaitingBackend(Times& t) : times_(t) {}
  void pause(int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  std::optional<ui::Event> next_event(int timeout_ms) override {
    times_.esc = Clock::now();
    return MemoryBackend::next_event(timeout_ms);
  }

 private:
  Times& times_;
};

// The presenter under test, noting when the first frame has been shown.
// A window's own input gives Esc at once.
class TimedPresenter : public gfx::Presenter {
 public:
  TimedPresenter(std::unique_ptr<gfx::Presenter> inner, Times& t) : inner_(std::move(inner)), times_(t) {}
  void enter_graphics(const gfx::Framebuffer& f) override { inner_->enter_graphics(f); }
  void present(const gfx::Framebuffer& f) override {
    inner_->present(f);
    if (!times_.framed) times_.first_frame = Clock::now();
    times_.framed = true;
  }
  void leave_graphics() override { inner_->leave_graphics(); }
  bool shows() const override { return inner_->shows(); }
  bool switches_mode() const override { return inner_->switches_mode(); }
  bool has_input() const override { return inner_->has_input(); }
  std::optional<gfx::InputEvent> next_event(int) override {
    times_.esc = Clock::now();
    return gfx::InputEvent::key_press(ui::kKeyEsc);
  }
  bool uses_terminal() const override { return inner_->uses_terminal(); }
  std::optional<WrittenFrame> written_frame() const override { return inner_->written_frame(); }

 private:
  std::unique_ptr<gfx::Presenter> inner_;
  Times& times_;
};

enum Output { kSymbols = 0, kPng = 1, kWindow = 2 };

std::unique_ptr<gfx::Presenter> make_output(int output, const std::filesystem::path& png_dir) {
  switch (output) {
    case kSymbols: {
      gfx::TerminalOptions o;
      o.mode = gfx::TerminalGraphics::kSymbols;
      o.columns = 80;
      o.rows = 25;
      o.write = [](std::string_view text) { benchmark::DoNotOptimize(text.data()); };
      return gfx::make_terminal_presenter(o);
    }
    case kPng: return gfx::make_png_presenter(png_dir.string());
    default: return gfx::make_window_presenter();
  }
}

enum class Figure { kKeyToFrame, kEscToText };

void enter_and_leave(benchmark::State& state, Figure figure) {
  const bench::LargeInstallation& inst = installation();
  if (!inst.made) return state.SkipWithError("make_installation failed");
  auto s = std::make_unique<Session>();
  s->core.dos = DosFileSystem(inst.root);
  if (!run_headless_startup(*s, stderr)) return state.SkipWithError("start-up failed");
  s->headless = false;
  const std::filesystem::path png_dir = inst.root / "PNG";
  std::filesystem::create_directories(png_dir);
  std::unique_ptr<gfx::Presenter> output = make_output(static_cast<int>(state.range(0)), png_dir);
  if (!output) return state.SkipWithError("no display for a window");
  Times times;
  s->graphics.presenter = std::make_unique<TimedPresenter>(std::move(output), times);
  const DisplayInfo display = display_info(s->core.run.display_type);
  s->graph_width_class = display.width_class;
  s->graph_height_unit = display.height_unit;
  gfx::try_graphics_start(s->graphics, display.driver, display.mode, false);

  auto backend = std::make_unique<WaitingBackend>(times);
  WaitingBackend& keys = *backend;
  ui::Kit kit(std::move(backend));
  // The main screen behind the graphs.
  std::unique_ptr<ui::Window> main = kit.create_window(
      {.top = 0, .left = 0, .bottom = 24, .right = 79, .title = "  ZEB/2 STOCK MARKET ANALYSIS  "});
  for (int row = 1; row < 22; ++row) main->print(row, 2, "TABLE LINE OF THE MAIN SCREEN", 31);
  kit.refresh();
  auto once = [&] {
    keys.push_key(ui::kKeyEsc);
    s->tables.current = 0;
    times.framed = false;
    times.start = Clock::now();
    run_graph_cycle(kit, *s);
    kit.refresh();
    times.back = Clock::now();
  };
  // The run's first graph loads libchafa or SDL2 and makes the window:
  // counted apart ("first_of_run_ms").
  once();
  if (!times.framed) return state.SkipWithError("no frame was presented");
  const Clock::time_point first_from = figure == Figure::kKeyToFrame ? times.start : times.esc;
  const Clock::time_point first_to = figure == Figure::kKeyToFrame ? times.first_frame : times.back;
  state.counters["first_of_run_ms"] =
      std::chrono::duration<double, std::milli>(first_to - first_from).count();
  for (auto _ : state) {
    once();
    const Clock::time_point from = figure == Figure::kKeyToFrame ? times.start : times.esc;
    const Clock::time_point to = figure == Figure::kKeyToFrame ? times.first_frame : times.back;
    state.SetIterationTime(std::chrono::duration<double>(to - from).count());
  }
}

void BM_KeyToFirstGraphFrame(benchmark::State& state) { enter_and_leave(state, Figure::kKeyToFrame); }
BENCHMARK(BM_KeyToFirstGraphFrame)
    ->ArgName("output")
    ->Arg(kSymbols)
    ->Arg(kPng)
    ->Arg(kWindow)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_EscBackToTextScreen(benchmark::State& state) { enter_and_leave(state, Figure::kEscToText); }
BENCHMARK(BM_EscBackToTextScreen)
    ->ArgName("output")
    ->Arg(kSymbols)
    ->Arg(kPng)
    ->Arg(kWindow)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
