// An analyzer session for tests of its text screens: a memory kit (keys
// pushed in advance, the screen read back), a stock cache over fake stock
// files, the 1992 calendar and a log kept in memory.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/session.h"
#include "core/ui/kit.h"
#include "tests/support/calendars.h"
#include "tests/support/fake_stock_files.h"

namespace zeb::testing {

class ScreenSession {
 public:
  // `stocks` stocks "S1" .. "Sn" made by `make_record(n)` (default: see
  // priced_record), a conventional cache of `cache_size`, the current
  // trading day `current_day`.
  explicit ScreenSession(int stocks, int cache_size = 52, int current_day = 100,
                         StockRecord (*make_record)(int) = nullptr) {
    auto backend = std::make_unique<ui::MemoryBackend>();
    mem = backend.get();
    kit = std::make_unique<ui::Kit>(std::move(backend));
    s.core.calendar = testing_support::calendar_1992(current_day);
    s.core.log.open_in_memory();
    files = std::make_shared<FakeStockFiles>();
    for (int n = 1; n <= stocks; ++n) files->add("S" + std::to_string(n), make_record ? make_record(n) : priced_record(n));
    s.cache = make_loaded_cache(s.core, files, cache_size, false);
    s.current_stock = 1;
  }

  // Stock n: every slot d priced (10 + n) dollars and d % 100 cents, with
  // volume 1000 + d; named "COMPANY n".
  static StockRecord priced_record(int n) {
    StockRecord r;
    for (int d = 0; d < kTradingDays; ++d) r.set_day(d, (10 + n) * 100 + d % 100, 1000 + d);
    r.set_name("COMPANY " + std::to_string(n));
    return r;
  }

  void keys(std::initializer_list<int> codes) {
    for (int k : codes) mem->push_key(k);
  }
  void key(int code, int times = 1) {
    for (int i = 0; i < times; ++i) mem->push_key(code);
  }
  void text(std::string_view typed) { mem->push_text(typed); }

  // Keeps the screen as it shows before each event is delivered:
  // screens[i] is what the user saw when event i (0-based) was read.
  void record_screens() {
    mem->set_before_event([this](const ui::MemoryBackend& m) { screens.push_back(m.screen()); });
  }
  // Text of screen `i` at a screen row and column.
  std::string seen(size_t i, int row, int col, int width) const { return screens.at(i).text_at(row, col, width); }
  // Whether screen `i` shows `text` anywhere.
  bool shows(size_t i, std::string_view text) const {
    const ui::CellGrid& g = screens.at(i);
    for (int r = 0; r < g.rows(); ++r)
      if (g.row_text(r).find(text) != std::string::npos) return true;
    return false;
  }
  // A left click at a screen position (buttons, list lines, options).
  void click(int row, int col) { mem->push_mouse(ui::EventKind::kMouseLeft, row, col); }

  // The fake file of stock n as last saved (or as it was at the start).
  const StockRecord& file(int n) const { return files->files.at("S" + std::to_string(n)); }

  ui::MemoryBackend* mem = nullptr;
  std::unique_ptr<ui::Kit> kit;
  Session s;
  std::shared_ptr<FakeStockFiles> files;
  std::vector<ui::CellGrid> screens;
};

}  // namespace zeb::testing
