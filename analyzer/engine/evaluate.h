// Table evaluation: turns the current analysis table into numbers in the
// result table, column by column, through the function table. Evaluators of
// the analysis functions receive an EvalContext and fill their column's slot.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "core/files/run_state.h"
#include "core/market/stock_record.h"
#include "core/market/stock_records.h"

namespace zeb {

// The value of every row, statistic or intermediate result without data.
inline constexpr int32_t kNoData = 999999999;
inline constexpr int kSlotRows = 263;
inline constexpr int kRowAverage = 260, kRowMinimum = 261, kRowMaximum = 262;

// 32-bit arithmetic that wraps as the stored results always have, without
// the undefined behaviour of signed overflow in C++.
inline int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrap_sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Truncating division; the caller has ruled out b == 0.
inline int32_t wrap_div(int32_t a, int32_t b) {
  if (b == -1) return wrap_sub(0, a);
  return a / b;
}
inline int32_t wrap_abs(int32_t a) { return a < 0 ? wrap_sub(0, a) : a; }

// Real prices and volumes carry some intermediates past 32 bits: products
// with volumes, prices scaled by 100 or 10000, sums over many days or many
// stocks. Those are computed in 64 bits, and only the result is brought into
// the value range: a result beyond it becomes the largest value of its sign,
// which the table display shows as stars, never a wrapped sign.
inline constexpr int32_t kLargestValue = 2147483647;
inline constexpr int32_t to_value(int64_t v) {
  return v > kLargestValue ? kLargestValue : v < -kLargestValue ? -kLargestValue : static_cast<int32_t>(v);
}

// Two arrays of (max columns + 3) slots of 263 values: the values (per-day
// rows, and what functions read from other columns) and the stock-row values
// of comparison tables. Slots max_columns .. max_columns + 2 are work space.
struct ResultTable {
  int slots = 0;
  std::vector<int32_t> values;
  std::vector<int32_t> stock_rows;
  // The column slots the last evaluation filled, 0 .. evaluated - 1 (an
  // empty or NULL column that ended it included): the slots after it hold
  // the no-data value, the same for every stock, and no earlier values.
  int evaluated = 0;

  explicit ResultTable(int max_columns = 10)
      : slots(max_columns + 3),
        values(static_cast<size_t>(slots) * kSlotRows, 0),
        stock_rows(static_cast<size_t>(slots) * kSlotRows, 0),
        evaluated(max_columns) {}

