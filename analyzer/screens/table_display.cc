#include "analyzer/screens/table_display.h"

#include <algorithm>
#include <cstdio>

#include "analyzer/engine/function_table.h"
#include "analyzer/engine/value_text.h"
#include "analyzer/screens/screen_parts.h"
#include "core/market/stock_records.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

// The heading lines and the row labels (DAY and DATE, # and SYMBOL) stay in
// view while the values scroll.
const ui::WindowSpec kWindow{.top = 0,
                             .left = 0,
                             .bottom = 23,
                             .right = 78,
                             .title = "  Table Function Values  ",
                             .scroll_rows = kTableAreaRows,
                             .scroll_cols = kTableAreaCols,
                             .frozen_rows = kTableHeadingRows,
                             .frozen_cols = kTableLabelCols};
constexpr int kValueColumn = 13, kValueStep = 10;
constexpr size_t kLogFieldWidth = 12;
constexpr const char* kStatLabels[3] = {"AVG", "MIN", "MAX"};

class PageWriter {
 public:
  PageWriter(const TablePageInput& in, TablePage& page) : in_(in), page_(page) {}

  // Rows are added on demand, filled with blanks, so text may be put in any row order. Rows
  // outside the area are dropped and text is cut at its right edge; col itself must not be
  // negative.
  void put(int row, int col, std::string_view text) {
    if (row < 0 || row >= kTableAreaRows) return;
    if (static_cast<int>(page_.rows.size()) <= row)
      page_.rows.resize(row + 1, std::string(kTableAreaCols, ' '));
    std::string& line = page_.rows[row];
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) < kTableAreaCols; ++i)
      line[col + i] = text[i];
  }
  void log(std::string_view text) {
    if (in_.with_log) page_.log += text;
  }

 private:
  const TablePageInput& in_;
  TablePage& page_;
};

bool used(const Column& c) { return c.code() != 0; }
bool volume(const Column& c) { return function_info(c.code()).volume; }
// Whether a column of a comparison table has a value for each stock row:
// the comparison functions do (empty and notes columns hold zeros there);
// a per-day function in such a table has none, and its stock rows would
// show what an earlier evaluation left.
bool per_stock(const Column& c) {
  const FunctionKind k = function_info(c.code()).kind;
  return k == FunctionKind::kComparison || k == FunctionKind::kEmpty || k == FunctionKind::kNotes;
}

}  // namespace

