// Overlapping windows of the text-window kit opening, closing and hiding on
// the terminal, driven by keys, to see that what lies below shows again.
//   window_stack_demo [--screen FILE]
// Over a full-screen base window: 1..4 open window 1..4 (each at a place and
// in a colour set of its own, on top), c closes the top one, m the one below
// it, h hides or shows the top one, F4 shows the help window, q ends. FILE
// gets the screen as the kit composed it last, in UTF-8, one line a row.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/files/help_files.h"
#include "core/ui/cp437.h"
#include "core/ui/kit.h"

using namespace zeb;
using namespace zeb::ui;

namespace {

struct Opened {
  int number = 0;
  std::unique_ptr<Window> window;
};

std::unique_ptr<Window> open_numbered(Kit& kit, int n) {
  int top = 2 + 3 * (n - 1);
  int left = 4 + 12 * (n - 1);
  char title[16];
  std::snprintf(title, sizeof title, "  TOP %d  ", n);
  auto w = kit.create_window({.top = top,
                              .left = left,
                              .bottom = top + 9,
                              .right = left + 31,
                              .title = title,
                              .frame_style = 1 + (n - 1) % 2,
                              .colour_set = 1 + n % 4});
  if (!w) return w;
  std::string fill(static_cast<size_t>(w->inner_cols()), static_cast<char>('A' + n - 1));
  for (int r = 0; r < w->inner_rows(); ++r) w->print(r, 0, fill);
  w->print(n % w->inner_rows(), 2, " WINDOW \xB2\xB1\xB0 ", static_cast<uint8_t>(0x4E + n));
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  std::string screen_file;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screen") == 0 && i + 1 < argc) screen_file = argv[++i];
  }
  std::vector<std::string> rows;
  {
    auto kit = Kit::start({});
    kit->set_help(nullptr);
    auto base = kit->create_window({.title = "  BASE  ", .help_key = "S00"});
    if (!base) kit->fatal("OUT OF MEMORY");
    for (int r = 0; r < base->inner_rows() - 2; ++r) {
      char line[96];
      std::snprintf(line, sizeof line, "%02d base \xC4\xC4 %.*s", r, 60,
                    "0123456789abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
      base->print(r, r % 7, line, static_cast<uint8_t>(0x10 + r % 16));
    }
    base->add_button(
        {.row = base->inner_rows() - 1, .col = 2, .label = " QUIT ", .command = 1, .ends = true});
    std::vector<Opened> opened;  // bottom to top
    kit->set_key_hook([&](Event& e, Window& w) {
      if (e.kind != EventKind::kKey || e.modifiers != 0) return HookResult::kHandOn;
      if (e.key >= '1' && e.key <= '4') {
        int n = e.key - '0';
        for (const Opened& o : opened) {
          if (o.number == n) return HookResult::kConsumed;
        }
        if (auto win = open_numbered(*kit, n)) opened.push_back({n, std::move(win)});
      } else if (e.key == 'c' && !opened.empty()) {
        opened.pop_back();
      } else if (e.key == 'm' && opened.size() >= 2) {
        opened.erase(opened.end() - 2);
      } else if (e.key == 'h' && !opened.empty()) {
        Window& top = *opened.back().window;
        top.visible() ? top.hide() : top.show();
      } else if (e.key == 'q') {
        w.post(WindowMessage::kEnd);
      } else {
        return HookResult::kHandOn;
      }
      return HookResult::kConsumed;
    });
    base->focus_first();
    kit->run(*base);
    // The last picture goes out whole: no more keys are waiting to cut it short.
    kit->refresh();
    CellGrid screen = kit->screen();
    for (int r = 0; r < screen.rows(); ++r) rows.push_back(cp437_to_utf8(screen.row_text(r)));
  }
  if (!screen_file.empty()) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    if (Status s = write_file_atomic(screen_file, text); !s) {
      std::fprintf(stderr, "window_stack_demo: %s\n", s.to_string().c_str());
      return 1;
    }
  }
  return 0;
}
