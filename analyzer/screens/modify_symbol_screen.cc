/*
 * Turns a stock's name, target prices and the pause settings into fixed-width texts, lets the user
 * edit them and stores them back. modify_symbol_fields() and apply_modify_symbol() are the two
 * directions and must agree on the character positions. run_modify_symbol() binds the texts to a
 * form and, once it closes, applies them inside change_and_write().
 */
#include "analyzer/screens/modify_symbol_screen.h"

#include <algorithm>
#include <cstdio>

#include "analyzer/screens/data_screen_parts.h"
#include "analyzer/screens/screen_parts.h"
#include "core/screens/screen_state.h"

namespace zeb {
namespace {

const ui::WindowSpec kWindow{.top = 7, .left = 20, .bottom = 16, .right = 59, .title = "  MODIFY SYMBOL  "};
constexpr int kLabelColumn = 1, kFieldColumn = 18;

// The fixed width is what dollars_of() and cents_of() rely on: 12 and 5 give "00012.05", with
// dollars at 0 to 4, the point at 5 and cents at 6 and 7. Negative values show as 0.
std::string price_text(int dollars, int cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5.5d.%2.2d", std::max(dollars, 0), std::max(cents, 0));
  return buf;
}

// A digit's value; a blank or anything else counts as 0.
int digit(const std::string& s, size_t i) {
  return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
}

// A blank holds its place as a 0 instead of being skipped: "   12.50" gives 12, but "12   .50"
// gives 12000 before the limit.
int dollars_of(const std::string& s) {
  int d = 0;
  for (size_t i = 0; i < 5; ++i) d = d * 10 + digit(s, i);
  return std::min(d, kLargestTargetDollars);
}

int cents_of(const std::string& s) { return digit(s, 6) * 10 + digit(s, 7); }

}  // namespace

ModifySymbolFields modify_symbol_fields(const StockRecord& r, const Parameters& p) {
  // One word holds the cents of both targets, the first times 100 plus the second: 2550 means 25
  // and 50.
  const int word = r.earnings(kTargetCents);
  char time[16];
  // A time beyond 9.9 (from a hand-made parameter file) shows as 9.9.
  const int tenths = std::clamp(p.graph_pause_time, 0, 99);
  std::snprintf(time, sizeof time, "%1.1d.%1.1d", tenths / 10, tenths % 10);
  return {padded(r.name(), StockRecord::kNameLength), price_text(r.earnings(kTargetDollars1), word / 100),
          price_text(r.earnings(kTargetDollars2), word % 100), p.graph_pause == 1 ? "YES" : "NO ", time};
}

void apply_modify_symbol(const ModifySymbolFields& f, StockRecord& r, Parameters& p) {
  // The edited characters replace the name from its first character on.
  std::string name = r.name();
  const size_t n = std::min<size_t>(f.company.size(), StockRecord::kNameLength);
  name.replace(0, n, f.company.substr(0, n));
  r.set_name(name);

  // Each target replaces its own half of the word and keeps the other. From 2550, cents of 75 give
  // 7550, then cents of 5 give 7505. The largest result, 9999, fits in 16 bits.
  int word = r.earnings(kTargetCents);
  r.set_earnings(kTargetDollars1, static_cast<int16_t>(dollars_of(f.target1)));
  word = cents_of(f.target1) * 100 + word % 100;
  r.set_earnings(kTargetDollars2, static_cast<int16_t>(dollars_of(f.target2)));
  word = word / 100 * 100 + cents_of(f.target2);
  r.set_earnings(kTargetCents, static_cast<int16_t>(word));

  // Only the first character counts, and it must be a capital Y; an empty text means no pause.
  p.graph_pause = !f.pause.empty() && f.pause[0] == 'Y' ? 1 : 0;
  // Position 1 is the point, so "1.5" gives 15 tenths.
  p.graph_pause_time = std::clamp(digit(f.pause_time, 0) * 10 + digit(f.pause_time, 2), 0, 99);
  p.changed = true;
}

void run_modify_symbol(ui::Kit& kit, const ModifySymbolRun& s) {
  const StockRecord* shown = s.stocks.get(s.current_stock);
  if (!shown) return;
  const std::string symbol = shown->symbol_trimmed();
  // Declared before the window because the entries are bound to these strings, which must outlive
  // it.
  ModifySymbolFields fields = modify_symbol_fields(*shown, s.core.params);

  std::unique_ptr<ui::Window> w = open_window(kit, kWindow);
  const uint8_t label = s.screen.attributes.label;
  w->print(1, kLabelColumn, "SYMBOL NAME    :        ", label);
  w->print(1, kFieldColumn, padded(symbol, 7), label);
  w->print(2, kLabelColumn, "COMPANY NAME   :  ", label);
  w->print(3, kLabelColumn, "TARGET PRICE 1 :  ", label);
  w->print(4, kLabelColumn, "TARGET PRICE 2 :  ", label);
  w->print(5, kLabelColumn, "PAUSE/REPEAT   :  ", label);
  w->print(6, kLabelColumn, "PAUSE TIME     :  ", label);
  struct Field {
    int row;
    std::string* text;
    const char* picture;
    const char* help_key;
    int64_t largest;  // in the last digit's units; 0: any
  };
  // A target price takes no more dollars than the record keeps.
  constexpr int64_t kLargestTarget = kLargestTargetDollars * int64_t{100} + 99;
  const Field entries[] = {
      {2, &fields.company, "xxxxxxxxxxxxxxxxxxx", "H10", 0},
      {3, &fields.target1, "99999.99", "H11", kLargestTarget},
      {4, &fields.target2, "99999.99", "H12", kLargestTarget},
      {5, &fields.pause, "XXX", "H13", 0},
      {6, &fields.pause_time, "9.9", "H14", 0},
  };
  for (const Field& f : entries)
    w->add_entry({.row = f.row,
                  .col = kFieldColumn,
                  .text = *f.text,
                  .picture = f.picture,
                  .help_key = f.help_key,
                  .bound = f.text,
                  .largest = f.largest});
  // The ending is not examined, so Esc stores the values as well.
  run_window(kit, *w, s.screen, s.core, ScreenKind::kForm);
  // Brings the edited texts into fields; it has to happen while the window still exists.
  w->commit();
  w.reset();

  // The record is written as the data screens write theirs: a failed write
  // puts it back and is told. The pause settings belong to the parameter
  // file and stay changed.
  std::string failed;
  // The change is made on the record passed to the function, not through the pointer read when the
  // form opened.
  if (!change_and_write(
          s.core, s.stocks, s.current_stock,
          [&](StockRecord& r) { apply_modify_symbol(fields, r, s.core.params); }, failed))
    report_write_failures(kit, s.screen, s.core, {failed});
}

}  // namespace zeb