TablePage build_table_page(const TablePageInput& in) {
  TablePage page;
  PageWriter out(in, page);
  const AnalysisTables& t = in.tables;
  const int table = in.table;
  const int slots = t.max_columns;
  const bool comparison = t.is_comparison(table);
  const int count = in.stocks.count();
  const int rows =
      comparison ? comparison_page_rows(count, in.page_start, in.settings.stocks_per_page) : kTradingDays;
  const int shown = t.shown_columns(table);
  const char sort = t.table(table).sort_setting();

  char line[96];
  out.log("\n\n TORVELANIC STOCK ANALYSIS");
  std::snprintf(line, sizeof line, "\n\n TABLE  %4.4d : %s\n", table + 1,
                padded(t.table(table).name(), kNameLength).c_str());
  out.log(line);
  std::snprintf(line, sizeof line, " SYMBOL %4.4d : %s\n", in.stock, padded(in.symbol, 7).c_str());
  out.log(line);

  evaluate_table(t, EvalRequest{table, in.stock, in.page_start}, in.result, in.stocks, in.calendar,
                 in.settings, in.kept);
  std::vector<int> order;
  if (comparison) order = comparison_row_order(in.result, in.page_start, rows, sort);

  // Headings.
  out.put(2, 0, comparison ? " #   SYMBOL " : "DAY   DATE  ");
  out.put(3, 0, comparison ? "---- -------" : "--- --------");
  std::vector<ColumnHeading> headings(slots);
  for (int c = 0; c < slots; ++c) headings[c] = column_heading(t.name(table, c).text());
  for (int c = 0; c < std::min(slots, kShownColumnSlots); ++c) {
    for (int i = 0; i < 3; ++i) out.put(i, kValueColumn + kValueStep * c, headings[c].lines[i]);
    if (shown < kShownColumnSlots && c < shown) out.put(3, kValueColumn + kValueStep * c, "---------");
  }
  for (int i = 0; i < 3; ++i) {
    out.log(i < 2 ? "\n                " : comparison ? "\n  #    SYMBOL   " : "\n DAY    DATE    ");
    for (int c = 0; c < slots; ++c) out.log(" " + headings[c].lines[i] + "  ");
  }
  out.log("\n ---  --------  ");
  for (int c = 0; c < slots; ++c)
    if (used(t.column(table, c))) out.log("----------  ");

  // Rows: labels, then the values of every used slot.
  auto values = [&](int r, auto value_of) {
    for (int c = 0; c < slots; ++c) {
      const Column& col = t.column(table, c);
      if (!used(col)) continue;
      const int32_t v = value_of(c);
      if (c < kShownColumnSlots)
        out.put(r + 4, kValueColumn + kValueStep * c, value_screen_text(v, volume(col)));
      // A column after the one that ended the evaluation has no values:
      // its log field stays blank (the screen shows "No Data").
      out.log(c < in.result.evaluated ? value_log_text(v, volume(col)) : std::string(kLogFieldWidth, ' '));
    }
  };
  for (int r = 0; r < rows; ++r) {
    if (comparison) {
      const int entry = order[r];
      const int number = entry + 1 > count ? 0 : entry + 1;
      const std::string symbol = in.stocks.symbol(number);
      page.last_stock = number;
      out.put(r + 4, 0, stock_row_label(r, symbol));
      out.log(stock_row_log_start(r, symbol));
      values(r, [&](int c) {
        return per_stock(t.column(table, c)) ? in.result.stock_slot(c)[entry - in.page_start] : kNoData;
      });
    } else {
      const int slot = slot_of_day(r, in.calendar.current_day);
      out.put(r + 4, 0, day_row_label(in.calendar, slot));
      out.log(day_row_log_start(in.calendar, slot));
      values(r, [&](int c) { return in.result.value(c, r); });
    }
  }
  for (int i = 0; i < 3; ++i) {
    out.put(rows + 4 + i, comparison ? 5 : 9, kStatLabels[i]);
    out.log(std::string(comparison ? "\n       " : "\n           ") + kStatLabels[i] +
            (comparison ? "       " : "  "));
    if (comparison) {
      values(rows + i, [&](int c) {
        return per_stock(t.column(table, c)) ? in.result.stock_slot(c)[rows + i] : kNoData;
      });
    } else {
      values(rows + i, [&](int c) { return in.result.value(c, kTradingDays + i); });
    }
  }
  return page;
}

void draw_table_page(ui::Window& window, const TablePage& page, uint8_t attr) {
  for (size_t r = 0; r < page.rows.size(); ++r) window.print(static_cast<int>(r), 0, page.rows[r], attr);
  // End shows the page's last rows (the current trading day, AVG, MIN, MAX).
  window.set_used_rows(static_cast<int>(page.rows.size()));
}

TableDisplayEnd run_table_display(ui::Kit& kit, const TableRun& s) {
  // The program-wide page start: the daily stock data screen's groups
  // start where the pages were left.
  int& page_start = s.page_start;
  page_start = 0;
  const int count = s.stocks.count();
  const int per_page = s.core.run.stocks_per_page;
  ui::Ending ending;
  while (true) {
    enter_screen(kit, s.screen, s.core, ScreenNumber::kTableDisplay);
    std::unique_ptr<ui::Window> w = open_window(kit, kWindow);
    // A stock that cannot be fetched is evaluated without data (the engine
    // fetches it again) and logged without a symbol, not under another's.
    const StockRecord* shown = s.stocks.get(s.current_stock);
    const TablePageInput input{s.tables,
                               s.tables.current,
                               s.results,
                               s.stocks,
                               s.core.calendar,
                               s.core.run,
                               s.engine,
                               s.current_stock,
                               shown ? shown->symbol_trimmed() : std::string(),
                               page_start,
                               s.table_log && s.core.log.on()};
    const TablePage page = build_table_page(input);
    if (page.last_stock >= 0) s.current_stock = page.last_stock;
    if (input.with_log) s.core.log.write(page.log);
    draw_table_page(*w, page, s.screen.attributes.label);

    ending = run_window(kit, *w, s.screen, s.core, ScreenKind::kTable);
    w.reset();

    const int step = ending.step();
    if (step == kStepTab) {
      if (per_page - 1 < count) {
        if (page_start + per_page > count) break;
        page_start += per_page;
      }
      continue;
    }
    if (step == kStepShiftTab) {
      if (per_page - 1 < count) {
        if (page_start < per_page) break;
        page_start -= per_page;
      }
      continue;
    }
    break;
  }
  return ending.key() == ui::kKeyF1 ? TableDisplayEnd::kF1 : TableDisplayEnd::kClosed;
}

}  // namespace zeb
