#include "analyzer/screens/graph_draw.h"

#include <algorithm>
#include <cstdio>

#include "analyzer/engine/function_table.h"
#include "core/base/dos_text.h"
#include "core/base/text_format.h"
#include "core/gfx/draw.h"
#include "core/market/calendar.h"

namespace zeb::graph {
namespace {

constexpr int kNotesX = 78;
constexpr int kNotesLineHeight = 10;
constexpr size_t kNotesLineLength = 69;
constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A C string field of a record: up to its first zero byte.
std::string c_field(const std::string& s) { return s.substr(0, s.find('\0')); }

// Trailing zero bytes go as well as blanks, so a field of blanks alone comes out empty.
std::string trim_right(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Bands drawn at their place, or the whole plot height at full width while
// zoomed.
struct ColumnPlace {
  GraphPlace g;
  BandTwelfths rows;
  int top = 0;  // pixel rows
  int bottom = 0;
  int left = 0;  // pixel columns the band lines span
  int right = 0;
};

// While zoomed, the band's own rows and half are dropped and the column gets all twelve twelfths
// at full width, so the later steps need no zoom case. Otherwise half 1 ends at the middle, half 2
// starts there and half 0 spans the plot. Band 3 covers twelfths 4 to 8, which at a height unit of
// 37 is pixel rows 148 to 296.
ColumnPlace place_of(const GraphScreen& s, const TablePlot& plot, const Column& col) {
  ColumnPlace p;
  p.g = graph_place(col);
  if (plot.zoom != 0) {
    p.g.half = 0;
    p.rows = {0, kTwelfths};
  } else {
    p.rows = band_twelfths(p.g.band);
  }
  p.top = p.rows.top * s.height_unit;
  p.bottom = p.rows.bottom * s.height_unit;
  const PlotArea& a = plot.area;
  p.left = p.g.half == 2 ? a.m + a.half() : a.m;
  p.right = p.g.half == 1 ? a.m + a.half() : a.r;
  return p;
}

void draw_frame_and_grids(GraphScreen& s, const PlotArea& a) {
  gfx::Graphics& g = s.g;
  const int bottom = s.bottom();
  gfx::set_line_style(g, gfx::kSolidPattern, gfx::kThickWidth);
  gfx::set_colour(g, s.colour(kColourFrame));
  gfx::move_to(g, a.m, 1);
  gfx::line_to(g, a.r, 1);
  gfx::line_to(g, a.r, bottom);
  gfx::line_to(g, a.m, bottom);
  gfx::line_to(g, a.m, 1);
  gfx::set_line_style(g, kGridPattern, gfx::kNormalWidth);
  // The map entry is tested rather than colour(), which under palette programming returns the
  // index itself and so is never 0 here; a zero entry switches the grid off.
  if (s.colour_map[kColourHorizontalGrid] != 0) {
    gfx::set_colour(g, s.colour(kColourHorizontalGrid));
    for (int y = s.height_unit; y < bottom && s.height_unit > 0; y += s.height_unit)
      gfx::line(g, a.m + 1, y, a.r - 1, y);
  }
  if (s.colour_map[kColourVerticalGrid] != 0) {
    gfx::set_colour(g, s.colour(kColourVerticalGrid));
    for (int q = 1; q <= 9; ++q) {
      const int x = std::max(a.m, q * a.n * a.p / 10 + a.m - 6);
      gfx::line(g, x, 1, x, bottom - 1);
    }
  }
}

void draw_band_lines(GraphScreen& s, const ColumnPlace& p, const PlotArea& a) {
  gfx::Graphics& g = s.g;
  gfx::set_line_style(g, gfx::kSolidPattern, gfx::kThickWidth);
  gfx::set_colour(g, s.colour(kColourBandLines));
  // Edges that fall on the frame are left out, so a zoomed band gets no line at all.
  if (p.rows.top != 0) gfx::line(g, p.left, p.top, p.right, p.top);
  if (p.rows.bottom != kTwelfths) gfx::line(g, p.left, p.bottom, p.right, p.bottom);
  if (p.g.half != 0) gfx::line(g, a.m + a.half(), p.top, a.m + a.half(), p.bottom);
}

// The values plotted, oldest first: the n days ending with the end position.
int first_day_index(const TablePlot& plot) {
  const int end_index =
      ((plot.area.end - plot.current_day + 259) % kTradingDays + kTradingDays) % kTradingDays;
  return end_index - plot.area.n + 1;
}

// Returns whether anything was drawn (the line's end is then the position).
bool draw_plot(GraphScreen& s, const TablePlot& plot, int c, const ColumnPlace& p, const PlotScale& scale,
               bool volume) {
  if (!scale.drawable()) return false;
  gfx::Graphics& g = s.g;
  const PlotArea& a = plot.area;
  const int x0 = a.x0 + (p.g.half == 2 ? a.half() : 0);
  const bool half = p.g.half != 0;
  const int first = first_day_index(plot);
  gfx::set_line_style(g, gfx::kSolidPattern, gfx::kNormalWidth);
  gfx::set_colour(g, s.colour(p.g.colour));
  bool drawn = false;
  for (int i = 0; i < a.n; ++i) {
    const int index = first + i;
    if (index < 0 || index >= kTradingDays) continue;
    const int32_t v = plot.results.value(c, index);
    if (v == kNoData) continue;
    const int y = value_row(v, scale, p.top, p.bottom);
    if (volume) {
      const int x = x0 + (half ? i * a.p / 2 : i * a.p);
      gfx::line(g, x, p.bottom, x, y);
      gfx::move_to(g, x, y);
    } else {
      const int x = std::max(x0, x0 + (half ? (i + 1) * a.p / 2 : (i + 1) * a.p) - 6);
      if (drawn) {
        gfx::line_to(g, x, y);
      } else {
        gfx::move_to(g, x, y);
      }
    }
    drawn = true;
  }
  return drawn;
}

// Right-hand labels need room beyond the plots. In width class 1 at time scale 0 the plots end at
// 592, leaving about 40 pixels for eight characters, so none are written; at scale 1 they end at
// 512 and the labels fit.
bool scale_labels_allowed(int side, bool volume, int time_scale, int width_class) {
  if (volume) return side == 1 ? time_scale <= 7 : time_scale >= 1 && time_scale <= 7;
  if (side == 1) return true;
  return time_scale <= 7 && (width_class == 2 || time_scale != 0);
}

void draw_scale_labels(GraphScreen& s, const PlotArea& a, const ColumnPlace& p, int side,
                       const PlotScale& scale, bool volume) {
  if (!scale_labels_allowed(side, volume, s.time_scale, s.width_class)) return;
  const bool ends_left_out = s.display_type <= 5 || s.display_type == 7;
  const int x = side == 1 ? 2 : a.r + 4;
  gfx::set_colour(s.g, s.colour(p.g.colour));
  for (int i = 0; i <= scale.height; ++i) {
    const bool end = i == 0 || i == scale.height;
    if (end && ends_left_out) continue;
    // Each label is centred on its grid line, and the end labels are pulled 10 pixels into the
    // band so that bands meeting at a row don't write over each other. For rows 148 to 296 the
    // ends are written at 154 and 282.
    int y = p.bottom - i * s.height_unit - 4;
    if (i == 0) y -= 10;
    if (i == scale.height) y += 10;
    const int32_t value = wrap_add(scale.bottom, wrap_mul(i, scale.step));
    gfx::out_text_at(s.g, x, y, scale_label_text(value, volume));
  }
}

// The legend line's y in a band (its top + 20, or + 14 on display type 8).
int legend_y(const GraphScreen& s, const ColumnPlace& p) { return p.top + (s.display_type == 8 ? 14 : 20); }

void draw_legend(GraphScreen& s, const TablePlot& plot, int c, const ColumnPlace& p) {
  const int side = plot.sides.side[static_cast<size_t>(c)];
  const bool right_legend = plot.sides.right_legend[static_cast<size_t>(c)];
  const int colour = s.colour(p.g.colour);
  if (colour == 0 || !(side == 1 || (right_legend && p.g.half == 2))) return;
  const PlotArea& a = plot.area;
  const int x = a.m + (p.g.half == 2 ? a.half() : 0) + 14;
  const int y = legend_y(s, p);
  const std::string name = trim_right(c_field(plot.tables.name(plot.table, c).text()));
  gfx::set_colour(s.g, colour);
  gfx::out_text_at(s.g, x, y, format_text(" [%d] %s", c + 1, name.c_str()));
}

}  // namespace

int GraphScreen::colour(int k) const {
  k = std::clamp(k, 0, 15);
  // Under palette programming the pixels hold graph colour numbers and load_palette gives them
  // their colours; otherwise the map is applied here, cut to the 16 pixel values.
  return palette_programming ? k : colour_map[static_cast<size_t>(k)] & 15;
}

void GraphScreen::load_palette() {
  for (int i = 0; i < 16; ++i)
    g.frame.palette[static_cast<size_t>(i)] =
        palette_programming ? static_cast<uint8_t>(colour_map[static_cast<size_t>(i)] & 63)
                            : gfx::kDefaultPalette[static_cast<size_t>(i)];
}

std::string scale_label_text(int32_t value, bool volume) {
  if (volume) return format_text("%8ld", static_cast<long>(value));
  if (value < 0) {
    // Widened before negating, since the lowest 32-bit value has no positive counterpart. -1234
    // gives "-  12.34" and 1234 gives "   12.34", both eight characters wide.
    const int64_t a = -static_cast<int64_t>(value);
    return format_text("-%4ld.%2.2d", static_cast<long>(a / 100), static_cast<int>(a % 100));
  }
  return format_text(" %4ld.%2.2d", static_cast<long>(value / 100), static_cast<int>(value % 100));
}

PlotEnd draw_table(GraphScreen& s, const TablePlot& plot) {
  gfx::Graphics& g = s.g;
  if (plot.clear) {
    if (s.palette_programming) {
      g.frame.palette[0] = static_cast<uint8_t>(s.colour_map[0] & 63);
    } else {
      gfx::set_background(g, 0);
    }
    gfx::clear_device(g);
  }
  draw_frame_and_grids(s, plot.area);
  const std::vector<ValueRange> ranges = column_ranges(plot.tables, plot.table, plot.results);
  // The columns after an empty or NULL column were not evaluated: nothing
  // of them is drawn.
  const int columns = std::min(plot.tables.max_columns, plot.results.evaluated);
  for (int c = 0; c < columns; ++c) {
    const Column& col = plot.tables.column(plot.table, c);
    const FunctionInfo& info = function_info(col.code());
    if (info.graph.use == GraphUse::kSkipped) continue;
    if (info.graph.use == GraphUse::kChain) {
      if (plot.can_chain) return PlotEnd::kChain;
      continue;
    }
    if (info.graph.use == GraphUse::kTable) return PlotEnd::kComparison;
    const ColumnPlace p = place_of(s, plot, col);
    if (p.g.band == 0) continue;
    if (plot.zoom != 0 && graph_place(col).remainder() != plot.zoom) continue;
    draw_band_lines(s, p, plot.area);
    if (info.graph.use == GraphUse::kNotes) {
      // The notes start on the line below the legend, not over it.
      if (plot.notes) draw_notes(s, plot.notes(), legend_y(s, p) + kNotesLineHeight, p.g.colour);
    } else {
      const bool volume = info.volume;
      const PlotScale scale = plot_scale(ranges[static_cast<size_t>(c)], p.rows.height(), volume);
      if (draw_plot(s, plot, c, p, scale, volume) && info.graph.mark != 0) {
        gfx::move_by(g, -6, 0);
        gfx::out_text(g, std::string(1, info.graph.mark));
      }
      const int side = plot.sides.side[static_cast<size_t>(c)];
      if (side != 0 && column_has_data(plot.results, c))
        draw_scale_labels(s, plot.area, p, side, scale, volume);
    }
    draw_legend(s, plot, c, p);
  }
  return PlotEnd::kDone;
}

int32_t caption_price(const StockRecord& record, int current_day) {
  int slot = ((current_day % kTradingDays) + kTradingDays) % kTradingDays;
  if (record.dollars(slot) == 0 && record.volume_field(slot) == 0)
    slot = (slot + kTradingDays - 1) % kTradingDays;
  return 100 * record.dollars(slot) + record.volume_field(slot) % 100;
}

void draw_caption(GraphScreen& s, const PlotArea& a, const Caption& c) {
  gfx::Graphics& g = s.g;
  // Sets the position once; each piece of text after it continues where the last one ended, so the
  // pieces must stay in this order.
  gfx::move_to(g, a.m + 2, s.bottom() + 22);
  auto words = [&](const std::string& text) {
    gfx::set_colour(g, s.colour(kColourCaptionWords));
    gfx::out_text(g, text);
  };
  auto values = [&](const std::string& text) {
    gfx::set_colour(g, s.colour(kColourCaptionValues));
    gfx::out_text(g, text);
  };
  if (c.stock_dependent) {
    words("PRICE = ");
    values(format_text("$%d.%2.2d", static_cast<int>(c.price_cents / 100),
                       static_cast<int>(c.price_cents % 100)));
    words("  STOCK =");
    values(" " + c_field(c.symbol));
  }
  if (c.company_option && c.stock_dependent) {
    values("  " + c_field(c.company));
  } else {
    words("  TABLE =");
    values(" " + c_field(c.table_name));
  }
}

void draw_time_axis(GraphScreen& s, const PlotArea& a, bool full_width, const CalendarState& calendar) {
  const auto month_of = [&](int day) { return slot_date(calendar, day).month; };
  for (const AxisLabel& l : axis_labels(a, s.width_class, s.time_scale, full_width, month_of)) {
    const CalendarDate date = slot_date(calendar, l.day - 1);
    gfx::set_colour(s.g, s.colour(kColourDayNumbers));
    gfx::out_text_at(s.g, l.day_x, s.bottom() + 3, format_text("%d", l.day));
    gfx::set_colour(s.g, s.colour(kColourDates));
    gfx::out_text_at(s.g, l.date_x, s.bottom() + 13, format_text("%d/%2.2d", date.month, date.day));
  }
}

void draw_pause_message(GraphScreen& s, const PlotArea& a, bool enabled) {
  const int x = a.m + 450, y = s.bottom() + 22;
  // The message replaces the one before it rather than drawing over it.
  gfx::set_colour(s.g, 0);
  // Fourteen characters is the length of both messages, the first being padded with a blank.
  gfx::bar(s.g, x, y, x + 14 * gfx::kCharWidth - 1, y + gfx::kCharHeight - 1);
  gfx::set_colour(s.g, s.colour(kColourCaptionWords));
  gfx::out_text_at(s.g, x, y, enabled ? "PAUSE ENABLED " : "PAUSE DISABLED");
}

void draw_message(GraphScreen& s, const PlotArea& a, const std::string& text) {
  const int x = a.m + 2, y = s.bottom() + 22;
  const size_t room = static_cast<size_t>(std::max(0, (gfx::max_x(s.g) + 1 - x) / gfx::kCharWidth));
  // A long message keeps its end, where a file's name is.
  const std::string shown =
      text.size() <= room || room < 3 ? text : "..." + text.substr(text.size() - room + 3);
  gfx::set_colour(s.g, 0);
  gfx::bar(s.g, x, y, gfx::max_x(s.g), y + gfx::kCharHeight - 1);
  gfx::set_colour(s.g, s.colour(kColourFrame));
  gfx::out_text_at(s.g, x, y, shown);
}

void draw_notes(GraphScreen& s, const std::vector<std::string>& lines, int y, int colour) {
  gfx::set_colour(s.g, s.colour(colour));
  for (const std::string& line : lines) {
    if (y > gfx::max_y(s.g)) break;
    gfx::out_text_at(s.g, kNotesX, y, line.substr(0, kNotesLineLength));
    y += kNotesLineHeight;
  }
}

std::string notes_file_name(const std::string& note_directory, const std::string& symbol) {
  // The 50-character cut comes before the search for a blank. "C:\NOTES" followed by blanks
  // becomes "C:\NOTES\", and an empty directory becomes a single backslash.
  std::string dir = note_directory.substr(0, std::min<size_t>(note_directory.size(), 50));
  dir = dir.substr(0, dir.find(' '));
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  std::string sym = trim_right(c_field(symbol.substr(0, std::min<size_t>(symbol.size(), 7))));
  return dir + sym + ".NOT";
}

std::vector<std::string> read_notes(const CoreState& core, const std::string& symbol) {
  std::vector<std::string> lines;
  const std::filesystem::path path =
      core.dos.host_path(notes_file_name(core.files[SystemFile::kNotesDirectory], symbol));
  std::string text;
  if (path.empty() || !read_dos_text(path, text).is_ok()) return lines;
  size_t start = 0;
  while (start < text.size()) {
    // A last line without a line end is still taken, a final line end adds no empty line, and
    // blank lines within the text are kept.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void draw_earnings_chart(GraphScreen& s, const StockRecord& record) {
  gfx::Graphics& g = s.g;
  const int h = s.display_type == 9 || s.display_type == 10 ? 480 : s.display_type == 1 ? 200 : 348;
  gfx::clear_device(g);
  gfx::set_line_style(g, gfx::kSolidPattern, gfx::kNormalWidth);
  gfx::set_colour(g, s.colour(kColourFrame));
  gfx::move_to(g, 0, 0);
  gfx::line_to(g, 639, 0);
  gfx::line_to(g, 639, h - 1);
  gfx::line_to(g, 0, h - 1);
  gfx::line_to(g, 0, 0);
  gfx::line(g, 0, h - 33, 639, h - 33);
  gfx::set_colour(g, s.colour(kColourCaptionWords));
  gfx::out_text_at(g, 10, 15, "  STOCK =");
  gfx::set_colour(g, s.colour(kColourCaptionValues));
  gfx::out_text(g, " " + c_field(record.name()));
  int32_t top = 0;
  for (int q = 0; q < 16; ++q) top = std::max<int32_t>(top, record.earnings(q));
  if (top <= 0) return;
  const int code = record.earnings(kEarningsStartCode);
  // The start code's two-digit year as the calendar reads every year.
  int month = code / 100 - 9, year = full_year(code % 100);
  if (month < 1) {
    month += 12;
    year -= 1;
  }
  for (int q = 0; q < 16; ++q) {
    // A loss has no bar, but its label says the loss: a 0 there would read
    // as a quarter without earnings.
    const int32_t value = std::max<int32_t>(record.earnings(q), 0);
    const int x = 40 * q;
    gfx::set_colour(g, s.colour(1 + q / 4));
    gfx::out_text_at(g, x + 4, h - 30, format_text("%d", year));
    gfx::out_text_at(g, x + 8, h - 20, month >= 1 && month <= 12 ? kMonthNames[month - 1] : "???");
    gfx::out_text_at(g, x + 12, h - 10, format_text("%d", static_cast<int>(record.earnings(q))));
    const int bar_top = h - 32 - static_cast<int>(wrap_div(wrap_mul(value, h - 32), top));
    gfx::move_to(g, x, h - 1);
    gfx::line_to(g, x, bar_top);
    gfx::line_to(g, x + 40, bar_top);
    gfx::line_to(g, x + 40, h - 1);
    gfx::line_to(g, x, h - 1);
    month += 3;
    if (month > 12) {
      month -= 12;
      year += 1;
    }
  }
}

}  // namespace zeb::graph
