/*
 * Runs text windows over a backend. Open windows sit in a stack, and a refresh composes them
 * bottom to top into one grid, giving the backend a layer for each and then the whole picture. The
 * event loop delivers posted messages, draws, and waits for an event, which passes the key hook,
 * the help key and the hot key before it reaches the window. Help runs the same loop nested, with
 * its own hook. Stop signals are acted on after each wait, and nothing is drawn once the kit has
 * stopped.
 */
#include "core/ui/kit.h"

#include "core/base/stop_signal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/ui/terminal_backend.h"

namespace zeb::ui {
namespace {

// A screen that waits for the user gets at most this many Esc keys in a
// row once input has run out; past that the program cannot be ending.
constexpr long kNoInputLimit = 10000;

long now_ms() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// The bounds in the spec are inclusive, hence the + 1: top 5 and bottom 13 make 9 rows.
WindowPlace place_of(const Window& window) {
  const WindowSpec& s = window.spec();
  return {s.top, s.left, s.bottom - s.top + 1, s.right - s.left + 1};
}

}  // namespace

Kit::Kit(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), colour_sets_(default_colour_sets(false)) {
  if (!backend_) backend_ = std::make_unique<MemoryBackend>();
}

Kit::~Kit() { stop(); }

std::unique_ptr<Kit> Kit::start(const KitOptions& options) {
  std::unique_ptr<Backend> backend;
  // ZEB_NO_MOUSE leaves the mouse to the terminal (to select text) in any program.
  const char* no_mouse = std::getenv(kNoMouseVariable);
  // Unset, empty or "0" leaves the mouse as the options ask; any other value turns it off.
  bool mouse = options.mouse && !(no_mouse && *no_mouse && std::string_view(no_mouse) != "0");
  if (!options.force_memory) backend = make_terminal_backend(mouse);
  if (!backend) backend = std::make_unique<MemoryBackend>();
  return std::make_unique<Kit>(std::move(backend));
}

// Does its work once, though fatal(), check_stop() and the destructor all call it.
void Kit::stop() {
  if (stopped_) return;
  stopped_ = true;
  backend_->stop();
}

MemoryBackend* Kit::memory() { return dynamic_cast<MemoryBackend*>(backend_.get()); }

std::unique_ptr<Window> Kit::create_window(const WindowSpec& spec) {
  bool fits = spec.top >= 0 && spec.left >= 0 && spec.bottom < kScreenRows && spec.right < kScreenCols &&
              spec.top <= spec.bottom && spec.left <= spec.right;
  // A frame takes one cell on each side, so a framed window needs at least 3 x 3 cells and a
  // frameless one 1 x 1.
  int frame = spec.frame_style != 0 ? 2 : 0;
  if (!fits || spec.bottom - spec.top + 1 < frame + 1 || spec.right - spec.left + 1 < frame + 1 ||
      spec.scroll_rows < 0 || spec.scroll_cols < 0 || spec.scroll_rows > 10000 || spec.scroll_cols > 1000) {
    return nullptr;
  }
  return std::make_unique<Window>(*this, spec);
}

void Kit::attach(Window* window) {
  windows_.push_back(window);
  // The layer must exist before changed(), which may refresh at once: the terminal backend ignores
  // drawing for an id it does not know.
  if (!stopped_) backend_->open_window(window, place_of(*window));
  changed();
}

void Kit::detach(Window* window) {
  // The pointer has to go before changed() runs, as a refresh there would still render the window.
  std::erase(windows_, window);
  if (!stopped_) backend_->close_window(window);
  changed();
}

// Draws at once only on a terminal and at least 50 ms after the last refresh. A change within that
// gap waits for a later refresh, such as the one the loop makes before each wait.
void Kit::changed() {
  dirty_ = true;
  // Long work inside a callback (an import, a table evaluation) prints as it
  // goes; the terminal shows it a few times a second.
  if (!stopped_ && backend_->is_terminal() && now_ms() - last_present_ms_ >= 50) refresh();
}

// Key 0 or an empty action turns the hot key off; default_handling() tests both.
void Kit::set_hot_key(int key, std::function<void()> action) {
  hot_key_ = key;
  hot_action_ = std::move(action);
}

void Kit::set_help(HelpLookup lookup, int key) {
  help_ = std::move(lookup);
  help_key_ = key;
}

void Kit::show_help(std::string_view key) {
  if (in_help_) return;
  in_help_ = true;
  std::vector<std::string> lines = help_ ? help_(key) : std::vector<std::string>{kNoHelpText};
  // Frameless, so that help lines of the full 79 characters fit; rules
  // above and below stand in for the frame.
  auto w = create_window({.top = 1, .left = 0, .bottom = 23, .right = 79, .frame_style = 0, .colour_set = 2});
  if (w) {
    const ColourSet& cs = w->colours();
    std::string title = "  HELP " + trimmed(key) + "  ";
    w->print(0, 0, std::string(kScreenCols, '\xCD'), cs.frame);
    // Centres the title: key "O01" gives 12 characters, which start at column (80 - 12) / 2 = 34.
    w->print(0, (kScreenCols - static_cast<int>(title.size())) / 2, title, cs.title);
    w->print(20, 0, std::string(kScreenCols, '\xC4'), cs.frame);
    w->print(22, 0, std::string(kScreenCols, '\xCD'), cs.frame);
    // The page buttons capture this reference, so the list must stay in place as long as they can
    // be pressed.
    ListBox& list =
        w->add_list({.row = 1, .col = 0, .width = kScreenCols, .rows = 19, .items = std::move(lines)});
    w->add_button({.row = 21,
                   .col = 9,
                   .label = " Page DOWN ",
                   .command = 1,
                   .group_start = true,
                   .on_press = [&list](Button&) { list.page_down(); }});
    w->add_button({.row = 21, .col = 34, .label = " Page UP  ", .command = 2, .on_press = [&list](Button&) {
                     list.page_up();
                   }});
    w->add_button({.row = 21, .col = 59, .label = "   EXIT   ", .command = 3, .ends = true});
    w->focus_first();
    int help_key = help_key_;
    KeyHook close_keys = [help_key](Event& e, Window& win) {
      // Esc closes with any modifiers, the help key only without.
      bool closes = e.kind == EventKind::kMouseRight || (e.kind == EventKind::kKey && e.key == kKeyEsc) ||
                    (help_key != 0 && e.is_key(help_key));
      if (!closes) return HookResult::kHandOn;
      win.post(WindowMessage::kEnd);
      return HookResult::kConsumed;
    };
    loop(*w, &close_keys);
  }
  in_help_ = false;
  changed();
}

// The loop gets the address of hook_, not a copy, so a hook replaced while it runs applies from
// the next event.
Ending Kit::run(Window& window) { return loop(window, hook_ ? &hook_ : nullptr); }

Ending Kit::run_with_hook(Window& window, const KeyHook& hook) { return loop(window, &hook); }

Ending Kit::loop(Window& window, const KeyHook* hook) {
  if (!window.focused() && !window.focus_first()) {
    bool scrolls = window.spec().scroll_rows > 0 || window.spec().scroll_cols > 0;
    if (!scrolls) fatal("No valid object to focus on in form");
  }
  window.reset_end();
  bool noted = false;
  while (true) {
    // Messages are delivered before drawing and waiting, so the screen shows their effect and an
    // ended window does not ask for one more key.
    window.dispatch();
    if (window.ended()) break;
    refresh();
    std::optional<Event> ev = backend_->next_event(-1);
    // A stop signal breaks the terminal's wait off without an event. Tested after the next line,
    // it would be missed and the loop would wait again.
    check_stop();
    // The backend has drawn the windows again itself.
    if (!ev || ev->kind == EventKind::kResized) continue;
    if (ev->kind == EventKind::kNoInput) {
      if (!noted) note_no_input(window);
      noted = true;
      // This Esc goes through hook and window like a typed one, so the screen can end in its own
      // way. If it is still open afterwards, kEnd is posted for the dispatch at the top of the
      // loop.
      handle_event(window, Event::key_press(kKeyEsc), hook);
      window.dispatch();
      // Whatever the screen makes of Esc, without input it cannot go on.
      if (!window.ended()) window.post(WindowMessage::kEnd);
      continue;
    }
    handle_event(window, *ev, hook);
  }
  changed();
  return window.ending();
}

void Kit::handle_event(Window& window, Event event) { handle_event(window, event, hook_ ? &hook_ : nullptr); }

void Kit::handle_event(Window& window, Event event, const KeyHook* hook) {
  // Noted before the hook runs, so the window gets the event as it arrived, not as the hook
  // rewrote it.
  window.note_event(event);
  if (hook && *hook && (*hook)(event, window) == HookResult::kConsumed) return;
  default_handling(window, event);
}

void Kit::default_handling(Window& window, const Event& event) {
  if (event.kind == EventKind::kMouseLeft) {
    window.handle_event(event);
    return;
  }
  if (event.kind != EventKind::kKey) return;
  // While help is open its key falls through to the tests below instead of opening help again.
  if (help_key_ != 0 && event.is_key(help_key_) && !in_help_) {
    show_help(window.help_key());
    return;
  }
  if (hot_key_ != 0 && event.is_key(hot_key_) && hot_action_) {
    hot_action_();
    return;
  }
  window.handle_event(event);
}

void Kit::note_no_input(const Window& window) {
  std::fprintf(stderr, "zeb: no terminal to answer the window \"%s\"; it closes as if Esc was pressed\n",
               trimmed(window.title()).c_str());
}

std::optional<Event> Kit::read_event(int timeout_ms) {
  refresh();
  std::optional<Event> ev = backend_->next_event(timeout_ms);
  check_stop();
  if (ev && ev->kind == EventKind::kNoInput) {
    if (no_input_events_ == 0) {
      std::fprintf(stderr, "zeb: no terminal to answer the screen; it closes as if Esc was pressed\n");
    }
    // Calls 1 to 10000 without input give Esc and the next is fatal. The count is never reset.
    if (++no_input_events_ > kNoInputLimit) fatal("NO INPUT AVAILABLE");
    return Event::key_press(kKeyEsc);
  }
  return ev;
}

void Kit::pause(int ms) {
  refresh();
  backend_->pause(ms);
  check_stop();
}

void Kit::check_stop() {
  const int signal = stop_signal();
  if (signal == 0) return;
  if (stop_handler_) {
    // The handler runs once; should it return, the run still ends.
    auto handler = std::exchange(stop_handler_, nullptr);
    // The member is already empty here, so if the handler itself waits or pauses, the nested
    // check_stop() goes straight on to the exit.
    handler(signal);
  }
  // std::exit() does not destroy local objects, so the destructor of a kit held by one would not
  // restore the terminal.
  stop();
  std::exit(stop_exit_code(signal));
}

CellGrid Kit::screen() const {
  CellGrid grid(kScreenRows, kScreenCols, Cell{' ', 0x07});
  for (const Window* w : windows_) w->render(grid);
  return grid;
}

std::optional<std::pair<int, int>> Kit::cursor() const {
  for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
    // The topmost visible window decides alone: if it has no cursor, none shows through from
    // below.
    if ((*it)->visible()) return (*it)->cursor();
  }
  return std::nullopt;
}

