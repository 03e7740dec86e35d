#include "analyzer/engine/evaluate.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "analyzer/engine/function_table.h"
#include "analyzer/engine/lanes.h"
#include "analyzer/engine/moving_average.h"

namespace zeb {

namespace {

// Prices in cents and volumes from the whole dollars and the volume fields.
ZEB_LANE_CLONES void split_fields(DaySeries& d) {
  for (int k = 0; k < kTradingDays; ++k) {
    const int32_t field = d.field[k];
    d.price[k] = 100 * d.dollars[k] + field % 100;
    d.volume[k] = field / 100;
  }
}

}  // namespace

DaySeries day_series(const StockRecord& record, int current_day) {
  // Day 0 is the slot after the current day: the year is two runs of
  // slots, from there to the end of the record and from its start, each
  // read as the record's little-endian words where the host's are too.
  DaySeries d;
  const int cd = ((current_day % kTradingDays) + kTradingDays) % kTradingDays;
  const int first = slot_of_day(0, cd);
  int k = 0;
  for (const auto& [from, to] : {std::pair{first, kTradingDays}, std::pair{0, first}}) {
    const int n = to - from;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&d.dollars[k], record.bytes().data() + StockRecord::kDollarsOffset + 2 * from,
                  2 * size_t(n));
      std::memcpy(&d.field[k], record.bytes().data() + StockRecord::kVolumeOffset + 4 * from, 4 * size_t(n));
    } else {
      for (int i = 0; i < n; ++i) {
        d.dollars[k + i] = record.dollars(from + i);
        d.field[k + i] = record.volume_field(from + i);
      }
    }
    k += n;
  }
  split_fields(d);
  return d;
}

int comparison_page_rows(int stock_count, int page_start, int stocks_per_page) {
  int n = std::min(stock_count - page_start + 1, stocks_per_page);
  return std::clamp(n, 0, kTradingDays);
}

ZEB_LANE_CLONES ColumnStats column_stats(std::span<const int32_t> rows) {
  // Without branches on the values, so that the loop runs at the speed of
  // the adds: no-data rows add nothing and move neither bound.
  int64_t sum = 0;
  int32_t count = 0;
  int32_t minimum = std::numeric_limits<int32_t>::max();
  int32_t maximum = std::numeric_limits<int32_t>::min();
  size_t i = 0;
#if defined(__GNUC__)
  // Eight rows at a time; the sum in two halves of 16 bits that cannot
  // pass 31 bits in 32768 rounds.
  using Lanes = int32_t __attribute__((vector_size(32)));
  constexpr size_t kLanes = 8;
  if (rows.size() <= 32768 * kLanes) {
    Lanes low = {}, high = {}, counts = {}, lowest = {}, highest = {};
    lowest += minimum;
    highest += maximum;
    for (; i + kLanes <= rows.size(); i += kLanes) {
      Lanes v;
      std::memcpy(&v, rows.data() + i, sizeof v);
      const Lanes valid = v != kNoData;  // -1 or 0
      const Lanes x = v & valid;
      counts -= valid;
      low += x & 0xffff;
      high += x >> 16;
      lowest = (valid & (v < lowest)) ? v : lowest;
      highest = (valid & (v > highest)) ? v : highest;
    }
    for (size_t l = 0; l < kLanes; ++l) {
      sum += int64_t{high[l]} * 65536 + low[l];
      count += counts[l];
      minimum = std::min(minimum, lowest[l]);
      maximum = std::max(maximum, highest[l]);
    }
  }
#endif
  for (; i < rows.size(); ++i) {
    const int32_t v = rows[i];
    const bool valid = v != kNoData;
    sum += valid ? v : 0;
    count += valid;
    minimum = std::min(minimum, valid ? v : minimum);
    maximum = std::max(maximum, valid ? v : maximum);
  }
  if (count == 0) return ColumnStats{};
  ColumnStats st;
  st.average = static_cast<int32_t>(sum / count);
  st.minimum = minimum;
  st.maximum = maximum;
  return st;
}

namespace {

void fill(std::span<int32_t> rows, int32_t v) { std::fill(rows.begin(), rows.end(), v); }

// Cuts the valid rows of a truncated volume column at 4 x its average.
void truncate_volume(std::span<int32_t> rows, ColumnStats& st) {
  if (st.average == kNoData) return;
  const int32_t cut = to_value(int64_t{4} * st.average);
  for (int32_t& v : rows)
    if (v != kNoData && v > cut) v = cut;
  st.maximum = std::min(st.maximum, cut);
}

void store_stats(ResultTable& result, int slot, int n, const ColumnStats& st) {
  auto v = result.slot(slot);
  auto sr = result.stock_slot(slot);
  const int32_t s[3] = {st.average, st.minimum, st.maximum};
  for (int i = 0; i < 3; ++i) {
    v[kRowAverage + i] = s[i];
    if (n + i < kSlotRows) {
      v[n + i] = s[i];
      sr[n + i] = s[i];
    }
  }
}

}  // namespace

