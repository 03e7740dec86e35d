// A graph display set up in memory: a few stocks, tables whose columns the
// test writes, the run's core state with colour map 2 as the identity (so
// that graph colour k draws colour k), and the graphics started in the
// display type's mode. Input comes from a script of events; frames are
// kept as they are presented. Also a comparison of a framebuffer with a
// golden PNG that says how many pixels differ and where the first is.
#pragma once

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/screens/graph_display.h"
#include "analyzer/screens/graph_draw.h"
#include "core/gfx/display_type.h"
#include "core/gfx/draw.h"
#include "core/gfx/graphics.h"
#include "core/market/memory_stock_records.h"
#include "tests/support/engine_fixture.h"

namespace zeb::testing {

// Keeps a copy of every frame presented.
class FrameRecorder : public gfx::Presenter {
 public:
  explicit FrameRecorder(std::vector<gfx::Framebuffer>* frames) : frames_(frames) {}
  void present(const gfx::Framebuffer& f) override { frames_->push_back(f); }

 private:
  std::vector<gfx::Framebuffer>* frames_;
};

// Input from a script: an empty optional stands for a wait that timed out.
// After the script the display is closed with Esc.
class ScriptInput : public GraphInput {
 public:
  std::deque<std::optional<gfx::InputEvent>> script;
  std::vector<int> timeouts;  // the timeout of every read, in order

  void key(int code, int mods = 0) { script.push_back(gfx::InputEvent::key_press(code, mods)); }
  void keys(std::string_view text) {
    for (char c : text) key(static_cast<unsigned char>(c));
  }
  void event(gfx::InputEvent::Kind kind) { script.push_back(gfx::InputEvent::of(kind)); }
  void timeout() { script.push_back(std::nullopt); }

  std::optional<gfx::InputEvent> next(int timeout_ms) override {
    timeouts.push_back(timeout_ms);
    if (script.empty()) return gfx::InputEvent::key_press(27);
    std::optional<gfx::InputEvent> e = script.front();
    script.pop_front();
    return e;
  }
  std::optional<gfx::InputEvent> poll() override { return std::nullopt; }
};

// A stock whose price rises by one cent a day from `base` and whose volume
// follows a saw-tooth.
inline StockRecord rising_stock(const char* symbol, int32_t base, int current_day = 259) {
  std::vector<int32_t> prices, volumes;
  for (int k = 0; k < kTradingDays; ++k) {
    prices.push_back(base + k);
    volumes.push_back(1000 + (k % 10) * 100);
  }
  StockRecord r = stock_with_days(prices, volumes, current_day, symbol);
  r.set_name("TEST COMPANY");
  return r;
}

struct GraphFixture {
  AnalysisTables tables{10, 10};
  ResultTable results{10};
  EngineState engine;
  MemoryStockRecords stocks;
  CoreState core;
  gfx::Graphics graphics;
  int current_stock = 1;
  int last_graph_day = 259;
  std::vector<gfx::Framebuffer> frames;
  ScriptInput input;
  GraphServices services;
  std::vector<int> pauses;

  explicit GraphFixture(int display_type = 10,
                        std::vector<StockRecord> records = {StockRecord(), rising_stock("AA", 3000),
                                                            rising_stock("IBM", 10000)})
      : stocks(std::move(records)) {
    core.calendar.current_day = 259;
    core.run.display_type = display_type;
    for (int i = 0; i < 16; ++i) core.colours.maps[2][static_cast<size_t>(i)] = static_cast<int16_t>(i);
    tables.last_read = 0;
    graphics.presenter = std::make_unique<FrameRecorder>(&frames);
    const DisplayInfo d = display_info(display_type);
    gfx::try_graphics_start(graphics, d.driver, d.mode, false);
    services.pause = [this](int ms) { pauses.push_back(ms); };
  }

  // Column c of table t: its words from 0 up, and its name.
  Column& set(int t, int c, std::initializer_list<int> words, const char* name = "") {
    Column& col = tables.column(t, c);
    col = Column{};
    int i = 0;
    for (int w : words) col.words[static_cast<size_t>(i++)] = static_cast<int16_t>(w);
    tables.name(t, c).set(name);
    if (t > tables.last_read) tables.last_read = t;
    return col;
  }
  GraphRun run() {
    const DisplayInfo d = display_info(core.run.display_type);
    return GraphRun{tables,        results,        engine,        stocks,        core,   graphics,
                    current_stock, last_graph_day, d.width_class, d.height_unit, nullptr};
  }
  GraphDisplayEnd display() {
    GraphRun r = run();
    return run_graph_display(r, input, services);
  }
  // One screen drawn as the display first draws it, in graphics mode.
  bool draw() {
    const DisplayInfo d = display_info(core.run.display_type);
    gfx::set_graph_mode(graphics, d.mode);
    GraphRun r = run();
    return draw_graph_screen(r);
  }
  int pixel(int x, int y) const { return gfx::get_pixel(graphics, x, y); }
  // How many pixels of colour `colour` lie in the rectangle (corners included).
  int count(int colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += pixel(x, y) == colour;
    return n;
  }
};

// Whether `frame` shows `text` at (x, y) in `colour`: every pixel the
// 8 x 8 font inks for it has that colour.
inline bool frame_shows_text(const gfx::Framebuffer& frame, int x, int y, const std::string& text,
                             int colour) {
  gfx::Graphics ref;
  ref.frame.resize(frame.width, frame.height);
  ref.in_graphics = true;
  gfx::set_colour(ref, 15);
  gfx::out_text_at(ref, x, y, text);
  int inked = 0;
  for (int py = y; py < y + 8; ++py)
    for (int px = x; px < x + 8 * static_cast<int>(text.size()); ++px) {
      if (gfx::get_pixel(ref, px, py) == 0) continue;
      ++inked;
      if (frame.at(px, py) != colour) return false;
    }
  return inked > 0;
}

// How many pixels the 8 x 8 font inks for `text`.
inline int text_ink(const std::string& text) {
  gfx::Graphics ref;
  ref.frame.resize(8 * static_cast<int>(text.size()), 8);
  ref.in_graphics = true;
  gfx::set_colour(ref, 15);
  gfx::out_text_at(ref, 0, 0, text);
  int inked = 0;
  for (uint8_t p : ref.frame.pixels) inked += p != 0;
  return inked;
}

// How a framebuffer compares with a golden PNG.
struct ImageDifference {
  bool readable = false;  // the golden file could be read and has the frame's size
  long differing = 0;     // pixels that differ
  int first_x = -1, first_y = -1;
  std::string describe() const;
};
ImageDifference compare_with_png(const gfx::Framebuffer& frame, const std::filesystem::path& golden);

// Compares with tests/data/graphs/<name>.png; with ZEB_UPDATE_GOLDEN=1 in the
// environment the golden file is written from the frame instead.
ImageDifference compare_with_golden(const gfx::Framebuffer& frame, const std::string& name);

}  // namespace zeb::testing
