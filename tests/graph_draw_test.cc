// The graph screen to the pixel: probes at the coordinates the layout gives
// (frame, grids, band lines, plots, bars, labels, legends), whole screens
// against golden PNGs, and the earnings chart.
#include "analyzer/screens/graph_draw.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/atomic_file.h"
#include "core/gfx/draw.h"
#include "tests/support/graph_fixture.h"
#include "tests/support/temp_dir.h"

namespace zeb::graph {
namespace {

using zeb::testing::GraphFixture;

// Whether `text` shows at (x, y) in `colour`: every inked pixel of its cells.
bool shows_text(const GraphFixture& f, int x, int y, const std::string& text, int colour) {
  return zeb::testing::frame_shows_text(f.graphics.frame, x, y, text, colour);
}

// Three columns on VGA: a price line in band 2 (colour 3), volume bars in
// band 3 (colour 2) and a price column of a stock without data in band 4
// (colour 5).
void three_bands(GraphFixture& f) {
  f.stocks.records().push_back(StockRecord());  // stock 3: no data
  f.set(0, 0, {20, 0, 302, 0, 0, 0, 260, 260}, "PRICE");
  f.set(0, 1, {21, 0, 203, 0, 0, 0, 260, 260}, "VOLUME");
  f.set(0, 2, {20, 0, 504, 4, 0, 0, 260, 260}, "EMPTY");
  f.tables.table(0).set_name("THREE BANDS");
}

TEST(GraphDrawTest, FrameGridsAndBandLinesAtTheirRows) {
  GraphFixture f;
  three_bands(f);
  ASSERT_TRUE(f.draw());
  // Outer frame, 3 pixels thick, from m = 72 to r = 592, rows 1 to 444.
  for (int y : {0, 1, 2}) EXPECT_EQ(f.pixel(300, y), 15) << y;
  for (int x : {591, 592, 593}) EXPECT_EQ(f.pixel(x, 200), 15) << x;
  EXPECT_EQ(f.pixel(72, 200), 15);
  EXPECT_EQ(f.pixel(300, 444), 15);
  // Horizontal grid every 37 rows, dotted 0x0101 from x = 73: dots at 80, 88.
  EXPECT_EQ(f.pixel(80, 37), 12);
  EXPECT_EQ(f.pixel(81, 37), 0);
  EXPECT_EQ(f.pixel(88, 37), 12);
  // Vertical grid q = 1 at x = 26 x 2 + 72 - 6 = 118, dots from y = 8.
  EXPECT_EQ(f.pixel(118, 8), 13);
  EXPECT_EQ(f.pixel(118, 9), 0);
  // Band lines at twelfths 4 and 8 (rows 148 and 296), thick.
  for (int y : {147, 148, 149, 295, 296, 297}) EXPECT_EQ(f.pixel(301, y), 14) << y;
  // Nothing right of the frame: time scale 0 on 640 pixels has no right labels.
  EXPECT_EQ(f.count(0, 595, 0, 639, 443), 45 * 444);
}

TEST(GraphDrawTest, VolumeBarsRiseFromTheBandBottom) {
  GraphFixture f;
  three_bands(f);
  ASSERT_TRUE(f.draw());
  // Day 9 has the largest volume (1900 of 1000..1900; step 226, top 1904):
  // a bar at x = 72 + 9 x 2 from row 296 up to 296 - 900 x 148 / 904 = 149
  // (row 295 belongs to the band line of the band below, drawn later).
  EXPECT_EQ(f.count(2, 90, 149, 90, 294), 146);
  EXPECT_EQ(f.pixel(90, 148), 14);
  // Bars stand at even columns only.
  EXPECT_EQ(f.count(2, 91, 150, 91, 295), 0);
  // Day 0 (1000, the minimum) has no height.
  EXPECT_EQ(f.count(2, 72, 150, 72, 295), 0);
}

TEST(GraphDrawTest, LineAndScaleLabelsOfAPriceColumn) {
  GraphFixture f;
  three_bands(f);
  ASSERT_TRUE(f.draw());
  // Prices 30.00 .. 32.59 rising: step 65 per twelfth, top 32.60. The last
  // day (259) sits at x = 72 + 260 x 2 - 6 = 586, row 148 - 259 x 148 / 260.
  EXPECT_EQ(f.pixel(586, 148 - 259 * 148 / 260), 3);
  // Labels on the left margin, one per twelfth line: bottom moved up 10.
  EXPECT_TRUE(shows_text(f, 2, 148 - 4 - 10, "   30.00", 3));
  EXPECT_TRUE(shows_text(f, 2, 148 - 37 - 4, "   30.65", 3));
  EXPECT_TRUE(shows_text(f, 2, 0 - 4 + 10, "   32.60", 3));
  // Legend in the band: " [1] PRICE" at m + 14, band top + 20.
  EXPECT_TRUE(shows_text(f, 86, 20, " [1] PRICE", 3));
  // Volume labels with "%8ld".
  EXPECT_TRUE(shows_text(f, 2, 296 - 4 - 10, "    1000", 2));
}

// The columns after a NULL column are not evaluated: nothing of them is
// drawn, not the line an earlier evaluation left (band lines and legend
// included).
TEST(GraphDrawTest, NothingOfTheColumnsAfterANullColumnIsDrawn) {
  GraphFixture f;
  f.set(0, 0, {20, 0, 302, 0, 0, 0, 260, 260}, "PRICE");
  f.set(0, 1, {21, 0, 203, 0, 0, 0, 260, 260}, "VOLUME");
  ASSERT_TRUE(f.draw());
  ASSERT_GT(f.count(2, 0, 0, 639, 479), 0);  // the volume bars and legend
  f.set(0, 0, {1}, "NULL");
  f.current_stock = 2;
  ASSERT_TRUE(f.draw());
  EXPECT_EQ(f.count(2, 0, 0, 639, 479), 0);
  EXPECT_EQ(f.count(14, 0, 0, 639, 479), 0);  // no band lines either
}

TEST(GraphDrawTest, AColumnWithoutDataDrawsBandLinesAndLegendOnly) {
  GraphFixture f;
  three_bands(f);
  ASSERT_TRUE(f.draw());
  EXPECT_EQ(f.pixel(301, 296), 14);
  EXPECT_TRUE(shows_text(f, 86, 316, " [3] EMPTY", 5));
  // No plot in the band, no labels beside it.
  EXPECT_EQ(f.count(5, 73, 330, 591, 443), 0);
  EXPECT_EQ(f.count(5, 0, 297, 71, 444), 0);
}

TEST(GraphDrawTest, TimeScaleEightSpansOneToFiveTwentyOne) {
  GraphFixture f;
  three_bands(f);
  f.core.params.graph_time_scale = 8;
  ASSERT_TRUE(f.draw());
  EXPECT_EQ(f.pixel(1, 200), 15);
  EXPECT_EQ(f.pixel(521, 200), 15);
  EXPECT_EQ(f.pixel(523, 200), 0);
  // No right-side labels at time scales 8 to 15.
  EXPECT_EQ(f.count(0, 524, 0, 639, 443), 116 * 444);
  // Bars from x0 = 0: day 9's at x = 18.
  EXPECT_EQ(f.count(2, 18, 149, 18, 294), 146);
}

TEST(GraphDrawTest, RsiIsScaledZeroToHundred) {
  GraphFixture f;
  f.set(0, 0, {140, 0, 401, 14}, "RSI");
  ASSERT_TRUE(f.draw());
  // A rising stock's RSI is 100.00 every day: still scaled from 0.00 to
  // 100.00, in twelve steps of 8.34 (rounded up).
  EXPECT_TRUE(shows_text(f, 2, 444 - 4 - 10, "    0.00", 4));
  EXPECT_TRUE(shows_text(f, 2, 444 - 6 * 37 - 4, "   50.04", 4));
  EXPECT_TRUE(shows_text(f, 2, 0 - 4 + 10, "  100.08", 4));
}

TEST(GraphDrawTest, HalfWidthGraphsAndTheirLegends) {
  GraphFixture f;
  f.set(0, 0, {20, 0, 300 + 16 + 1, 0, 0, 0, 260, 260}, "LEFT");   // band 1, left half
  f.set(0, 1, {21, 0, 200 + 32 + 1, 0, 0, 0, 260, 260}, "RIGHT");  // band 1, right half
  ASSERT_TRUE(f.draw());
  // The divider at m + n x p / 2 = 332.
  EXPECT_EQ(f.pixel(332, 200), 14);
  EXPECT_TRUE(shows_text(f, 86, 20, " [1] LEFT", 3));
  EXPECT_TRUE(shows_text(f, 332 + 14, 20, " [2] RIGHT", 2));
  // Right-half bars at x0 + n x p / 2 + i x p / 2: day 9 at 72 + 260 + 9.
  EXPECT_GT(f.count(2, 341, 10, 341, 443), 100);
  // No graph spans the full width: only even day labels, twice.
  EXPECT_EQ(f.count(10, 0, 447, 639, 454) > 0, true);
}

TEST(GraphDrawTest, CaptionNamesPriceStockAndTable) {
  GraphFixture f;
  three_bands(f);
  ASSERT_TRUE(f.draw());
  // Stock AA's last price is 30.00 + 2.59.
  EXPECT_TRUE(shows_text(f, 74, 466, "PRICE = ", 8));
  EXPECT_TRUE(shows_text(f, 74 + 64, 466, "$32.59", 9));
  EXPECT_TRUE(shows_text(f, 74 + 112, 466, "  STOCK =", 8));
  // The company name in place of the table with option bit 1.
  f.core.params.option_bits = 2;
  ASSERT_TRUE(f.draw());
  EXPECT_TRUE(shows_text(f, 74 + 112 + 72 + 64, 466, "  TEST COMPANY", 9));
}

TEST(GraphDrawTest, WholeScreensMatchTheirGoldenPictures) {
  {
    GraphFixture f;
    three_bands(f);
    ASSERT_TRUE(f.draw());
    const auto d = zeb::testing::compare_with_golden(f.graphics.frame, "vga_three_bands");
    EXPECT_TRUE(d.readable && d.differing == 0) << d.describe();
  }
  {
    GraphFixture f(11);
    f.set(0, 0, {20, 0, 1500 + 16 + 5, 0, 0, 0, 260, 260}, "LEFT PRICE");
    f.set(0, 1, {26, 0, 1300 + 32 + 5, 0, 0, 0, 260, 260}, "RIGHT VOLUME");
    f.set(0, 2, {140, 0, 1004, 14}, "RSI");
    f.core.params.graph_time_scale = 13;
    ASSERT_TRUE(f.draw());
    const auto d = zeb::testing::compare_with_golden(f.graphics.frame, "hercules_halves");
    EXPECT_TRUE(d.readable && d.differing == 0) << d.describe();
  }
}

TEST(GraphDrawTest, EarningsChartBarsScaledToTheLargest) {
  GraphFixture f;
  StockRecord& r = f.stocks.records()[1];
  const int16_t earnings[4] = {100, 200, 0, -50};
  for (int q = 0; q < 16; ++q) r.set_earnings(q, q < 4 ? earnings[q] : 0);
  r.set_earnings(kEarningsStartCode, 1291);  // quarter 0 ends in March 1991
  gfx::set_graph_mode(f.graphics, 2);
  GraphScreen s{f.graphics, 10, 1, 37, 0, false, f.core.colours.maps[2]};
  draw_earnings_chart(s, r);
  // H = 480: bars from row 479 up to 448 - value x 448 / 200.
  EXPECT_EQ(f.pixel(20, 224), 1);  // half height
  EXPECT_EQ(f.pixel(20, 223), 0);
  EXPECT_EQ(f.pixel(60, 0), 1);     // full height
  EXPECT_EQ(f.pixel(100, 448), 1);  // none: the top stays on the base
  EXPECT_EQ(f.pixel(100, 300), 0);
  EXPECT_EQ(f.pixel(140, 300), 0);   // negative: no bar, but its value
  EXPECT_EQ(f.pixel(300, 447), 15);  // the line across at H - 33
  EXPECT_TRUE(shows_text(f, 4, 450, "1991", 1));
  EXPECT_TRUE(shows_text(f, 8, 460, "MAR", 1));
  EXPECT_TRUE(shows_text(f, 48, 460, "JUN", 1));
  EXPECT_TRUE(shows_text(f, 92, 470, "0", 1));
  // A loss is labelled as the loss it is, not as no earnings.
  EXPECT_TRUE(shows_text(f, 132, 470, "-50", 1));
  EXPECT_TRUE(shows_text(f, 10, 15, "  STOCK =", 8));
  const auto d = zeb::testing::compare_with_golden(f.graphics.frame, "earnings_chart");
  EXPECT_TRUE(d.readable && d.differing == 0) << d.describe();

  // All earnings 0 or below: frame and caption only.
  for (int q = 0; q < 4; ++q) r.set_earnings(q, -1);
  draw_earnings_chart(s, r);
  EXPECT_EQ(f.pixel(20, 300), 0);
  EXPECT_EQ(f.count(1, 0, 0, 639, 479), 0);
}

// A notes column's text starts on the line below its legend: the legend
// line holds the legend alone.
TEST(GraphDrawTest, NotesTextStandsBelowTheLegend) {
  const std::filesystem::path root = zeb::testing::fresh_temp_dir("notes");
  std::filesystem::create_directories(root / "ZEB2" / "NOTES");
  ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "NOTES" / "AA.NOT", "FIRST LINE OF NOTES\r\nSECOND\r\n"));
  GraphFixture f;
  f.core.dos = DosFileSystem(root);
  f.set(0, 0, {31, 0, 501}, "MY NOTES");  // colour 5, the full screen
  ASSERT_TRUE(f.draw());
  // The legend " [1] MY NOTES" at m + 14 = 86, band top + 20; nothing else
  // of colour 5 on its rows.
  EXPECT_TRUE(shows_text(f, 86, 20, " [1] MY NOTES", 5));
  EXPECT_EQ(f.count(5, 0, 20, 639, 27), zeb::testing::text_ink(" [1] MY NOTES"));
  // The notes at x = 78 from the next line (y = 30), 10 pixels apart.
  EXPECT_TRUE(shows_text(f, 78, 30, "FIRST LINE OF NOTES", 5));
  EXPECT_TRUE(shows_text(f, 78, 40, "SECOND", 5));
  std::filesystem::remove_all(root);
}

