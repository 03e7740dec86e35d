// Drawing the graph screen into the framebuffer: the frame and grids, the
// plots of a table's columns with their band lines, scale labels and
// legends, the caption and the time axis; and the pictures that stand apart
// from the plots: a stock's notes text and its earnings bar chart. Nothing
// here waits or reads keys; a presenter shows the framebuffer afterwards.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "analyzer/engine/analysis_tables.h"
#include "analyzer/engine/evaluate.h"
#include "analyzer/screens/graph_layout.h"
#include "core/files/run_state.h"
#include "core/gfx/graphics.h"
#include "core/market/stock_record.h"

namespace zeb::graph {

// Fixed graph colours.
inline constexpr int kColourBackground = 0;
inline constexpr int kColourCaptionWords = 8;
inline constexpr int kColourCaptionValues = 9;
inline constexpr int kColourDayNumbers = 10;
inline constexpr int kColourDates = 11;
inline constexpr int kColourHorizontalGrid = 12;
inline constexpr int kColourVerticalGrid = 13;
inline constexpr int kColourBandLines = 14;
inline constexpr int kColourFrame = 15;

inline constexpr uint16_t kGridPattern = 0x0101;

// The screen the graphs go to: the graphics, the display type's geometry,
// the graph display's colour map and the time scale.
struct GraphScreen {
  gfx::Graphics& g;
  int display_type = 9;
  int width_class = 1;
  int height_unit = 37;
  int time_scale = 0;
  bool palette_programming = false;
  std::array<int16_t, 16> colour_map{};  // colour map 2

  int bottom() const { return 12 * height_unit; }
  // Graph colour k: the index itself under palette programming, else entry
  // k of the colour map.
  int colour(int k) const;
  // Loads the framebuffer palette: colour map 2 under palette programming,
  // else the default colours.
  void load_palette();
};

// What the plots of one table need.
struct TablePlot {
  const AnalysisTables& tables;
  int table = 0;
  const ResultTable& results;
  const ColumnSides& sides;
  const PlotArea& area;
  int current_day = 0;     // the current trading day (day index 259)
  int zoom = 0;            // 0, or the remainder of the zoomed band
  bool clear = true;       // a chained table draws over the one before
  bool can_chain = false;  // a chain column moves on to the next table
  // The notes of the current stock, for a notes column.
  std::function<std::vector<std::string>()> notes;
};

enum class PlotEnd {
  kDone,        // every column drawn
  kChain,       // a chain column: the next table continues this screen
  kComparison,  // a comparison column: the table is to be shown as text
};

// Clears (unless chained), draws the frame and grids, then each column in
// order until the end or a chain or comparison column.
PlotEnd draw_table(GraphScreen& screen, const TablePlot& plot);

// The caption line under the plots.
struct Caption {
  bool stock_dependent = false;
  bool company_option = false;  // bit 1 of the option bits
  int32_t price_cents = 0;
  std::string symbol;      // as the record holds it (7 characters)
  std::string company;     // 19 characters
  std::string table_name;  // 27 characters
};
void draw_caption(GraphScreen& screen, const PlotArea& area, const Caption& caption);

// The closing price the caption shows: the current trading day's, or the day
// before's when the current day holds neither dollars nor cents and volume.
int32_t caption_price(const StockRecord& record, int current_day);

// Day numbers and dates under the plots.
void draw_time_axis(GraphScreen& screen, const PlotArea& area, bool full_width,
                    const CalendarState& calendar);

// "PAUSE ENABLED " or "PAUSE DISABLED" beside the caption.
void draw_pause_message(GraphScreen& screen, const PlotArea& area, bool enabled);

// A line on the caption's place saying what a key did or why it did
// nothing (F8 without notes, F10), in graph colour 15 over a cleared strip;
// the next drawing of the graphs brings the caption back.
void draw_message(GraphScreen& screen, const PlotArea& area, const std::string& text);

// Notes lines at x = 78 from `y` down, 10 pixels apart, each cut at 69
// characters, in graph colour `colour`. A notes column's lines start on the
// line below its legend.
void draw_notes(GraphScreen& screen, const std::vector<std::string>& lines, int y, int colour);

// The notes file of a symbol: the note directory (up to its first blank, at
// most 50 characters, a backslash added), the symbol without its trailing
// blanks (at most 7 characters) and ".NOT".
std::string notes_file_name(const std::string& note_directory, const std::string& symbol);
// The lines of the notes file; none when it is missing.
std::vector<std::string> read_notes(const CoreState& core, const std::string& symbol);

// The earnings bar chart of a record: 16 quarters scaled to the largest.
void draw_earnings_chart(GraphScreen& screen, const StockRecord& record);

// The scale label text of a value: "%8ld" for volumes, else cents.
std::string scale_label_text(int32_t value, bool volume);

}  // namespace zeb::graph
