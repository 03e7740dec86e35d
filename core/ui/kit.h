// The text-window kit: the one object a program creates to run its text
// screens. It owns the backend (terminal or memory), the stack of open
// windows, the event loop with the program-wide key hook, the hot key, the
// F4 help and the fatal-error exit.
//
//   auto kit = zeb::ui::Kit::start({});          // terminal when there is one
//   auto w = kit->create_window({.top = 5, .left = 12, .bottom = 13, .right = 67,
//                                .title = "  SAVE DATA FILE  "});
//   if (!w) kit->fatal("OUT OF MEMORY");
//   w->print(1, 6, "NOTE", 31);
//   enum class Answer { kSave = 1, kDoNotSave = 2 };
//   w->add_button({.row = 4, .col = 3, .label = " SAVE ", .command = Answer::kSave,
//                  .help_key = "O01", .ends = true});
//   zeb::ui::Ending how = kit->run(*w);
//   if (how.is(Answer::kSave)) ...   // else how.closed(): Esc, how.key() ...
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/backend.h"
#include "core/ui/cell_grid.h"
#include "core/ui/ending.h"
#include "core/ui/event.h"
#include "core/ui/theme.h"
#include "core/ui/window.h"

namespace zeb::ui {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

// The help text filed under a help key, one line per entry. The kit knows
// nothing of the help files themselves; programs pass a lookup over them.
using HelpLookup = std::function<std::vector<std::string>(std::string_view key)>;
inline constexpr const char* kNoHelpText = "NO HELP FOUND";

enum class HookResult { kHandOn, kConsumed };
// The program-wide key hook: sees each event first, with the window whose
// loop runs (its focused control is the target). It may rewrite the key and
// hand it on, post messages to the window, or consume the event.
using KeyHook = std::function<HookResult(Event& event, Window& window)>;

// Set (to anything but "0"), the terminal keeps the mouse to itself.
inline constexpr const char* kNoMouseVariable = "ZEB_NO_MOUSE";

struct KitOptions {
  bool mouse = true;          // report mouse buttons (terminal backend)
  bool force_memory = false;  // never use the terminal
};

class Kit {
 public:
  explicit Kit(std::unique_ptr<Backend> backend);
  ~Kit();
  Kit(const Kit&) = delete;
  Kit& operator=(const Kit&) = delete;

  // The terminal backend when standard input and output are a terminal and
  // TERM names a usable one (and the options allow it), else memory.
  static std::unique_ptr<Kit> start(const KitOptions& options);
  // Restores the terminal; the kit draws nothing afterwards.
  void stop();

  Backend& backend() { return *backend_; }
  // The memory backend, when that is the one in use.
  MemoryBackend* memory();
  bool is_terminal() const { return backend_->is_terminal(); }

  // A window on the screen, or none when its geometry does not fit the
  // 80 x 25 screen (or leaves no cell inside its frame), or its scroll area
  // exceeds 10000 rows or 1000 columns. Destroying it takes it off the screen.
  std::unique_ptr<Window> create_window(const WindowSpec& spec);

  void set_key_hook(KeyHook hook) { hook_ = std::move(hook); }
  // A key that calls `action` on every screen (after the key hook handed it on).
  void set_hot_key(int key, std::function<void()> action);
  // Called with the signal when a stop signal (core/base/stop_signal.h) was
  // caught, between events and after pauses; it is meant to end the run.
  // Without one the kit restores the terminal and exits 128 + signal.
  void set_stop_handler(std::function<void(int signal)> handler) { stop_handler_ = std::move(handler); }
  // The help texts F4 shows, looked up by help key (empty: no help files,
  // every key shows "NO HELP FOUND"); `key` becomes the help key.
  void set_help(HelpLookup lookup, int key = kKeyF4);
  // Shows the help text filed under `key` in the help window.
  void show_help(std::string_view key);

  // Runs the event loop of `window` until an end event is posted to it and
  // returns how it ended. The window gets the focus on its first control
  // when nothing has it; a window without a focusable control and without
  // a scroll area is fatal. Without input (no terminal) the loop ends as if
  // Esc was pressed, with a note on standard error.
  Ending run(Window& window);
  // Runs with another hook in place of the program-wide one (the help
  // window runs with its own).
  Ending run_with_hook(Window& window, const KeyHook& hook);
  // Handles one event as the loop would: hook, then default handling.
  void handle_event(Window& window, Event event);

  // One event for screens that wait outside an event loop (the graph
  // display); `timeout_ms` < 0 waits. Without input it gives Esc.
  std::optional<Event> read_event(int timeout_ms);
  // Shows the screen and waits (memory: no waiting).
  void pause(int ms);
  // Draws the screen now.
  void refresh();
  // The screen as the windows make it up now.
  CellGrid screen() const;

  // Colour sets 1..4 and monochrome attributes.
  void set_monochrome(bool on);
  bool monochrome() const { return monochrome_; }
  const ColourSet& colour_set(int n) const;
  void load_palette(const std::array<int, 16>& registers) { backend_->load_palette(registers); }

  // Whether read_event() gives kResized events (see Backend).
  void report_resizes(bool on) { backend_->report_resizes(on); }
  // Graphics take the terminal for a while.
  void suspend();
  void resume();

  // Ends the program: restores the terminal, prints "\nTERMINAL ERROR: %s\n"
  // and exits with code 1.
  [[noreturn]] void fatal(std::string_view message);

  // Bookkeeping of the windows (called by Window).
  void attach(Window* window);
  void detach(Window* window);
  void changed();

 private:
  Ending loop(Window& window, const KeyHook* hook);
  void handle_event(Window& window, Event event, const KeyHook* hook);
  void default_handling(Window& window, const Event& event);
  void note_no_input(const Window& window);
  std::optional<std::pair<int, int>> cursor() const;

  std::unique_ptr<Backend> backend_;
  std::vector<Window*> windows_;  // bottom to top
  KeyHook hook_;
  int hot_key_ = 0;
  std::function<void()> hot_action_;
  std::function<void(int)> stop_handler_;
  // Ends the run when a stop signal was caught.
  void check_stop();
  HelpLookup help_;
  int help_key_ = 0;
  bool in_help_ = false;
  std::array<ColourSet, kColourSetCount> colour_sets_;
  bool monochrome_ = false;
  bool stopped_ = false;
  bool dirty_ = true;
  long last_present_ms_ = 0;
  long no_input_events_ = 0;
};

}  // namespace zeb::ui