// The start code's year is read as the calendar reads two-digit years
// (below 40 is 20xx), as the earnings screen and functions read it; a
// quarter 0 ending in December counts back into the year before.
TEST(GraphDrawTest, EarningsChartYearsFollowTheCalendar) {
  struct Case {
    int16_t code;
    const char* first_year;
    const char* first_month;
    int fifth_x;  // quarter 4, a year later
    const char* fifth_year;
  } cases[] = {
      {1201, "2001", "MAR", 164, "2002"},
      {1239, "2039", "MAR", 164, "2040"},
      {1240, "1940", "MAR", 164, "1941"},
      {900, "1999", "DEC", 164, "2000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GraphFixture f;
    StockRecord& r = f.stocks.records()[1];
    for (int q = 0; q < 16; ++q) r.set_earnings(q, 100);
    r.set_earnings(kEarningsStartCode, c.code);
    gfx::set_graph_mode(f.graphics, 2);
    GraphScreen s{f.graphics, 10, 1, 37, 0, false, f.core.colours.maps[2]};
    draw_earnings_chart(s, r);
    EXPECT_TRUE(shows_text(f, 4, 450, c.first_year, 1));
    EXPECT_TRUE(shows_text(f, 8, 460, c.first_month, 1));
    EXPECT_TRUE(shows_text(f, c.fifth_x, 450, c.fifth_year, 2));
  }
}

TEST(GraphDrawTest, NotesFileNamesAndLines) {
  EXPECT_EQ(notes_file_name("\\ZEB2\\NOTES\\", "AB     "), "\\ZEB2\\NOTES\\AB.NOT");
  EXPECT_EQ(notes_file_name("\\ZEB2\\NOTES      ", "ABCDEFG"), "\\ZEB2\\NOTES\\ABCDEFG.NOT");
  EXPECT_EQ(notes_file_name("C:\\N", std::string("IBM\0\0\0\0", 7)), "C:\\N\\IBM.NOT");
  GraphFixture f;
  gfx::set_graph_mode(f.graphics, 2);
  GraphScreen s{f.graphics, 10, 1, 37, 0, false, f.core.colours.maps[2]};
  draw_notes(s, {std::string(100, 'X'), "SECOND"}, 22, 15);
  EXPECT_TRUE(shows_text(f, 78, 22, std::string(69, 'X'), 15));
  EXPECT_EQ(f.count(15, 78 + 69 * 8, 22, 639, 29), 0);
  EXPECT_TRUE(shows_text(f, 78, 32, "SECOND", 15));
}

}  // namespace
}  // namespace zeb::graph
