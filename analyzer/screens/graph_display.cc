#include "analyzer/screens/graph_display.h"

#include <algorithm>

#include "analyzer/engine/price_history.h"
#include "analyzer/screens/data_screen_parts.h"
#include "analyzer/screens/graph_draw.h"
#include "analyzer/screens/graph_layout.h"
#include "core/gfx/display_type.h"
#include "core/gfx/draw.h"
#include "core/gfx/png_writer.h"
#include "core/market/stock_records.h"
#include "core/screens/colour_screen.h"
#include "core/screens/screen_state.h"
#include "core/ui/event.h"
#include "core/ui/kit.h"

namespace zeb {
namespace {

// Layout, and the time a display that switches its mode needs to settle
// in graphics mode and back in text mode.
constexpr int kModeSettleMs = 200;
constexpr int kTextModeSettleMs = 300;
constexpr int kNotesScreenY = 22;
// The same map colours the graphs and is the one opened in the colour screen on a restart.
constexpr int kColourMap = 2;

using Kind = gfx::InputEvent::Kind;

bool is_key(const gfx::InputEvent& e, int code) { return e.kind == Kind::kKey && e.key == code; }

// Alt with a function key, as either its own code or the key with Alt.
bool is_alt_f(const gfx::InputEvent& e, int alt_code, int plain_code) {
  if (e.kind != Kind::kKey) return false;
  return e.key == alt_code || (e.key == plain_code && (e.modifiers & ui::kModAlt));
}

// What handling a key asks of the loop.
enum class Step { kWait, kHold, kClose, kRestart };

class GraphDisplay {
 public:
  GraphDisplay(GraphRun& run, GraphInput* input, const GraphServices* services)
      : run_(run),
        input_(input),
        services_(services),
        screen_{run.graphics,
                run.core.run.display_type,
                run.width_class,
                run.height_unit,
                run.core.params.graph_time_scale,
                run.core.run.palette_programming,
                run.core.colours.maps[kColourMap]} {}

  GraphDisplayEnd run();
  // Draws the graphs; false when a comparison column asks for the table.
  bool draw_graphs();

 private:
  void pause(int ms) {
    if (services_ && services_->pause) services_->pause(ms);
  }
  // Waits for a mode switch to settle, where the presenter has one: a
  // window, the terminal and PNG files show the frame when it is drawn.
  void settle(int ms) {
    const gfx::Presenter* p = run_.graphics.presenter.get();
    if (p && p->switches_mode()) pause(ms);
  }
  GraphDisplayEnd leave(GraphDisplayEnd how) {
    gfx::restore_text_mode(run_.graphics);
    settle(kTextModeSettleMs);
    return how;
  }
  void refresh_screen() {
    screen_.time_scale = run_.core.params.graph_time_scale;
    screen_.colour_map = run_.core.colours.maps[kColourMap];
    screen_.load_palette();
  }
  StockRecord& record() { return run_.stocks.fetch(run_.current_stock); }
  // Goes back to the first of the chained tables shown, then draws.
  bool redraw() {
    run_.tables.current = std::max(0, run_.tables.current - chained_);
    chained_ = 0;
    earnings_shown_ = false;
    return draw_graphs();
  }
  void present() {
    gfx::present(run_.graphics);
    if (services_ && services_->presented) services_->presented();
  }
  Step handle(const gfx::InputEvent& e, GraphDisplayEnd& closing);
  Step step_stock(int step);
  Step step_table(int step);
  Step zoom_on(int column);
  Step change_time_scale(int step);
  // Prints the screen; returns the line that says where it went.
  std::string print();
  void message(const std::string& text) {
    graph::draw_message(screen_,
                        graph::plot_area(run_.width_class, screen_.time_scale, run_.last_graph_day,
                                         run_.core.calendar.current_day),
                        text);
    present();
  }

