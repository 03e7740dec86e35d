// The graph screen's arithmetic: plot areas, end positions, the last graph
// day after a time-scale change, scales and their widening, label sides and
// the time-axis label positions.
#include "analyzer/screens/graph_layout.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace zeb::graph {
namespace {

using zeb::testing::ND;

TEST(GraphLayoutTest, PlotAreaByWidthClassAndTimeScale) {
  struct Case {
    int width_class, scale;
    int p, n, m, r, x0;
  } cases[] = {
      {1, 0, 2, 260, 72, 592, 72},                              // right edge 592
      {1, 8, 2, 260, 1, 521, 0},                                // 260 days from x = 1 to 521
      {1, 15, 64, 10, 1, 637, 0},                               // 641 clamped to the class's limit
      {2, 0, 2, 260, 72, 592, 72}, {2, 15, 72, 10, 1, 717, 0},  // 721 clamped
      {0, 0, 1, 230, 72, 302, 72}, {0, 7, 23, 10, 72, 302, 72},
  };
  for (const Case& c : cases) {
    const PlotArea a = plot_area(c.width_class, c.scale, 259, 259);
    EXPECT_EQ(a.p, c.p) << c.width_class << "/" << c.scale;
    EXPECT_EQ(a.n, c.n) << c.width_class << "/" << c.scale;
    EXPECT_EQ(a.m, c.m) << c.width_class << "/" << c.scale;
    EXPECT_EQ(a.r, c.r) << c.width_class << "/" << c.scale;
    EXPECT_EQ(a.x0, c.x0) << c.width_class << "/" << c.scale;
  }
}

TEST(GraphLayoutTest, EndPositionKeepsTheShownDaysInsideTheYear) {
  // Current day 100; 40 days shown (class 1, scale 5).
  EXPECT_EQ(plot_area(1, 5, 100, 100).end, 100);
  EXPECT_EQ(plot_area(1, 5, 60, 100).end, 60);
  // A day after the current one is last year's: 150 still shows 40 days of
  // the ring; 105 would reach before its oldest day and becomes 140.
  EXPECT_EQ(plot_area(1, 5, 150, 100).end, 150);
  EXPECT_EQ(plot_area(1, 5, 105, 100).end, 140);
  // 260 days shown always end with the current day.
  EXPECT_EQ(plot_area(1, 0, 30, 100).end, 100);
}

TEST(GraphLayoutTest, LastGraphDayAfterATimeScaleChange) {
  EXPECT_EQ(adjust_last_graph_day(259, 259), 259);
  EXPECT_EQ(adjust_last_graph_day(10, 259), 51);   // raised to position 51
  EXPECT_EQ(adjust_last_graph_day(300, 100), 40);  // above 259: 260 taken off
  EXPECT_EQ(adjust_last_graph_day(60, 100), 60);
  // A day after the current one counts past it and comes back to the current day.
  EXPECT_EQ(adjust_last_graph_day(-5, 100), 100);
  EXPECT_EQ(adjust_last_graph_day(150, 100), 100);
}

TEST(GraphLayoutTest, ScaleStepRoundsUpAndVolumesAddOne) {
  PlotScale s = plot_scale({1000, 2001}, 4, false);
  EXPECT_EQ(s.bottom, 1000);
  EXPECT_EQ(s.step, 251);
  EXPECT_EQ(s.top, 2004);
  s = plot_scale({1000, 2000}, 4, true);
  EXPECT_EQ(s.step, 251);
  s = plot_scale({500, 500}, 12, false);
  EXPECT_EQ(s.step, 0);
  EXPECT_FALSE(s.drawable());
  // A column without data gives a scale on which nothing is drawn.
  EXPECT_FALSE(plot_scale(ValueRange{}, 12, false).drawable());
}

TEST(GraphLayoutTest, ValueRowsMapBottomToTopAndClamp) {
  const PlotScale s = plot_scale({0, 10000}, 4, false);  // step 2500, top 10000
  EXPECT_EQ(value_row(0, s, 148, 296), 296);
  EXPECT_EQ(value_row(10000, s, 148, 296), 148);
  EXPECT_EQ(value_row(5000, s, 148, 296), 222);
  EXPECT_EQ(value_row(-99999, s, 148, 296), 296);
  EXPECT_EQ(value_row(99999, s, 148, 296), 148);
}

struct RangeCase {
  char option;
  ValueRange first, second;
};

class ScaleOptionTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ScaleOptionTest, TwoPriceColumnsInOneBand) {
  zeb::testing::EngineFixture f;
  f.set(0, {20, 0, 1501});  // colour 15, band 1
  f.set(1, {20, 0, 1401});
  f.fill_slot(0, {1000, 2000});
  f.fill_slot(1, {1500, 2500});
  f.fill_slot(2, {});
  f.tables.table(0).set_scale_option(GetParam().option);
  const std::vector<ValueRange> r = column_ranges(f.tables, 0, f.result);
  EXPECT_EQ(r[0].low, GetParam().first.low);
  EXPECT_EQ(r[0].high, GetParam().first.high);
  EXPECT_EQ(r[1].low, GetParam().second.low);
  EXPECT_EQ(r[1].high, GetParam().second.high);
}

INSTANTIATE_TEST_SUITE_P(Options, ScaleOptionTest,
                         ::testing::Values(RangeCase{'0', {1000, 2000}, {1500, 2500}},
                                           RangeCase{'1', {1000, 2500}, {1000, 2500}},
                                           RangeCase{'2', {1000, 2500}, {1000, 2500}}));

