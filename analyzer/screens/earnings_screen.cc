/*
 * Shows the earnings of one stock at a time and redraws the whole window for another. Each pass of
 * the loop settles the current stock, loads the earnings, copies the stock's record and draws the
 * header and both panels from that copy. A button press changes the current stock and ends the
 * window, so the next pass starts over with the new stock; closing the window leaves the loop.
 */
#include "analyzer/screens/earnings_screen.h"

#include <string>

#include "analyzer/engine/earnings_summary.h"
#include "analyzer/screens/main_screen.h"
#include "analyzer/screens/screen_parts.h"
#include "core/base/text_format.h"
#include "core/market/stock_records.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

enum class EarningsCommand { kNextSymbol = 1, kPreviousSymbol = 2 };

// Tells print_number to add no minus; it is not a valid column.
constexpr int kNoMinus = -1;
constexpr int kFirstQuarterRow = 4;
constexpr int kPanelBlank = 36;
constexpr int kHeaderBoxStyle = 1;
constexpr int kPanelBoxStyle = 1;

// A number where the screen shows it, its minus (if any) at `minus_col`.
void print_number(ui::Window& w, int row, int col, int minus_col, int32_t value, uint8_t attr) {
  // The number goes first because the minus may fall inside its field: a sum is printed at column
  // 55 with its minus at 55 as well, and the text would otherwise cover it.
  w.print(row, col, earnings_number_text(value), attr);
  if (value < 0 && minus_col != kNoMinus) w.print(row, minus_col, "-", attr);
}

void print_growth(ui::Window& w, int row, int col, int growth, uint8_t attr) {
  // The minus has a fixed column left of the field: -12 at column 65 shows " 12%" there and the
  // minus at 64.
  w.print(row, col, format_text("%3d%%", growth < 0 ? -growth : growth), attr);
  if (growth < 0) w.print(row, col - 1, "-", attr);
}

void draw_quarter_panel(ui::Window& w, const StockRecord& record, uint8_t attr) {
  // Clears columns 41 to 76 between the box sides. Row 1 is cleared as well, so the box must be
  // drawn afterwards to put its top line there.
  for (int r = 1; r <= 19; ++r) w.print(r, 41, std::string(kPanelBlank, ' '), attr);
  w.draw_box(1, 40, 20, 77, kPanelBoxStyle, attr);
  w.print(2, 41, " QTR YR   QTR   YEAR    QTR   YEAR  ", attr);
  w.print(3, 41, " --- --  -----  -----  -----  ----- ", attr);
  const auto rows = quarter_rows(record);
  for (int q = 0; q < kQuarters; ++q) {
    const QuarterRow& r = rows[static_cast<size_t>(q)];
    // Sixteen quarters fill rows 4 to 19, right above the box's bottom line at 20.
    const int row = kFirstQuarterRow + q;
    w.print(row, 42, month_name(r.month), attr);
    w.print(row, 46, format_text("%2.2d", r.year), attr);
    print_number(w, row, 48, 49, r.earnings, attr);
    // Quarters without a sum or growth leave those columns blank; one flag covers both growth
    // rates.
    if (r.has_sum) print_number(w, row, 55, 55, r.sum, attr);
    if (r.has_growth) {
      print_growth(w, row, 65, r.quarter_growth, attr);
      print_growth(w, row, 72, r.annual_growth, attr);
    }
  }
}

void draw_valuation_panel(ui::Window& w, const StockRecord& record, const CalendarState& calendar,
                          uint8_t attr) {
  // The blanks also cover column 2 and row 14, which belong to the frame, so the box has to be
  // drawn after them.
  for (int r = 14; r <= 19; ++r) w.print(r, 2, std::string(kPanelBlank, ' '), attr);
  w.draw_box(14, 2, 20, 38, kPanelBoxStyle, attr);
  w.print(15, 14, " LOW    HIGH    LAST    ", attr);
  w.print(16, 12, " ------  ------  ------   ", attr);
  w.print(17, 5, "PRICE: ", attr);
  w.print(18, 5, " EPS : ", attr);
  w.print(19, 5, "  PE : ", attr);
  const Valuation v = valuation(record, calendar);
  // Columns 12, 20 and 28 stand for low, high and last or current. The EPS row alone passes a
  // minus column, one to the right of the number's start.
  print_number(w, 17, 12, kNoMinus, v.low_price, attr);
  print_number(w, 17, 20, kNoMinus, v.high_price, attr);
  print_number(w, 17, 28, kNoMinus, v.last_price, attr);
  print_number(w, 18, 12, 13, v.eps_low, attr);
  print_number(w, 18, 20, 21, v.eps_high, attr);
  print_number(w, 18, 28, 29, v.eps_current, attr);
  print_number(w, 19, 12, kNoMinus, v.pe_low, attr);
  print_number(w, 19, 20, kNoMinus, v.pe_high, attr);
  print_number(w, 19, 28, kNoMinus, v.pe_current, attr);
}

}  // namespace

void run_earnings_screen(ui::Kit& kit, const EarningsRun& s) {
  StockRecords& stocks = s.stocks;
  while (true) {
    enter_screen(kit, s.screen, s.core, ScreenNumber::kEarnings);
    step_current_stock(s.current_stock, stocks, 0);
    const int n = s.current_stock;
    // Without a record for the stock the screen ends before a window is opened.
    if (!stocks.get(n)) return;
    auto w = open_window(kit, {.top = 1, .left = 0, .bottom = 23, .right = 79, .title = "  EARNINGS DATA  "});
    // Reads the earnings file once per cache window; the stock is current
    // again afterwards. Its status is left: without an earnings file (the
    // reader logs one it could not open) the screen shows the stock's
    // earnings as they stand, and the fetch below fetches it again.
    stocks.load_earnings();
    const StockRecord record = stocks.fetch(n);
    const TextAttributes& a = s.screen.attributes;
    w->draw_box(1, 2, 4, 38, kHeaderBoxStyle, a.header);
    w->print(2, 3, format_text("           SYMBOL : %4.4d           ", n), a.header);
    w->print(3, 3, "           NAME :                  ", a.header);
    w->print(3, 21, record.symbol_trimmed(), a.header);
    draw_quarter_panel(*w, record, a.title);
    draw_valuation_panel(*w, record, s.core.calendar, a.title);
    auto on_press = [&s](ui::Button& b) {
      // Two buttons share this handler; whatever is not NEXT SYMBOL steps back.
      const int step =
          b.command().as<EarningsCommand>() == EarningsCommand::kNextSymbol ? kStepNext : kStepPrevious;
      // Stepping wraps: past the last stock to the index average and back.
      step_current_stock(s.current_stock, s.stocks, step);
      s.screen.screen_number = ScreenNumber::kEarnings;
    };
    w->add_button({.row = 7,
                   .col = 8,
                   .label = "       NEXT SYMBOL       ",
                   .command = EarningsCommand::kNextSymbol,
                   .help_key = "Y01",
                   .group_start = true,
                   .ends = true,
                   .on_press = on_press});
    w->add_button({.row = 11,
                   .col = 8,
                   .label = "     PREVIOUS SYMBOL     ",
                   .command = EarningsCommand::kPreviousSymbol,
                   .help_key = "Y02",
                   .ends = true,
                   .on_press = on_press});
    // Esc or the right mouse button leaves the screen.
    if (run_window(kit, *w, s.screen, s.core, ScreenKind::kButtons).closed()) return;
  }
}

}  // namespace zeb