bool evaluate_table(const AnalysisTables& tables, const EvalRequest& request, ResultTable& result,
                    StockRecords& stocks, const CalendarState& calendar, const RunSettings& settings,
                    EngineState& kept) {
  EvalContext ctx{tables, result, stocks, calendar, settings, kept};
  ctx.table = request.table;
  ctx.stock = std::clamp(request.stock, 0, stocks.count());
  ctx.page_start = request.page_start;
  kept.directional.valid = false;
  kept.breadth.valid = false;
  kept.comparison.valid = false;

  // The evaluated stock's year is read when a column first needs it: a
  // comparison page never does, and fetching it there would cost a cache
  // window load per page and leave the wrong stock current.
  DaySeries own;
  bool own_loaded = false;
  // Which record ctx.days was read from: the day data of a record does not
  // change during an evaluation, so columns of the same stock in a row
  // share one reading.
  const StockRecord* days_from = nullptr;
  int days_of = -1;
  const int page_rows = comparison_page_rows(stocks.count(), request.page_start, settings.stocks_per_page);
  const int columns = std::min(tables.max_columns, result.slots - 3);

  for (int c = 0; c < columns; ++c) {
    const Column& col = ctx.column(c);
    const FunctionInfo& info = function_info(col.code());
    auto rows = result.slot(c);
    auto days = rows.first<kTradingDays>();

    // Both arrays: a comparison table shows the stock rows, which would
    // otherwise keep an earlier evaluation's values. The columns after an
    // empty or NULL column are not evaluated: they hold no data, not what
    // an earlier evaluation (another stock's) left there.
    if (info.kind == FunctionKind::kEmpty) {
      fill(rows, 0);
      fill(result.stock_slot(c), 0);
      for (int later = c + 1; later < columns; ++later) {
        fill(result.slot(later), kNoData);
        fill(result.stock_slot(later), kNoData);
      }
      result.evaluated = c + 1;
      return ctx.stock_dependent;
    }
    if (info.kind == FunctionKind::kNotes) {
      fill(rows, 0);
      fill(result.stock_slot(c), 0);
      continue;
    }

    bool other_stock = false;
    bool missing_stock = false;
    if (info.stock_selector && col.word(kWord3) > 0) {
      int number = col.word(kWord3) - 1;
      if (number > stocks.count()) {
        missing_stock = true;  // a selector past the stock list names no stock
      } else {
        const StockRecord& record = stocks.fetch(number);
        if (days_from != &record || days_of != number) {
          ctx.days = day_series(record, calendar.current_day);
          days_from = &record;
          days_of = number;
        }
        other_stock = number != ctx.stock;
      }
    } else if (info.kind != FunctionKind::kComparison) {
      if (!own_loaded) {
        own = day_series(stocks.fetch(ctx.stock), calendar.current_day);
        own_loaded = true;
      } else if (stocks.current() != ctx.stock) {
        stocks.fetch(ctx.stock);
      }
      if (days_of != -2) {
        ctx.days = own;
        days_from = nullptr;
        days_of = -2;  // the evaluated stock's, read once
      }
    }
    // Only a stock selector can point a column at the index average; target
    // prices and earnings read the stock evaluated whatever word 3 holds (a
    // column changed from an index-average price keeps its word 3).
    ctx.variant = info.variant;
    if (info.stock_dependent && !(info.stock_selector && col.word(kWord3) == 1)) ctx.stock_dependent = true;

    int n = kTradingDays;
    ColumnStats st;
    if (missing_stock) {
      fill(days, kNoData);
      st = column_stats(days);
    } else if (info.kind == FunctionKind::kComparison) {
      n = page_rows;
      if (info.evaluate) info.evaluate(ctx, col, c);
      st = column_stats(result.stock_slot(c).first(n));
    } else {
      if (info.evaluate) info.evaluate(ctx, col, c);
      if (info.smoothed) {
        int time = col.average_time();
        if (info.weekly) time /= 5;
        if (time >= 2) moving_average(days, col.average_kind(), time);
      }
      st = column_stats(days);
      if (info.truncated) truncate_volume(days, st);
    }
    store_stats(result, c, n, st);
    if (other_stock) stocks.fetch(ctx.stock);
  }
  result.evaluated = columns;
  return ctx.stock_dependent;
}

}  // namespace zeb