TEST(GraphLayoutTest, OptionOneLeavesRangesApartThatDoNotOverlap) {
  zeb::testing::EngineFixture f;
  f.set(0, {20, 0, 1501});
  f.set(1, {20, 0, 1401});
  f.set(2, {20, 0, 1402});  // another band: never shares
  f.fill_slot(0, {1000, 2000});
  f.fill_slot(1, {3000, 4000});
  f.fill_slot(2, {0, 9000});
  f.tables.table(0).set_scale_option('1');
  std::vector<ValueRange> r = column_ranges(f.tables, 0, f.result);
  EXPECT_EQ(r[0].low, 1000);
  EXPECT_EQ(r[0].high, 2000);
  EXPECT_EQ(r[1].low, 3000);
  EXPECT_EQ(r[2].high, 9000);
  f.tables.table(0).set_scale_option('2');
  r = column_ranges(f.tables, 0, f.result);
  EXPECT_EQ(r[0].high, 4000);
  EXPECT_EQ(r[1].low, 1000);
  EXPECT_EQ(r[2].low, 0);
}

TEST(GraphLayoutTest, PercentFunctionsAreScaledZeroToHundred) {
  zeb::testing::EngineFixture f;
  f.set(0, {140, 0, 1501, 14});  // Wilder RSI
  f.set(1, {20, 0, 1502});
  f.fill_slot(0, {4000, 6000});
  f.fill_slot(1, {ND});  // no data: widens nothing
  f.tables.table(0).set_scale_option('2');
  const std::vector<ValueRange> r = column_ranges(f.tables, 0, f.result);
  EXPECT_EQ(r[0].low, 0);
  EXPECT_EQ(r[0].high, 10000);
  EXPECT_FALSE(column_has_data(f.result, 1));
}

TEST(GraphLayoutTest, LabelSidesFollowThePassesAndProbes) {
  zeb::testing::EngineFixture f;
  f.set(0, {20, 0, 1502});            // band 2 (0-3), full width
  f.set(1, {20, 0, 1501});            // band 1: pass 1 takes the left first
  f.set(2, {20, 0, 1503});            // band 3 (4-7): left taken by band 1, right free
  f.set(3, {20, 0, 1500 + 16 + 13});  // left half of band 13: left only, taken
  f.set(4, {20, 0, 1500 + 32 + 13});  // right half of band 13: right is free there
  LabelSides sides;
  const ColumnSides s = assign_label_sides(f.tables, 0, 0, sides);
  EXPECT_EQ(s.side[1], 1);
  EXPECT_EQ(s.side[0], 2);  // band 2 probes twelfth 0: the left is band 1's
  EXPECT_EQ(s.side[2], 2);  // band 3 probes 4 and 7: band 2 took 0-3 of the right
  EXPECT_EQ(s.side[3], 0);  // a left-half graph may not take the right
  EXPECT_EQ(s.side[4], 2);
  EXPECT_TRUE(s.right_legend[4]);
  EXPECT_TRUE(s.full_width);
}

TEST(GraphLayoutTest, HalfWidthAxisDrawsEvenLabelsTwice) {
  const PlotArea a = plot_area(1, 0, 259, 259);
  const auto month = [](int) { return 1; };
  const std::vector<AxisLabel> half = axis_labels(a, 1, 0, false, month);
  // q = 0 once, 2, 4, 6, 8 twice, 10 once.
  ASSERT_EQ(half.size(), 10u);
  EXPECT_EQ(half[0].q, 0);
  EXPECT_EQ(half[1].q, 2);
  EXPECT_EQ(half[1].day_x, 2 * 520 / 20 + 72 - 6 - 8);
  EXPECT_EQ(half[2].day_x, half[1].day_x + 260);
  EXPECT_EQ(half.back().q, 10);
  EXPECT_EQ(half.back().day_x, 10 * 520 / 20 + 66 + 260 - 8);
  // Day numbers: start = end - n = -1 -> 259; q = 0 adds one.
  EXPECT_EQ(half[0].day, 1);
  EXPECT_EQ(half[1].day, (2 * 26 + 259) % 260 + 1);

  const std::vector<AxisLabel> full = axis_labels(a, 1, 0, true, month);
  EXPECT_EQ(full.size(), 11u);
  EXPECT_EQ(full[5].day_x, 5 * 520 / 10 + 66 - 8);
  // Time scale 4 and up leave q = 0 out; class 0 draws q % 3 = 1 only.
  EXPECT_EQ(axis_labels(a, 1, 4, true, month).front().q, 1);
  std::vector<int> qs;
  for (const AxisLabel& l : axis_labels(plot_area(0, 0, 259, 259), 0, 0, true, month)) qs.push_back(l.q);
  EXPECT_EQ(qs, (std::vector<int>{1, 4, 7, 10}));
}

TEST(GraphLayoutTest, RightEndLabelsStayOnTheScreen) {
  // Class 1, scale 15: 10 days of 64 pixels; q = 10 lands at 635.
  const PlotArea a = plot_area(1, 15, 259, 259);
  const std::vector<AxisLabel> l = axis_labels(a, 1, 15, true, [](int) { return 3; });
  const AxisLabel& last = l.back();
  ASSERT_EQ(last.q, 10);
  EXPECT_EQ(last.day, 260);
  EXPECT_EQ(last.day_x, 615);       // three digits: not moved
  EXPECT_EQ(last.date_x, 599 + 8);  // one-digit month
}

}  // namespace
}  // namespace zeb::graph