  GraphRun& run_;
  GraphInput* input_;
  const GraphServices* services_;
  graph::GraphScreen screen_;
  // Collects label sides over all tables of one drawing, so a chained table is assigned its sides
  // with those of the earlier ones known. Cleared at the start of each drawing.
  graph::LabelSides sides_;
  // 0 shows all columns; otherwise the remainder of the zoomed column's graph place. A zoom also
  // stops the automatic stepping through stocks.
  int zoom_ = 0;
  // While set, a step to another stock draws that stock's earnings chart in place of its graphs.
  bool earnings_shown_ = false;
  // Number of tables drawn over the first one; the current table minus this is where the drawing
  // began.
  int chained_ = 0;
  bool comparison_ = false;  // the last drawing met a comparison column
};

bool GraphDisplay::draw_graphs() {
  refresh_screen();
  sides_.clear();
  bool stock_dependent = false, full_width = false;
  graph::PlotArea area;
  const CalendarState& cal = run_.core.calendar;
  for (int guard = 0; guard <= run_.tables.max_tables; ++guard) {
    const int table = run_.tables.current;
    record();
    stock_dependent |= evaluate_table(run_.tables, EvalRequest{table, run_.current_stock, 0}, run_.results,
                                      run_.stocks, cal, run_.core.run, run_.engine);
    area = graph::plot_area(run_.width_class, screen_.time_scale, run_.last_graph_day, cal.current_day);
    const graph::ColumnSides sides = graph::assign_label_sides(run_.tables, table, zoom_, sides_);
    full_width |= sides.full_width;
    const std::string symbol = record().symbol();
    graph::TablePlot plot{run_.tables, table, run_.results, sides, area};
    plot.current_day = cal.current_day;
    plot.zoom = zoom_;
    plot.clear = guard == 0;
    plot.can_chain = table < run_.tables.last_read;
    plot.notes = [this, symbol] { return graph::read_notes(run_.core, symbol); };
    const graph::PlotEnd end = graph::draw_table(screen_, plot);
    if (end == graph::PlotEnd::kComparison) {
      comparison_ = true;
      return false;
    }
    if (end != graph::PlotEnd::kChain) break;
    ++run_.tables.current;
    ++chained_;
  }
  const StockRecord& rec = record();
  graph::Caption caption;
  caption.stock_dependent = stock_dependent;
  caption.company_option = (run_.core.params.option_bits & 2) != 0;
  caption.price_cents = graph::caption_price(rec, cal.current_day);
  caption.symbol = rec.symbol();
  caption.company = rec.name();
  caption.table_name = run_.tables.table(run_.tables.current).name();
  graph::draw_caption(screen_, area, caption);
  graph::draw_time_axis(screen_, area, full_width, cal);
  present();
  return true;
}

Step GraphDisplay::step_stock(int step) {
  run_.current_stock = wrapped_stock(run_.current_stock + step, run_.stocks.count());
  if (earnings_shown_) {
    graph::draw_earnings_chart(screen_, record());
    present();
    return Step::kHold;
  }
  return redraw() ? Step::kWait : Step::kClose;
}

Step GraphDisplay::step_table(int step) {
  AnalysisTables& t = run_.tables;
  // last_read can be negative, and table 0 is then the only one to step to.
  const int last = std::max(t.last_read, 0);
  int table = t.current + step;
  // The step starts from the last table of the chain, so going forward passes all the tables on
  // screen. The chain is forgotten because the new table begins a drawing of its own.
  chained_ = 0;
  if (table < 0) {
    table = 0;
  } else if (table > last) {
    table = last;
  } else {
    while (table >= 0 && table <= last && t.column(table, 0).code() == 0) table += step;
    // Tables whose first column has code 0 are skipped. With tables 3 and 4 empty, a step on from
    // 2 lands on 5. If the empty ones reach the end, the search runs one past it and is brought
    // back to the last table.
    table = std::clamp(table, 0, last);
  }
  t.current = table;
  earnings_shown_ = false;
  return draw_graphs() ? Step::kWait : Step::kClose;
}

Step GraphDisplay::zoom_on(int column) {
  // While zoomed, any column given only ends the zoom; choosing another column takes a second key.
  if (zoom_ != 0) {
    zoom_ = 0;
    return redraw() ? Step::kWait : Step::kClose;
  }
  if (column >= run_.tables.max_columns) return Step::kWait;
  const graph::GraphPlace place = graph::graph_place(run_.tables.column(run_.tables.current, column));
  // A column in band 0 cannot be zoomed, and the key is ignored.
  if (place.band == 0) return Step::kWait;
  zoom_ = place.remainder();
  return redraw() ? Step::kWait : Step::kClose;
}

Step GraphDisplay::change_time_scale(int step) {
  Parameters& p = run_.core.params;
  // The sixteen scales wrap round. Adding 16 keeps the sum from going negative: 0 with a step of
  // -1 gives 15, and 15 with +1 gives 0.
  p.graph_time_scale = (std::clamp(p.graph_time_scale, 0, 15) + step + 16) % 16;
  p.changed = true;
  run_.last_graph_day = graph::adjust_last_graph_day(run_.last_graph_day, run_.core.calendar.current_day);
  return redraw() ? Step::kWait : Step::kClose;
}

// A file the messages name: inside the drive root from there, else whole.
std::string shown_path(const CoreState& core, const std::filesystem::path& path) {
  const std::string root = core.dos.root().string(), p = path.string();
  if (!root.empty() && p.size() > root.size() + 1 && p.compare(0, root.size(), root) == 0 &&
      (p[root.size()] == '/' || root.back() == '/'))
    return p.substr(root.size() + (p[root.size()] == '/' ? 1 : 0));
  return p;
}

std::string GraphDisplay::print() {
  const int port = run_.core.run.printer_port;
  std::unique_ptr<graph::PrinterPort> printer;
  std::filesystem::path path;
  std::string printer_name;
  if (services_ && services_->printer) {
    printer = services_->printer(port);
    printer_name = "PRINTER PORT " + std::to_string(port == 1 ? 2 : 1);
  } else {
    path = graph::printer_path(run_.core, port);
    printer = graph::open_printer(path);
    printer_name = shown_path(run_.core, path);
  }
  const gfx::Framebuffer& frame = run_.graphics.frame;
  // A key (or closing the window) ends the printout; mouse movements do not.
  const auto key_pressed = [this] {
    while (std::optional<gfx::InputEvent> e = input_ ? input_->poll() : std::nullopt)
      if (e->kind == Kind::kKey || e->kind == Kind::kClose) return true;
    return false;
  };
  const graph::PrintEnd end = graph::print_screen(frame, run_.core.run.display_type, *printer, key_pressed);
  printer.reset();  // a file printer receives the printout now
  if (end == graph::PrintEnd::kNotPrinted) return "F10 PRINTS ONLY ON EGA, VGA AND HERCULES DISPLAY TYPES";
  std::string said = end == graph::PrintEnd::kFinished ? "PRINTED TO " + printer_name
                     : end == graph::PrintEnd::kKey    ? "PRINTOUT TO " + printer_name + " STOPPED BY A KEY"
                                                    : "PRINTER " + printer_name + " FAILED: PRINTOUT STOPPED";
  if (services_ && services_->print_picture) {
    services_->print_picture(frame);
  } else {
    const std::filesystem::path picture = graph::print_png_path(run_.core, path);
    const bool written = gfx::write_png(picture, frame);
    if (!written && run_.core.log.on()) run_.core.log.write(write_failed_log_text(picture.string()));
    said += (written ? "; PICTURE " : "; NOT WRITTEN: ") + shown_path(run_.core, picture);
  }
  return said;
}

Step GraphDisplay::handle(const gfx::InputEvent& e, GraphDisplayEnd& closing) {
  using namespace ui;
  if (e.kind == Kind::kClose) {
    closing = GraphDisplayEnd::kEsc;
    return Step::kClose;
  }
  if (e.kind == Kind::kRedraw) {
    present();
    return Step::kWait;
  }
  if (e.kind == Kind::kLeft || e.kind == Kind::kDoubleLeft || is_key(e, kKeyEnter) || is_key(e, kKeySpace) ||
      is_key(e, '+'))
    return step_stock(+1);
  if (e.kind == Kind::kMiddle || is_key(e, '-')) return step_stock(-1);
  if (e.kind == Kind::kRight || is_key(e, kKeyEsc)) {
    if (zoom_ != 0) return zoom_on(0);
    closing = e.kind == Kind::kRight ? GraphDisplayEnd::kRightButton : GraphDisplayEnd::kEsc;
    return Step::kClose;
  }
  if (e.kind != Kind::kKey) return Step::kWait;
  if (is_alt_f(e, ui::kKeyAltF2, ui::kKeyF2)) return Step::kRestart;
  if (is_alt_f(e, ui::kKeyAltF3, ui::kKeyF3)) return change_time_scale(-1);
  if (is_alt_f(e, ui::kKeyAltF4, ui::kKeyF4)) return change_time_scale(+1);
  if (e.key >= '0' && e.key <= '9') return zoom_on(e.key == '0' ? 9 : e.key - '1');
  switch (e.key) {
    case kKeyTab:
    case kKeyF6: return step_table(+1);
    case kKeyShiftTab:
    case kKeyF7: return step_table(-1);
    case kKeyF1: return redraw() ? Step::kWait : Step::kClose;
    case kKeyF2: closing = GraphDisplayEnd::kF2; return Step::kClose;
    case kKeyF4: {
      Parameters& p = run_.core.params;
      p.graph_pause = p.graph_pause == 1 ? 0 : 1;
      p.changed = true;
      const graph::PlotArea area = graph::plot_area(run_.width_class, screen_.time_scale, run_.last_graph_day,
                                                    run_.core.calendar.current_day);
      graph::draw_pause_message(screen_, area, p.graph_pause == 1);
      present();
      return Step::kWait;
    }
    case kKeyF5: return Step::kRestart;
    case kKeyF8: {
      const std::vector<std::string> notes = graph::read_notes(run_.core, record().symbol());
      if (notes.empty()) {
        message("NO NOTES: " +
                graph::notes_file_name(run_.core.files[SystemFile::kNotesDirectory], record().symbol()) +
                " IS MISSING OR EMPTY");
        return Step::kHold;
      }
      graph::draw_notes(screen_, notes, kNotesScreenY, graph::kColourFrame);
      present();
      return Step::kHold;
    }
    case kKeyF9:
      if (earnings_shown_) return redraw() ? Step::kWait : Step::kClose;
      earnings_shown_ = true;
      graph::draw_earnings_chart(screen_, record());
      present();
      return Step::kHold;
    case kKeyF10: message(print()); return Step::kHold;
    default: return Step::kWait;
  }
}

GraphDisplayEnd GraphDisplay::run() {
  gfx::Graphics& g = run_.graphics;
  const DisplayInfo display = display_info(run_.core.run.display_type);
  if (!g.registered[static_cast<size_t>(gfx::family_of(display.driver))] ||
      (g.presenter && !g.presenter->shows()))
    return leave(GraphDisplayEnd::kEsc);
  for (;;) {
    const gfx::Result result = gfx::set_graph_mode(g, display.mode);
    settle(kModeSettleMs);
    if (result != gfx::Result::kOk) {
      if (run_.core.log.on())
        run_.core.log.printf("\nGRAPHICS INITIALIZATION ERROR = %d %d %d", static_cast<int>(result),
                             static_cast<int>(display.driver), display.mode);
      return leave(GraphDisplayEnd::kEsc);
    }
    if (run_.screen) run_.screen->screen_number = ScreenNumber::kGraph;
    zoom_ = 0;
    earnings_shown_ = false;
    chained_ = 0;
    if (!draw_graphs()) return leave(GraphDisplayEnd::kF2);
    GraphDisplayEnd closing = GraphDisplayEnd::kEsc;
    Step step = Step::kWait;
    while (step != Step::kClose && step != Step::kRestart) {
      const Parameters& p = run_.core.params;
      std::optional<gfx::InputEvent> e;
      if (step == Step::kWait && p.graph_pause == 1 && zoom_ == 0) {
        e = input_->next(std::clamp(p.graph_pause_time, 0, 99) * 100);
        if (!e || e->kind == Kind::kMoveOrRelease) {
          step = step_stock(+1);
          continue;
        }
        if (e->kind == Kind::kLeft || is_key(*e, ui::kKeyEnter) || is_key(*e, ui::kKeySpace) ||
            is_key(*e, '+')) {
          step = Step::kHold;
          continue;
        }
      } else {
        e = input_->next(-1);
        if (!e) continue;
      }
      step = handle(*e, closing);
    }
    if (comparison_) return leave(GraphDisplayEnd::kF2);
    if (step == Step::kClose) return leave(closing);
    gfx::restore_text_mode(g);
    if (services_ && services_->colour_settings) services_->colour_settings();
  }
}

// Input from the text screens' keyboard and mouse.
class KitInput : public GraphInput {
 public:
  explicit KitInput(ui::Kit& kit) : kit_(kit) {}
  std::optional<gfx::InputEvent> next(int timeout_ms) override {
    // A run whose input has run out would step through its slide show for
    // ever: it ends as Esc ends it.
    if (timeout_ms >= 0 && kit_.memory() && kit_.memory()->script_empty())
      return gfx::InputEvent::key_press(ui::kKeyEsc);
    return convert(kit_.read_event(timeout_ms));
  }
  std::optional<gfx::InputEvent> poll() override { return convert(kit_.read_event(0)); }

