// The geometry of the graph screen, apart from any drawing: pixels per day
// and days shown by time scale, the bands, the plot area and its end
// position, the scale of each column (with the widening pass of the scale
// options), the label sides of the margins, the mapping of values to pixel
// rows and the time-axis label positions. Everything here is arithmetic on
// plain values, so it can be checked without a screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"

namespace zeb::graph {

inline constexpr int kTimeScales = 16;
inline constexpr int kBands = 16;
inline constexpr int kTwelfths = 12;

// Pixels per trading day and trading days shown, by width class (0..2) and
// time scale (0..15); out-of-range arguments are clamped.
int pixels_per_day(int width_class, int time_scale);
int days_shown(int width_class, int time_scale);
// 72 pixels for the scale labels at time scales 0..7, else 1.
int left_margin(int time_scale);
// The largest right edge of a width class: 317, 637 or 717.
int right_limit(int width_class);

// A band's top and bottom in twelfths of the plot height (band 0: 0, 0).
struct BandTwelfths {
  int top = 0;
  int bottom = 0;
  int height() const { return bottom - top; }
};
BandTwelfths band_twelfths(int band);

// Where the graph of a column goes, from its graph word.
struct GraphPlace {
  int band = 0;    // 0: no graph
  int half = 0;    // 0 full width, 1 left half, 2 right half
  int colour = 0;  // graph colour 0..15
  int remainder() const { return half * 16 + band; }
};
// The place of a column; negative or stray words mean no graph, halves
// beyond 2 full width, colours beyond 15 colour 15.
GraphPlace graph_place(const Column& column);

// The plot area of one screen.
struct PlotArea {
  int p = 2;    // pixels per day
  int n = 260;  // days shown
  int m = 72;   // left margin
  int r = 592;  // right edge
  int end = 0;  // day slot 0..259 of the last day plotted
  int x0 = 72;  // left edge of the plots (0 at time scales 8..15)
  int width() const { return n * p; }
  int half() const { return n * p / 2; }
};
PlotArea plot_area(int width_class, int time_scale, int last_graph_day, int current_day);

// The last graph day after a change of the time scale: brought into 0..259
// and at least 51 days after the oldest day held.
int adjust_last_graph_day(int last_graph_day, int current_day);

// A column's range of values; a column without data has low +999999999 and
// high -999999999, so that it widens nothing.
struct ValueRange {
  int32_t low = kNoData;
  int32_t high = -kNoData;
};

// The ranges of the first `columns` columns of table `table` after the
// widening pass of the table's scale option ("0", "1", "2").
std::vector<ValueRange> column_ranges(const AnalysisTables& tables, int table, const ResultTable& results);

// Whether a column's results hold any value.
bool column_has_data(const ResultTable& results, int column);

// The scale of one plot: bottom value b, step s per twelfth, top value t.
struct PlotScale {
  int32_t bottom = 0;
  int32_t step = 0;
  int32_t top = 0;
  int height = 12;  // twelfths
  bool drawable() const { return top > bottom; }
};
PlotScale plot_scale(const ValueRange& range, int height_twelfths, bool volume);

// The pixel row of value `v` in a band running from pixel rows `top` to
// `bottom`, clamped to the band (32-bit arithmetic as stored).
int value_row(int32_t v, const PlotScale& scale, int top, int bottom);

// Label sides of a display run: which twelfths of each margin are taken.
struct LabelSides {
  std::array<bool, kTwelfths> left{};
  std::array<bool, kTwelfths> right{};
  void clear() {
    left.fill(false);
    right.fill(false);
  }
};
// What the label-side passes give a table's columns.
struct ColumnSides {
  std::vector<int> side;           // 0 none, 1 left, 2 right
  std::vector<bool> right_legend;  // a right-half graph that took the right side
  bool full_width = false;         // some graph spans the full width
};
// Runs the passes over the columns of `table`, taking sides in `sides`.
// `zoom` is 0 or the remainder of the zoomed band.
ColumnSides assign_label_sides(const AnalysisTables& tables, int table, int zoom, LabelSides& sides);

// One label of the time axis.
struct AxisLabel {
  int q = 0;
  int day = 1;     // 1..260
  int day_x = 0;   // where the day number goes
  int date_x = 0;  // where the date goes
};
// The labels of the time axis in drawing order; the date of label q is that
// of trading day `day - 1`. `month_of` gives the month of a trading day
// (for the one-digit-month rule at the right end).
std::vector<AxisLabel> axis_labels(const PlotArea& a, int width_class, int time_scale, bool full_width,
                                   const std::function<int(int day)>& month_of);

int axis_day_limit(int width_class);   // 615, 695, 295
int axis_date_limit(int width_class);  // 599, 679, 279

}  // namespace zeb::graph