void Kit::refresh() {
  if (stopped_) return;
  CursorState cs;
  if (auto c = cursor()) cs = {true, c->first, c->second};
  // Each window draws onto the screen over the ones below; its place on the
  // screen then holds its own cells, which go to the backend's layer for it.
  CellGrid grid(kScreenRows, kScreenCols, Cell{' ', 0x07});
  for (const Window* w : windows_) {
    if (!w->visible()) {
      backend_->draw_window(w, CellGrid{}, false);
      continue;
    }
    w->render(grid);
    WindowPlace p = place_of(*w);
    CellGrid cells(p.rows, p.cols);
    // Copied before the next window renders; after the loop the cells would hold parts of the
    // windows above.
    cells.blit(grid, p.top, p.left, 0, 0, p.rows, p.cols);
    backend_->draw_window(w, cells, true);
  }
  // The terminal backend shows its layers and takes only the cursor from this call; the memory
  // backend keeps the whole grid.
  backend_->present(grid, cs);
  dirty_ = false;
  last_present_ms_ = now_ms();
}

void Kit::set_monochrome(bool on) {
  monochrome_ = on;
  colour_sets_ = default_colour_sets(on);
  backend_->set_monochrome(on);
  changed();
}

const ColourSet& Kit::colour_set(int n) const {
  // Numbers out of range, 0 included, get set 1.
  if (n < 1 || n >= kColourSetCount) n = 1;
  return colour_sets_[n];
}

void Kit::suspend() { backend_->suspend(); }

void Kit::resume() {
  backend_->resume();
  refresh();
}

void Kit::fatal(std::string_view message) {
  // Stops first, so that the message lands on the restored terminal.
  stop();
  std::printf("\nTERMINAL ERROR: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace zeb::ui
