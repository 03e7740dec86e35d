/*
 * Gathers a summary of the loaded session and the named tables as plain strings, then shows them
 * in one window with a button that ends the screen. The two text builders only read the session;
 * run_ready_screen places their lines, so the number of summary lines has to fit the fixed rows of
 * the layout.
 */
#include "analyzer/screens/ready_screen.h"

#include <cstdio>

#include "core/market/calendar.h"
#include "core/screens/key_hook.h"

namespace zeb {

namespace {

constexpr int kTop = 3, kLeft = 6, kBottom = 21, kRight = 73;
constexpr int kListRows = 8;

enum class ReadyCommand { kEnd = 1 };

// Strips blanks and NUL characters from the end, so a name made up of nothing else comes back
// empty.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

std::vector<std::string> ready_summary(const Session& s) {
  const CalendarState& cal = s.core.calendar;
  const CalendarDate date = trading_day_to_date(cal, cal.current_day, cal.year);
  char line[96];
  std::vector<std::string> rows;
  std::snprintf(line, sizeof line, "STOCK LIST     : %d STOCKS, CACHE OF %d IN %s MEMORY",
                s.cache.stock_count(), s.cache.size(),
                s.core.run.expanded_memory ? "EXPANDED" : "CONVENTIONAL");
  rows.emplace_back(line);
  // current_day counts from 0, so the first day prints as DAY 001.
  std::snprintf(line, sizeof line, "SYSTEM DATE    : %2.2d/%2.2d/%2.2d = DAY %3.3d", date.month,
                date.day, date.year, cal.current_day + 1);
  rows.emplace_back(line);
  // The price is held in cents and split for printing: 12345 gives 123.45.
  std::snprintf(line, sizeof line, "INDEX AVERAGE  : %d.%2.2d ON THE SYSTEM DATE",
                s.cache.index_record().price_cents(cal.current_day) / 100,
                s.cache.index_record().price_cents(cal.current_day) % 100);
  rows.emplace_back(line);
  int in_use = 0;
  // The comparison adds 1 for each table whose name differs from the spare name.
  for (const TableRecord& t : s.tables.tables) in_use += t.name() != kSpareTableName;
  std::snprintf(line, sizeof line, "TABLE FILE     : %d TABLES IN USE OF %d, UP TO %d COLUMNS",
                in_use, static_cast<int>(s.tables.tables.size()), s.tables.max_columns);
  rows.emplace_back(line);
  return rows;
}

std::vector<std::string> ready_table_items(const Session& s) {
  std::vector<std::string> items;
  for (int t = 0; t < static_cast<int>(s.tables.tables.size()); ++t) {
    std::string name = trimmed(s.tables.tables[t].name());
    // Blank names are left out but the numbers still follow the slots: with names in slots 1 and 3
    // only, the list shows 01 and 03.
    if (name.empty() || name[0] == '\0') continue;
    char head[16];
    std::snprintf(head, sizeof head, "%2.2d ", t + 1);
    items.push_back(head + name);
  }
  return items;
}

void run_ready_screen(ui::Kit& kit, Session& s) {
  auto w = kit.create_window({.top = kTop, .left = kLeft, .bottom = kBottom, .right = kRight,
                              .title = "  ZEB/2 READY  ", .frame_style = 1, .colour_set = 1,
                              .help_key = "R00"});
  if (!w) kit.fatal("OUT OF MEMORY");
  const TextAttributes& attr = s.screen.attributes;
  int row = 1;
  // Four summary lines take rows 1 to 4. More than five would run into the heading on row 6.
  for (const std::string& line : ready_summary(s)) w->print(row++, 3, line, attr.label);
  w->print(6, 3, "TABLES:", attr.title);
  std::vector<std::string> items = ready_table_items(s);
  // Keeps the list from being empty; the placeholder has no table number.
  if (items.empty()) items.push_back("(NO TABLES IN THE TABLE FILE)");
  // Gives the list a variable to bind to; the choice is not read after the screen ends.
  int picked = 1;
  // Eight lines from row 7 reach row 14, just above the button on row 15.
  w->add_list({.row = 7, .col = 3, .width = 33, .rows = kListRows, .items = items, .bound = &picked,
               .help_key = "R01", .group_start = true, .framed = true});
  w->print(7, 40, "EXPORT A TABLE AS CSV WITH", attr.label);
  w->print(8, 40, " analyzer --export N", attr.title);
  w->print(10, 40, "THE MAIN SCREEN, TABLE AND", attr.label);
  w->print(11, 40, "GRAPH DISPLAYS COME IN A", attr.label);
  w->print(12, 40, "LATER RELEASE.", attr.label);
  w->add_button({.row = 15, .col = 44, .label = "    END ZEB/2    ", .command = ReadyCommand::kEnd,
                 .help_key = "R02", .group_start = true, .ends = true,
                 .on_press = [&](ui::Button&) { s.screen.screen_number = ScreenNumber::kMain; }});
  s.screen.screen_number = ScreenNumber::kMain;
  run_screen(kit, *w, s.screen, ScreenKind::kButtons, [&s] { s.core.memory.measure(); });
}

}  // namespace zeb