 private:
  static std::optional<gfx::InputEvent> convert(const std::optional<ui::Event>& e) {
    if (!e) return std::nullopt;
    switch (e->kind) {
      case ui::EventKind::kKey: return gfx::InputEvent::key_press(e->key, e->modifiers);
      case ui::EventKind::kMouseLeft: return gfx::InputEvent::of(Kind::kLeft);
      case ui::EventKind::kMouseRight: return gfx::InputEvent::of(Kind::kRight);
      case ui::EventKind::kMouseOther: return gfx::InputEvent::of(Kind::kMoveOrRelease);
      case ui::EventKind::kNoInput: return gfx::InputEvent::key_press(ui::kKeyEsc);
      case ui::EventKind::kResized: return gfx::InputEvent::of(Kind::kRedraw);
    }
    return std::nullopt;
  }
  ui::Kit& kit_;
};

// Input from the window the graphs show in.
class PresenterInput : public GraphInput {
 public:
  explicit PresenterInput(gfx::Presenter& p) : presenter_(p) {}
  std::optional<gfx::InputEvent> next(int timeout_ms) override { return presenter_.next_event(timeout_ms); }

 private:
  gfx::Presenter& presenter_;
};

}  // namespace

GraphDisplayEnd run_graph_display(GraphRun& run, GraphInput& input, const GraphServices& services) {
  return GraphDisplay(run, &input, &services).run();
}

// Draws once, with no input and no services; nothing in draw_graphs() needs either.
bool draw_graph_screen(GraphRun& run) { return GraphDisplay(run, nullptr, nullptr).draw_graphs(); }

// The lines that say why a run shows no graphs.
std::vector<std::string> no_graphs_lines(const std::string& why) {
  return {"NO GRAPH CAN BE SHOWN IN THIS RUN:", why.empty() ? "GRAPHS ARE TURNED OFF (--graphics none)" : why,
          "DISPLAY TABLE SHOWS THE TABLE AS TEXT."};
}

GraphDisplayEnd run_graph_display(ui::Kit& kit, GraphRun& run) {
  ScreenState& screen = *run.screen;
  // Graphs that go nowhere are not left to return in silence.
  if (const gfx::Presenter* p = run.graphics.presenter.get(); p && !p->shows())
    show_message(kit, screen, run.core, "  NO GRAPHS  ", no_graphs_lines(p->why_nothing_shows()));
  gfx::Presenter* presenter = run.graphics.presenter.get();
  const bool on_terminal = presenter && presenter->uses_terminal();
  // Text screens come back whole after graphics drew over the terminal.
  auto text_screen_back = [&] {
    if (!on_terminal) return;
    kit.suspend();
    kit.resume();
  };
  // What the text screens changed last is sent to the terminal before a
  // picture covers it: the terminal kit sends what is pending when it next
  // reads a key, which would draw the text screen's last changes over the
  // graph.
  auto flush_text_screen = [&] {
    if (on_terminal) kit.refresh();
  };
  flush_text_screen();
  GraphServices services;
  services.pause = [&kit](int ms) { kit.pause(ms); };
  services.colour_settings = [&] {
    text_screen_back();
    run_colour_screen(kit, run.core, screen, kColourMap);
    flush_text_screen();
  };
  // Graphs that go to files leave the terminal to say where they went.
  std::unique_ptr<ui::Window> notice;
  services.presented = [&] {
    const auto frame = presenter && !on_terminal ? presenter->written_frame() : std::nullopt;
    if (!frame) return;
    const std::string& file = frame->path;
    if (!notice) {
      notice = kit.create_window({.top = 9, .left = 2, .bottom = 15, .right = 77, .title = " GRAPH "});
      if (!notice) return;
    }
    notice->clear();
    notice->print(1, 2, frame->written ? "WRITTEN TO" : "*** COULD NOT BE WRITTEN TO");
    // A long path keeps its end, where the file's name is.
    notice->print(2, 2, file.size() <= 70 ? file : "..." + file.substr(file.size() - 67));
    notice->print(4, 2, "THE GRAPH KEYS WORK HERE AS ON THE GRAPH SCREEN; ESC RETURNS");
    kit.refresh();
  };
  // A terminal that shrank under the picture and grew back shows it again.
  if (on_terminal) kit.report_resizes(true);
  KitInput kit_input(kit);
  std::unique_ptr<GraphInput> window_input;
  if (presenter && presenter->has_input()) window_input = std::make_unique<PresenterInput>(*presenter);
  const GraphDisplayEnd how = run_graph_display(run, window_input ? *window_input : kit_input, services);
  kit.report_resizes(false);
  text_screen_back();
  return how;
}

}  // namespace zeb
