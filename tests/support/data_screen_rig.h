// The screen rig for the data screens: stocks whose every day has a price
// and a volume, the 1992 calendar with the current trading day at slot
// 100, clicks, and searches of the screens shown.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/support/calendars.h"
#include "tests/support/screen_rig.h"

namespace zeb::testing {

struct DataScreenRig : ScreenRig {
  // Stocks "S1" .. "Sn" (priced_record), a cache of `cache_size` in
  // conventional or expanded memory.
  explicit DataScreenRig(int stocks = 3, int cache_size = 52, bool expanded = false) : ScreenRig(0) {
    for (int n = 1; n <= stocks; ++n) files->add("S" + std::to_string(n), priced_record(n));
    s.core.calendar = testing_support::calendar_1992(kCurrentDay);
    s.cache = make_loaded_cache(s.core, files, cache_size, expanded);
    s.current_stock = 1;
  }
  static constexpr int kCurrentDay = 100;

  // Stock n: every slot d priced (10 + n) dollars and d % 100 cents, with
  // volume 1000 + d; named "COMPANY n".
  static StockRecord priced_record(int n) {
    StockRecord r;
    for (int d = 0; d < kTradingDays; ++d) r.set_day(d, (10 + n) * 100 + d % 100, 1000 + d);
    r.set_name("COMPANY " + std::to_string(n));
    return r;
  }

  // Screen positions on the historical and daily data screens (the
  // window's inside starts at row 2, column 6): the buttons by command, the
  // first visible list line, and the option lists' first item.
  static constexpr int kButtonRow[5] = {0, 9, 13, 17, 21};
  static constexpr int kButtonCol = 9;
  static constexpr int kListRow = 6, kListCol = 29;
  static constexpr int kOptionCol = 11;

  // Clicks button `command` (1 to 4).
  void press(int command) { click(kButtonRow[command], kButtonCol); }
  // Clicks OTHER (4), then option `k` of the list whose window's top row
  // is `list_top`.
  void option(int list_top, int k) {
    press(4);
    click(list_top + 1 + k, kOptionCol);
  }
  // Clicks visible list line `line` (0 = the top one).
  void select_line(int line) { click(kListRow + line, kListCol); }

  void key(int code, int times = 1) {
    for (int i = 0; i < times; ++i) mem->push_key(code);
  }
  // A left click at a screen position (buttons, list lines, options).
  void click(int row, int col) { mem->push_mouse(ui::EventKind::kMouseLeft, row, col); }

  // Text of the screen shown before event `i`, at a screen row and column.
  std::string seen(int i, int row, int col, int width) const { return shot(i).text_at(row, col, width); }
  // Whether that screen shows `text` anywhere.
  bool shows(int i, std::string_view text) const {
    const ui::CellGrid& g = shot(i);
    for (int r = 0; r < g.rows(); ++r)
      if (g.row_text(r).find(text) != std::string::npos) return true;
    return false;
  }
  int shown() const { return static_cast<int>(shots.size()); }

  // A text expected at a screen row and column.
  struct Placed {
    int row, col;
    const char* text;
  };
  // Checks that the screen shown before event `i` holds each text in place.
  void expect_texts(int i, std::initializer_list<Placed> texts) const {
    for (const Placed& p : texts) {
      const std::string want = p.text;
      EXPECT_EQ(seen(i, p.row, p.col, static_cast<int>(want.size())), want) << "at " << p.row << "," << p.col;
    }
  }

  // The fake file of stock n as last saved (or as it was at the start).
  const StockRecord& file(int n) const { return files->files.at("S" + std::to_string(n)); }
};

}  // namespace zeb::testing
