// A small screen that exercises every control of the text-window kit on the
// terminal: a list, entry fields, a slider, push buttons, F4 help and the
// program-wide key hook. It prints what the controls held when it ends.
//   kit_demo [--no-mouse] [--mono] [--result FILE] [HELP.MSG HELP.NDX]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/files/help_files.h"
#include "core/screens/key_hook.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

using namespace zeb;
using namespace zeb::ui;

namespace {

// Runs one form window and reports how it ended. main reads the options, opens help if two file
// names were given, then starts the kit and fills a window with controls bound to local variables.
// The list and button callbacks set the shared ScreenState, and run_screen drives the form until
// it ends. The outcome is copied into variables outside the kit's block, so the report is
// formatted once kit and window are out of scope.
enum class DemoCommand { kOk = 1, kCancel = 2, kPicked = 9 };

}  // namespace

int main(int argc, char** argv) {
  KitOptions options;
  bool mono = false;
  std::vector<std::string> files;
  std::string result_file;
  for (int i = 1; i < argc; ++i) {
    // A word that matches none of the options is kept as a help file name, in the order given.
    if (std::strcmp(argv[i], "--no-mouse") == 0) options.mouse = false;
    else if (std::strcmp(argv[i], "--result") == 0 && i + 1 < argc) result_file = argv[++i];
    else if (std::strcmp(argv[i], "--mono") == 0) mono = true;
    else files.push_back(argv[i]);
  }
  // Help files that cannot be opened are told before the screen starts.
  HelpFiles help;
  // Only exactly two names turn help on, messages first and index second; with another count the
  // demo runs without help.
  if (files.size() == 2) {
    if (Status opened = help.open(files[0], files[1]); !opened) {
      std::fprintf(stderr, "kit_demo: %s\n", opened.to_string().c_str());
      return 1;
    }
  }
  // Blank-padded to the 19 places of its entry picture, as the price below fills the 8 of
  // "99999.99". The bound variables are declared outside the kit's block because the report reads
  // them after it.
  std::string name = "ACME WIDGETS       ";
  std::string price = "00012.05";
  int item = 2;
  int value = 50;
  int command = 0;
  int step = 0;
  ScreenNumber shown = ScreenNumber::kStartup;
  ScreenState state;
  {
    auto kit = Kit::start(options);
    // Comes before any drawing, because the calls below take their attributes from state at the
    // moment they run.
    if (mono) {
      kit->set_monochrome(true);
      state.set_monochrome();
    }
    if (files.size() == 2) {
      kit->set_help(zeb::help_lookup(std::move(help)));
    } else {
      kit->set_help(nullptr);
    }
    auto w = kit->create_window(
        {.top = 1, .left = 0, .bottom = 23, .right = 78, .title = "  KIT DEMONSTRATION  "});
    // Everything below dereferences w, so this line relies on fatal not returning.
    if (!w) kit->fatal("OUT OF MEMORY");
    w->draw_box(0, 1, 3, 40, 2, state.attributes.header);
    w->print(1, 2, " SYMBOL : 0001 ", state.attributes.header);
    // The blank after \xB6 is needed: a hex escape takes in every hex digit that follows, so the f
    // of "frames" would join it.
    w->print(2, 2, " \xC7\xB6 frames \xB2\xB2\xB2 shades ", state.attributes.header);
    std::vector<std::string> items = {" FIRST ITEM      ", " SECOND ITEM     ", " THIRD ITEM      ",
                                      " FOURTH ITEM     ", " FIFTH ITEM      ", " SIXTH ITEM      "};
    // Six items in four rows, so two are always out of view. The corner codes 199 and 182 are the
    // bytes \xC7 and \xB6 printed above.
    w->add_list({.row = 5,
                 .col = 2,
                 .width = 17,
                 .rows = 4,
                 .items = items,
                 .bound = &item,
                 .help_key = "H00",
                 .framed = true,
                 .top_left = 199,
                 .top_right = 182,
                 .command = DemoCommand::kPicked,
                 .ends = true,
                 .on_pick = [&](ListBox&) { state.screen_number = ScreenNumber::kMain; }});
    w->print(5, 24, "COMPANY NAME   :  ", state.attributes.label);
    w->add_entry({.row = 5,
                  .col = 42,
                  .text = name,
                  .picture = "XXXXXXXXXXXXXXXXXXX",
                  .help_key = "H10",
                  .group_start = true,
                  .bound = &name});
    w->print(6, 24, "TARGET PRICE 1 :  ", state.attributes.label);
    w->add_entry(
        {.row = 6, .col = 42, .text = price, .picture = "99999.99", .help_key = "H11", .bound = &price});
    w->print(8, 24, "VALUE          :  ", state.attributes.label);
    w->add_slider({.row = 8,
                   .col = 42,
                   .width = 21,
                   .min = 0,
                   .max = 100,
                   .page = 10,
                   .bound = &value,
                   .help_key = "H20",
                   .on_move = [&](Slider& s) {
                     // The fixed width of three wipes old digits: going from 100 to 99 prints "
                     // 99" over "100".
                     char line[32];
                     std::snprintf(line, sizeof line, "%3d", s.value());
                     s.window().print(8, 65, line, state.attributes.label);
                   }});
    // Shared by both buttons, which therefore differ in their command and not in the screen number
    // they leave.
    auto press = [&](Button&) { state.screen_number = ScreenNumber::kMain; };
    w->add_button({.row = 14,
                   .col = 2,
                   .label = "      OK       ",
                   .command = DemoCommand::kOk,
                   .help_key = "H01",
                   .group_start = true,
                   .ends = true,
                   .on_press = press});
    w->add_button({.row = 14,
                   .col = 24,
                   .label = "    CANCEL     ",
                   .command = DemoCommand::kCancel,
                   .help_key = "H02",
                   .ends = true,
                   .on_press = press});
    w->print(18, 2, "Tab/Shift-Tab groups, arrows, F4 help, Esc or right button closes.",
             state.attributes.title);
    // Set before the run, since the number is read back afterwards even if no callback has set it.
    state.screen_number = ScreenNumber::kMain;
    const Ending ending = run_screen(*kit, *w, state, ScreenKind::kForm);
    command = ending.command().value();
    step = ending.step();
    // A window the key hook closed leaves screen number 0 (start-up).
    shown = ending.closed() ? ScreenNumber::kStartup : state.screen_number;
  }
  char line[256];
  // The brackets make trailing blanks of the two text fields visible.
  std::snprintf(line, sizeof line, "screen=%d step=%d command=%d item=%d name=[%s] price=[%s] value=%d\n",
                colour_map_of(shown), step, command, item, name.c_str(), price.c_str(), value);
  // The file is written first; if that fails, the run returns 1 and standard output gets no result
  // line.
  if (!result_file.empty()) {
    if (zeb::Status s = zeb::write_file_atomic(result_file, line); !s) {
      std::fprintf(stderr, "kit_demo: %s\n", s.to_string().c_str());
      return 1;
    }
  }
  std::fputs(line, stdout);
  return 0;
}
