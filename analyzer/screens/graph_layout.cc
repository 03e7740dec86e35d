/*
 * Works out where the parts of a graph screen go, without drawing. plot_area picks the window of
 * days and pixels, and axis_labels spreads day labels over that window. column_ranges takes the
 * stored minimums and maximums and merges columns that share a place; plot_scale turns such a
 * range into a scale, and value_row uses the scale to find a pixel row. assign_label_sides hands
 * out margin space, and the LabelSides passed in keeps what was taken from one call to the next
 * until it is cleared. Days are slots in a ring of kTradingDays, so sums of days have to be
 * wrapped.
 */
#include "analyzer/screens/graph_layout.h"

#include <algorithm>

#include "analyzer/engine/function_table.h"

namespace zeb::graph {
namespace {

constexpr int kPixelsPerDay[3][kTimeScales] = {
    {1, 1, 1, 2, 3, 5, 11, 23, 1, 2, 3, 4, 5, 8, 16, 32},
    {2, 2, 3, 4, 5, 11, 22, 44, 2, 3, 4, 5, 8, 16, 32, 64},
    {2, 2, 3, 4, 6, 9, 18, 54, 2, 3, 4, 6, 8, 12, 24, 72},
};
// Pairs entry by entry with kPixelsPerDay. Every count is a multiple of 10, which lets axis_labels
// step by n / 10 and land exactly on the last day.
constexpr int kDaysShown[3][kTimeScales] = {
    {230, 200, 170, 110, 70, 40, 20, 10, 260, 160, 100, 80, 60, 40, 20, 10},
    {260, 220, 150, 110, 90, 40, 20, 10, 260, 210, 160, 120, 80, 40, 20, 10},
    {260, 210, 160, 130, 90, 60, 30, 10, 260, 220, 180, 120, 90, 60, 30, 10},
};
// Indexed by band, with the bottom twelfth exclusive. kProbes uses the same index and kPassBands
// names the same bands, so the three tables must change together.
constexpr BandTwelfths kBandRows[kBands] = {
    {0, 0},  {0, 12}, {0, 4}, {4, 8}, {8, 12}, {0, 8},  {4, 12}, {0, 6},
    {6, 12}, {3, 9},  {0, 3}, {3, 6}, {6, 9},  {9, 12}, {0, 9},  {3, 12},
};

// Label-side passes: the bands each pass takes, in order.
constexpr int kPassBands[][4] = {
    {1, 0, 0, 0}, {14, 15, 0, 0}, {5, 6, 0, 0}, {8, 7, 9, 0}, {4, 3, 2, 0}, {10, 11, 12, 13},
};

// The twelfths a band probes for a free side (one or two; -1 unused).
struct Probe {
  int first;
  int second;
};
constexpr Probe kProbes[kBands] = {
    {0, -1}, {0, -1}, {0, -1}, {4, 7}, {8, -1}, {6, -1}, {6, -1}, {0, -1},
    {6, -1}, {4, 8},  {0, 2},  {3, 5}, {6, 8},  {9, 11}, {6, -1}, {6, -1},
};

int clamp_class(int c) { return std::clamp(c, 0, 2); }
int clamp_scale(int s) { return std::clamp(s, 0, kTimeScales - 1); }
// The second modulo is needed because % keeps the sign in C++: -1 becomes 259, not -1.
int wrap_day(int d) { return ((d % kTradingDays) + kTradingDays) % kTradingDays; }

// Tests the probed twelfths, not the whole band. Band 7 (0 to 6) therefore still fits beside band
// 6 (4 to 12), since twelfth 0 is the one looked at.
bool free_side(const std::array<bool, kTwelfths>& margin, int band) {
  const Probe& p = kProbes[band];
  if (margin[static_cast<size_t>(p.first)]) return false;
  return p.second < 0 || !margin[static_cast<size_t>(p.second)];
}

void mark_side(std::array<bool, kTwelfths>& margin, BandTwelfths rows) {
  for (int i = rows.top; i < rows.bottom; ++i) margin[static_cast<size_t>(i)] = true;
}

// Codes that take no part in the widening pass: empty, notes, chain.
bool scaled_together(int code) {
  const GraphUse use = function_info(code).graph.use;
  return use != GraphUse::kSkipped && use != GraphUse::kNotes && use != GraphUse::kChain;
}

bool skipped(const Column& col) { return function_info(col.code()).graph.use == GraphUse::kSkipped; }

}  // namespace

int pixels_per_day(int width_class, int time_scale) {
  return kPixelsPerDay[clamp_class(width_class)][clamp_scale(time_scale)];
}
int days_shown(int width_class, int time_scale) {
  return kDaysShown[clamp_class(width_class)][clamp_scale(time_scale)];
}
int left_margin(int time_scale) { return clamp_scale(time_scale) < 8 ? 72 : 1; }
int right_limit(int width_class) {
  constexpr int kLimits[3] = {317, 637, 717};
  return kLimits[clamp_class(width_class)];
}

BandTwelfths band_twelfths(int band) { return band >= 0 && band < kBands ? kBandRows[band] : BandTwelfths{}; }

GraphPlace graph_place(const Column& column) {
  GraphPlace g;
  const int word = column.word(kWordGraph);
  if (word < 0) return g;
  const GraphWord parts = GraphWord::unpack(word);
  g.band = parts.band;
  g.half = parts.half > 2 ? 0 : parts.half;
  g.colour = std::min(parts.colour, 15);
  return g;
}

PlotArea plot_area(int width_class, int time_scale, int last_graph_day, int current_day) {
  PlotArea a;
  a.p = pixels_per_day(width_class, time_scale);
  a.n = days_shown(width_class, time_scale);
  a.m = left_margin(time_scale);
  // The limit cuts the right edge but leaves n and p alone. Width class 1 at time scale 10 gives
  // 160 * 4 + 1 = 641, cut to 637.
  a.r = std::min(a.n * a.p + a.m, right_limit(width_class));
  a.x0 = clamp_scale(time_scale) >= 8 ? 0 : 72;
  int e = last_graph_day;
  // A slot above the current day holds a day from the previous round of the ring, so it is moved
  // below zero to keep the comparison that follows in time order.
  if (e > current_day) e -= kTradingDays;
  // Keeps the window from starting before the oldest day held. With current_day 100 and n 200 the
  // earliest end is 40; a last day of 150 becomes -110 and is raised to 40, so the window starts
  // at -159, which is slot 101.
  if (e < current_day + a.n - kTradingDays) e = current_day + a.n - kTradingDays;
  a.end = wrap_day(e);
  return a;
}

int adjust_last_graph_day(int last, int current_day) {
  if (last > 259) last -= kTradingDays;
  if (last < 0) last += kTradingDays;
  int t = last - current_day + 259;
  if (t < 0) t += kTradingDays;
  // t places the current day at 259. With current_day 259, a last day of 20 gives t = 20 and is
  // raised to 51.
  t = std::clamp(t, 51, 259);
  return wrap_day(t + current_day - 259);
}

bool column_has_data(const ResultTable& results, int column) {
  return results.value(column, kRowMinimum) != kNoData;
}

std::vector<ValueRange> column_ranges(const AnalysisTables& tables, int table, const ResultTable& results) {
  const int columns = tables.max_columns;
  std::vector<ValueRange> ranges(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    const FunctionInfo& info = function_info(tables.column(table, c).code());
    // A column the evaluation did not reach has no range to widen others with.
    if (c >= results.evaluated) continue;
    if (info.graph.fixed) {
      // Fixed limits apply even when the column has no data, and the widening pass can still
      // stretch them.
      ranges[c] = {info.graph.low, info.graph.high};
    } else if (column_has_data(results, c)) {
      ranges[c] = {results.value(c, kRowMinimum), results.value(c, kRowMaximum)};
    }
  }
  const char option = tables.table(table).scale_option();
  if (option != '1' && option != '2') return ranges;
  for (int c = 0; c < columns; ++c) {
    const Column& cc = tables.column(table, c);
    const int rem = graph_place(cc).remainder();
    if (rem == 0 || !scaled_together(cc.code())) continue;
    for (int d = 0; d < columns; ++d) {
      const Column& dc = tables.column(table, d);
      if (graph_place(dc).remainder() != rem || !scaled_together(dc.code())) continue;
      // Ranges widen in place, so later comparisons see the widened values and column order
      // matters. Under option 1, columns of 0..10, 8..20 and 18..30 sharing a place all end at
      // 0..30, although the first and last do not touch.
      ValueRange& rc = ranges[c];
      const ValueRange& rd = ranges[d];
      // Option 1 merges ranges that overlap or touch; option 2 merges regardless. A column without
      // data never overlaps under option 1, while under option 2 it takes on the others' range and
      // leaves theirs unchanged.
      if (option == '2' || (rd.high >= rc.low && rd.low <= rc.high)) {
        rc.low = std::min(rc.low, rd.low);
        rc.high = std::max(rc.high, rd.high);
      }
    }
  }
  return ranges;
}

PlotScale plot_scale(const ValueRange& range, int h, bool volume) {
  PlotScale s;
  s.height = h;
  s.bottom = range.low;
  if (h <= 0) return s;
  if (range.low != range.high) {
    const int32_t span = wrap_sub(range.high, range.low);
    if (volume) {
      // Always adds one, so the top lies above the highest value: a span of 24 over 12 twelfths
      // gives step 3 and a top 36 above the bottom.
      s.step = wrap_add(span / h, 1);
    } else {
      // Rounds up only when there is a remainder: over 12 twelfths a span of 24 gives step 2 and
      // 25 gives step 3. Equal limits keep step 0, and a range without data gets a negative step;
      // either way top is not above bottom and drawable() is false.
      s.step = span / h + (span > 0 && span % h != 0 ? 1 : 0);
    }
  }
  s.top = wrap_add(s.bottom, wrap_mul(h, s.step));
  return s;
}

int value_row(int32_t v, const PlotScale& s, int top, int bottom) {
  const int32_t span = wrap_sub(s.top, s.bottom);
  if (span == 0) return bottom;
  // Rows grow downwards, hence the subtraction from bottom. On a scale of 100 to 220 in rows 20 to
  // 140, the value 160 gives 60 * 120 / 120 = 60, so row 80. Values off the scale land on the
  // nearest edge.
  const int32_t y = wrap_sub(bottom, wrap_div(wrap_mul(wrap_sub(v, s.bottom), bottom - top), span));
  return std::clamp<int32_t>(y, top, bottom);
}

ColumnSides assign_label_sides(const AnalysisTables& tables, int table, int zoom, LabelSides& sides) {
  const int columns = tables.max_columns;
  ColumnSides out;
  out.side.assign(static_cast<size_t>(columns), 0);
  out.right_legend.assign(static_cast<size_t>(columns), false);
  // Columns after a chain or a comparison are never drawn with this table.
  int drawn = columns;
  for (int c = 0; c < columns; ++c) {
    const GraphUse use = function_info(tables.column(table, c).code()).graph.use;
    if (use == GraphUse::kChain || use == GraphUse::kTable) {
      drawn = c;
      break;
    }
  }
  // Tries left first, then right; a right half never takes the left margin nor a left half the
  // right one. If neither is free the column keeps side 0.
  auto take = [&](int c, int band, int half) {
    const BandTwelfths rows = band_twelfths(band);
    if (half != 2 && free_side(sides.left, band)) {
      mark_side(sides.left, rows);
      out.side[c] = 1;
    } else if (half != 1 && free_side(sides.right, band)) {
      mark_side(sides.right, rows);
      out.side[c] = 2;
      if (half == 2) out.right_legend[c] = true;
    }
  };
  if (zoom != 0) {
    for (int c = 0; c < drawn; ++c) {
      const Column& col = tables.column(table, c);
      if (skipped(col) || graph_place(col).remainder() != zoom) continue;
      out.full_width = true;
      // A zoomed band fills the whole height, so its columns compete as full-width graphs in band
      // 1. From clear margins the first gets the left, the second the right and the rest none.
      take(c, 1, 0);
    }
    return out;
  }
  // Taller bands choose before shorter ones. Within a pass the column order decides, not the order
  // of bands in the row, because a column matches just its own band.
  for (const auto& pass : kPassBands) {
    for (int c = 0; c < drawn; ++c) {
      const Column& col = tables.column(table, c);
      const GraphPlace g = graph_place(col);
      if (skipped(col) || g.band == 0) continue;
      for (int band : pass) {
        if (band == 0 || band != g.band) continue;
        if (g.half == 0) out.full_width = true;
        take(c, band, g.half);
      }
    }
  }
  return out;
}

int axis_day_limit(int width_class) {
  constexpr int kLimits[3] = {295, 615, 695};
  return kLimits[clamp_class(width_class)];
}
int axis_date_limit(int width_class) {
  constexpr int kLimits[3] = {279, 599, 679};
  return kLimits[clamp_class(width_class)];
}

std::vector<AxisLabel> axis_labels(const PlotArea& a, int width_class, int time_scale, bool full_width,
                                   const std::function<int(int day)>& month_of) {
  std::vector<AxisLabel> labels;
  // Days between labels when the plots span the full width; in half-width plots the odd labels are
  // dropped, which doubles the gap.
  const int k = a.n / 10;
  int start = a.end - a.n;
  if (start < 0) start += kTradingDays;
  for (int q = 0; q <= 10; ++q) {
    if (clamp_class(width_class) == 0 && q % 3 != 1) continue;
    if (!full_width && q % 2 != 0) continue;
    if (q == 0 && clamp_scale(time_scale) > 3) continue;
    // start is the slot before the first day shown, so label 0 needs the extra 1. With end 259 and
    // n 260, start wraps to 259: label 0 is day 1, label 1 day 26 and label 10 day 260.
    const int day = (q * k + start + (q == 0 ? 1 : 0)) % kTradingDays + 1;
    const int x = full_width ? q * a.n * a.p / 10 + a.m - 6 : q * a.n * a.p / 20 + a.m - 6;
    std::vector<int> places;
    if (full_width || q == 0) {
      places = {x};
    } else if (q == 10) {
      places = {x + a.half()};
    } else {
      // Half-width plots repeat the label in both halves. The middle, where one half ends and the
      // other begins, gets none: label 0 goes to the left edge and label 10 to the right edge.
      places = {x, x + a.half()};
    }
    for (int px : places) {
      AxisLabel l{q, day, px - 8 < 0 ? px + 1 : px - 8, px - 16 < 0 ? px + 1 : px - 16};
      if (q == 10) {
        // Shorter numbers start further right so that they end at the same edge. With the limit at
        // 615, day 260 starts at 615, day 42 at 623 and day 7 at 631.
        if (l.day_x > axis_day_limit(width_class))
          l.day_x = axis_day_limit(width_class) + (day < 10 ? 16 : day < 100 ? 8 : 0);
        if (l.date_x > axis_date_limit(width_class))
          l.date_x = axis_date_limit(width_class) + (month_of(day - 1) < 10 ? 8 : 0);
      }
      labels.push_back(l);
    }
  }
  return labels;
}

}  // namespace zeb::graph
