// The graph display: the evaluated columns of the current table for the
// current stock drawn in the bands of the graphics screen, and the keys that
// step through stocks and tables, zoom on a band, show the earnings chart or
// the notes, change the time scale, run the slide show, print the screen and
// reach the colour settings. It returns how it was closed: Esc, the right
// mouse button, or F2 (which asks for the table display; also the way out of
// a table that holds a comparison function).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "analyzer/screens/graph_print.h"
#include "core/files/run_state.h"
#include "core/gfx/graphics.h"
#include "core/market/stock_records.h"

namespace zeb {

struct ScreenState;
namespace ui {
class Kit;
}

// How the display was closed: F2 leads on to the table display.
enum class GraphDisplayEnd { kEsc, kRightButton, kF2 };

// Where the display's input comes from: the window, or the text screens'
// keyboard and mouse.
class GraphInput {
 public:
  virtual ~GraphInput() = default;
  // The next event; `timeout_ms` < 0 waits for one. Nothing when the time
  // ran out.
  virtual std::optional<gfx::InputEvent> next(int timeout_ms) = 0;
  // An event already waiting, if any (asked between printed strips).
  virtual std::optional<gfx::InputEvent> poll() { return next(0); }
};

// What a display run reads and changes.
struct GraphRun {
  AnalysisTables& tables;
  ResultTable& results;
  EngineState& engine;
  StockRecords& stocks;
  CoreState& core;  // calendar, run settings, parameters, colours, files, log
  gfx::Graphics& graphics;
  int& current_stock;
  int& last_graph_day;
  int width_class = 1;
  int height_unit = 37;
  ScreenState* screen = nullptr;  // gets screen number 2 while the display runs
};

// What the display asks of the program around it.
struct GraphServices {
  // The colour settings screen on colour map 2, run in text mode.
  std::function<void()> colour_settings;
  // Waits while the screen shows (nothing in tests).
  std::function<void(int ms)> pause;
  // Opens printer port 0 or 1; empty opens the port's device or file.
  std::function<std::unique_ptr<graph::PrinterPort>(int port)> printer;
  // Keeps the printed screen as a picture as well; empty writes it as a
  // PNG beside the printer file (graph::print_png_path).
  std::function<void(const gfx::Framebuffer&)> print_picture;
  // Called after every frame presented (a note of where it went).
  std::function<void()> presented;
};

// Runs the display until a closing key; returns how it was closed.
GraphDisplayEnd run_graph_display(GraphRun& run, GraphInput& input, const GraphServices& services);

// Draws one graph screen of the current table for the current stock as the
// display first shows it (graphics mode must be set). Returns false when
// the table holds a comparison function and is to be shown as a table.
bool draw_graph_screen(GraphRun& run);

// The display as the main screen's graph cycle enters it: input from the
// window when graphs show in one, else from the kit; the text screens are
// drawn again afterwards. `run.screen` is the text screens' state.
GraphDisplayEnd run_graph_display(ui::Kit& kit, GraphRun& run);

// What the text screens say when a table is picked in a run whose graphs go
// nowhere (`why`: the presenter's reason, empty for --graphics none).
std::vector<std::string> no_graphs_lines(const std::string& why);

}  // namespace zeb
