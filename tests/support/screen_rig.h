// An analyzer session on the memory backend for tests of the analyzer's
// screens: a few stocks in a fake installation, small tables, the log in
// memory, and every screen the kit showed before each key of the script.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyzer/session.h"
#include "core/ui/kit.h"
#include "tests/support/fake_stock_files.h"

namespace zeb::testing {

struct ScreenRig {
  ui::MemoryBackend* mem = nullptr;
  std::unique_ptr<ui::Kit> kit;
  std::shared_ptr<FakeStockFiles> files = std::make_shared<FakeStockFiles>();
  Session s;
  std::vector<ui::CellGrid> shots;  // the screen before each event of the script

  explicit ScreenRig(int stocks = 3, int tables = 10, int columns = 10) {
    auto backend = std::make_unique<ui::MemoryBackend>();
    mem = backend.get();
    kit = std::make_unique<ui::Kit>(std::move(backend));
    mem->set_before_event([this](const ui::MemoryBackend& m) { shots.push_back(m.screen()); });
    files->add_numbered(stocks);
    s.core.calendar.current_day = 259;
    s.cache = make_loaded_cache(s.core, files, 52, false);
    s.current_stock = 1;
    s.cache.index_record().set_symbol("INDEX");
    s.tables = AnalysisTables(tables, columns);
    s.results = ResultTable(s.tables.max_columns);
    s.core.log.open_in_memory();
    s.screen.screen_number = ScreenNumber::kMain;
  }

  void keys(std::initializer_list<int> codes) {
    for (int k : codes) mem->push_key(k);
  }
  void text(std::string_view t) { mem->push_text(t); }

  // Text of the shot before event `n` (the last shot for -1).
  static std::string at(const ui::CellGrid& g, int row, int col, int width) {
    return g.text_at(row, col, width);
  }
  const ui::CellGrid& shot(int n) const { return n < 0 ? shots.back() : shots.at(n); }
};

}  // namespace zeb::testing