  std::span<int32_t, kSlotRows> slot(int s) {
    return std::span<int32_t, kSlotRows>(values.data() + static_cast<size_t>(s) * kSlotRows, kSlotRows);
  }
  std::span<const int32_t, kSlotRows> slot(int s) const {
    return std::span<const int32_t, kSlotRows>(values.data() + static_cast<size_t>(s) * kSlotRows, kSlotRows);
  }
  std::span<int32_t, kSlotRows> stock_slot(int s) {
    return std::span<int32_t, kSlotRows>(stock_rows.data() + static_cast<size_t>(s) * kSlotRows, kSlotRows);
  }
  std::span<const int32_t, kSlotRows> stock_slot(int s) const {
    return std::span<const int32_t, kSlotRows>(stock_rows.data() + static_cast<size_t>(s) * kSlotRows,
                                               kSlotRows);
  }
  // Reads outside the table give the no-data value instead of stray memory.
  int32_t value(int s, int row) const {
    if (s < 0 || s >= slots || row < 0 || row >= kSlotRows) return kNoData;
    return values[static_cast<size_t>(s) * kSlotRows + row];
  }
};

// One stock's year by day index k (0 oldest .. 259 the current trading day),
// record slot (current day + 1 + k) mod 260.
struct DaySeries {
  std::array<int32_t, kTradingDays> price{};    // cents; 0 = no price that day
  std::array<int32_t, kTradingDays> volume{};   // volume field / 100
  std::array<int32_t, kTradingDays> field{};    // the whole 32-bit volume field
  std::array<int16_t, kTradingDays> dollars{};  // whole-dollar part
};
DaySeries day_series(const StockRecord& record, int current_day);
// Record slot of day index k.
inline int slot_of_day(int k, int current_day) {
  return ((current_day % kTradingDays + kTradingDays) + 1 + k) % kTradingDays;
}
// Two-digit year a record slot belongs to: slots after the current trading
// day hold the previous year.
inline int year_of_slot(int slot, const CalendarState& cal) {
  return slot > cal.current_day ? (cal.year + 99) % 100 : cal.year;
}

// Kept from one evaluation to the next.
struct RelativeStrengthWeeks {
  bool built = false;
  int stocks = 0;                              // u when built
  std::vector<std::array<int16_t, 52>> weeks;  // index = stock number (0 unused)
};
struct DirectionalWork {
  bool valid = false;  // reset at the start of every evaluation
  int n = 0, p = 0;    // periods (words 3 and 6) the work slots were built for
  // True range, plus and minus movement: a copy of the work slots that no
  // other column's use of the work slots can spoil.
  std::array<std::array<int32_t, kTradingDays>, 3> series{};
};
// Day counts of the breadth functions (advances, declines, advancing and
// declining volume), shared by every breadth column of one evaluation so
// that the stock list is walked once.
struct BreadthWork {
  bool valid = false;                                         // reset at the start of every evaluation
  std::array<std::array<int64_t, kTradingDays>, 4> counts{};  // volumes of many stocks: wide
};
// Rows of every comparison column of the table for the page evaluated,
// computed in one walk over the page's stocks by the first comparison
// column, so that the stock cache loads each window of the page once.
struct ComparisonWork {
  bool valid = false;                                   // reset at the start of every evaluation
  std::vector<std::array<int32_t, kTradingDays>> rows;  // by column slot
};
struct EngineState {
  RelativeStrengthWeeks rs_weeks;
  DirectionalWork directional;
  BreadthWork breadth;
  ComparisonWork comparison;
};

// What every evaluator receives. `days` holds the year of the stock the
// column uses (the stock selector's stock or the stock being evaluated),
// loaded by the evaluation before the evaluator runs.
struct EvalContext {
  const AnalysisTables& tables;
  ResultTable& result;
  StockRecords& stocks;
  const CalendarState& calendar;
  const RunSettings& settings;
  EngineState& kept;
  int table = 0;       // the table evaluated
  int stock = 0;       // the stock being evaluated
  int page_start = 0;  // comparison tables: stock-list positions before the page
  bool stock_dependent = false;
  int variant = 0;  // the function table entry's variant of the column evaluated
  DaySeries days;

  int max_columns() const { return tables.max_columns; }
  const Column& column(int c) const { return tables.column(table, c); }
  // Slot of a column or work slot (max_columns + 0..2).
  std::span<int32_t, kSlotRows> slot(int s) { return result.slot(s); }
  int32_t value(int s, int row) const { return result.value(s, row); }
  // The breadth and comparison universe: min(count, scan stock count, 259
  // where a function says so) is the function's business.
  int stock_count() const { return stocks.count(); }
  // Merges the earnings file into the records before earnings are read.
  // Its status is not the evaluation's business: a missing or unreadable
  // earnings file leaves the stocks without earnings, which the earnings
  // columns show as they show any stock without them (the reader logs the
  // failure in interactive runs), and a stock that could not be fetched
  // again is fetched by the next fetch, which gives a record without data.
  void load_earnings() { stocks.load_earnings(); }
};

// Signature of every analysis function: fill rows 0..259 of `slot` (and,
// for comparison functions, the page's rows of both arrays).
using Evaluator = void (*)(EvalContext& ctx, const Column& column, int slot);

// Options of one evaluation.
struct EvalRequest {
  int table = 0;       // 0-based
  int stock = 0;       // stock being evaluated (the current stock)
  int page_start = 0;  // comparison tables
};

// Evaluates a table into `result` (sized for tables.max_columns) and
// returns the stock-dependent flag. The stock evaluated is fetched only when
// a column reads its year; a comparison page never fetches it, and leaves the
// last stock of the page current. After any other column the stock evaluated
// is current again.
bool evaluate_table(const AnalysisTables& tables, const EvalRequest& request, ResultTable& result,
                    StockRecords& stocks, const CalendarState& calendar, const RunSettings& settings,
                    EngineState& kept);

// Rows of a comparison page: stock numbers page_start + 1 .. page_start + n,
// the number one past the last stock standing for the index average.
int comparison_page_rows(int stock_count, int page_start, int stocks_per_page);

// Average, minimum and maximum of rows 0..n-1 of `rows`, skipping no-data.
struct ColumnStats {
  int32_t average = kNoData, minimum = kNoData, maximum = kNoData;
};
ColumnStats column_stats(std::span<const int32_t> rows);

}  // namespace zeb
