// Evaluates every table of an arbitrary table file over a few small stocks:
// whatever the column words hold, evaluation must stay inside the result
// table and the records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/engine/evaluate.h"
#include "analyzer/engine/table_file.h"
#include "core/base/dos_text.h"
#include "core/market/memory_stock_records.h"
#include "fuzz/fuzz_stocks.h"

namespace {

// Built once: the runs differ only in the table file, so each run starts
// from copies of the same records and a cleared result table.
const std::vector<zeb::StockRecord>& the_stocks() {
  using zeb::fuzzing::fuzz_stock;
  static const std::vector<zeb::StockRecord> stocks = {fuzz_stock(0), fuzz_stock(1), fuzz_stock(2),
                                                       fuzz_stock(3)};
  return stocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The widest table layout, so the columns past the default twelve are
  // evaluated too; the input's length picks the last day with data.
  static zeb::AnalysisTables tables(10, 28);
  zeb::parse_table_file(zeb::dos_text_from_bytes(bytes), tables);  // clears first
  zeb::MemoryStockRecords stocks(the_stocks());
  static zeb::ResultTable result(tables.max_columns);
  std::fill(result.values.begin(), result.values.end(), 0);
  std::fill(result.stock_rows.begin(), result.stock_rows.end(), 0);
  zeb::CalendarState calendar;
  calendar.current_day = static_cast<int>(size % zeb::kTradingDays);
  zeb::RunSettings settings;
  settings.stocks_per_page = 2;
  settings.scan_stock_count = 3;
  zeb::EngineState kept;
  for (int t = 0; t < tables.max_tables; ++t) {
    if (tables.column(t, 0).code() == 0) continue;
    const int last_page = tables.is_comparison(t) ? 4 : 0;
    for (int page = 0; page <= last_page; page += 2)
      zeb::evaluate_table(tables, zeb::EvalRequest{t, 1 + t % 3, page}, result, stocks, calendar, settings,
                          kept);
  }
  return 0;
}
