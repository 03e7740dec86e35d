// Small in-memory set-ups for tests of analysis functions and table
// evaluation: a few stocks with given prices, one table, a result table.
#pragma once

#include <initializer_list>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "analyzer/engine/function_table.h"
#include "core/files/run_state.h"
#include "core/market/memory_stock_records.h"
#include "core/market/stock_record.h"

namespace zeb::testing {

inline constexpr int32_t ND = kNoData;

// A record whose day index k (oldest first) holds prices[k] cents and
// volumes[k]; days beyond the lists have no price.
inline StockRecord stock_with_days(const std::vector<int32_t>& prices, const std::vector<int32_t>& volumes,
                                   int current_day, const char* symbol = "TEST") {
  StockRecord r;
  r.set_symbol(symbol);
  for (int k = 0; k < kTradingDays; ++k) {
    int32_t p = k < static_cast<int>(prices.size()) ? prices[k] : 0;
    int32_t v = k < static_cast<int>(volumes.size()) ? volumes[k] : 0;
    r.set_day(slot_of_day(k, current_day), p, v);
  }
  return r;
}

// One table of the given columns over a universe of records.
struct EngineFixture {
  AnalysisTables tables;
  ResultTable result;
  MemoryStockRecords stocks;
  CalendarState calendar;
  RunSettings settings;
  EngineState kept;

  explicit EngineFixture(std::vector<StockRecord> records = {StockRecord(), StockRecord()},
                         int max_columns = 10)
      : tables(10, max_columns), result(tables.max_columns), stocks(std::move(records)) {
    calendar.current_day = 259;
  }

  Column& column(int c) { return tables.column(0, c); }
  Column& set(int c, std::initializer_list<int> words) {
    Column& col = column(c);
    col = Column{};
    int i = 0;
    for (int w : words) col.words[i++] = static_cast<int16_t>(w);
    return col;
  }
  // Rows 0..259 of a slot set directly (inputs of column functions).
  void fill_slot(int s, const std::vector<int32_t>& rows, int32_t rest = ND) {
    auto slot = result.slot(s);
    for (int k = 0; k < kTradingDays; ++k) slot[k] = k < static_cast<int>(rows.size()) ? rows[k] : rest;
    ColumnStats st = column_stats(slot.first(kTradingDays));
    slot[kRowAverage] = st.average;
    slot[kRowMinimum] = st.minimum;
    slot[kRowMaximum] = st.maximum;
  }
  EvalContext context(int stock = 1) {
    EvalContext ctx{tables, result, stocks, calendar, settings, kept, 0, stock, 0, false, {}};
    ctx.days = day_series(stocks.fetch(stock), calendar.current_day);
    return ctx;
  }
  // The context evaluation gives column c's evaluator (its function's variant).
  EvalContext context_for(int c, int stock = 1) {
    EvalContext ctx = context(stock);
    ctx.variant = function_info(column(c).code()).variant;
    return ctx;
  }
  bool evaluate(int stock = 1, int page_start = 0) {
    return evaluate_table(tables, EvalRequest{0, stock, page_start}, result, stocks, calendar, settings,
                          kept);
  }
  int32_t at(int s, int row) const { return result.value(s, row); }
  std::vector<int32_t> rows(int s, int from, int to) const {
    std::vector<int32_t> v;
    for (int k = from; k <= to; ++k) v.push_back(result.value(s, k));
    return v;
  }
};

}  // namespace zeb::testing
