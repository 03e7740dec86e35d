#include "analyzer/screens/option_list.h"

#include "analyzer/screen_runs.h"
#include "analyzer/screens/daily_data_screen.h"
#include "analyzer/screens/function_editor.h"
#include "analyzer/screens/historical_data_screen.h"
#include "analyzer/screens/modify_symbol_screen.h"
#include "analyzer/screens/screen_parts.h"
#include "analyzer/screens/table_display.h"
#include "core/market/stock_records.h"
#include "core/screens/screen_state.h"
#include "core/screens/system_date_screen.h"

namespace zeb {
namespace {

const ui::WindowSpec kWindow{.top = 6, .left = 25, .bottom = 20, .right = 55, .title = "  ZEB OPTIONS  "};

void system_parameters(ui::Kit& kit, Session& s) {
  SystemDateContext date{s.core, s.screen, &kit, &s.stocks, &s.last_graph_day};
  run_system_date_screen(date);
  // The week shift may have moved the current record; fetch it again (a
  // stock that cannot be fetched is fetched again by the screen that
  // shows it, which shows it without data).
  s.stocks.get(s.current_stock);
}

}  // namespace

const std::vector<std::string>& option_items() {
  static const std::vector<std::string> items = {
      " SYSTEM PARAMETERS ", " DAILY DATA        ", " HISTORICAL DATA   ",
      " MODIFY SYMBOL     ", " MODIFY FUNCTION   ", " DISPLAY TABLE     ",
      " DISPLAY GRAPH     ", " LOG TABLE TO DISK ", " END PROGRAM       ",
  };
  return items;
}

MainOption run_option_list(ui::Kit& kit, Session& s) {
  std::unique_ptr<ui::Window> w = open_window(kit, kWindow);
  int option = 1;
  w->add_list({.row = 1,
               .col = 4,
               .width = 19,
               .rows = 9,
               .items = option_items(),
               .bound = &option,
               .help_key = "H09",
               .ends = true,
               .on_pick = [&](ui::ListBox&) { s.screen.screen_number = ScreenNumber::kMain; }});
  s.screen.screen_number = ScreenNumber::kMain;
  if (run_window(kit, *w, s, ScreenKind::kForm).closed()) return MainOption::kNone;
  if (option < 1 || option > 9) return MainOption::kNone;
  return static_cast<MainOption>(option);
}

OptionOutcome run_option(ui::Kit& kit, Session& s, MainOption option) {
  switch (option) {
    case MainOption::kNone: break;
    case MainOption::kSystemParameters: system_parameters(kit, s); break;
    case MainOption::kDailyData: run_daily_data_screen(kit, data_screen_run(s)); break;
    case MainOption::kHistoricalData: run_historical_data_screen(kit, data_screen_run(s)); break;
    case MainOption::kModifySymbol: run_modify_symbol(kit, modify_symbol_run(s)); break;
    case MainOption::kModifyFunction: run_function_editor(kit, editor_run(s)); break;
    case MainOption::kDisplayTable: run_table_display(kit, table_run(s)); break;
    case MainOption::kDisplayGraph: run_graph_cycle(kit, s); break;
    case MainOption::kLogTable:
      s.table_log = true;
      run_table_display(kit, table_run(s));
      s.table_log = false;
      break;
    case MainOption::kEndProgram: return OptionOutcome::kEndProgram;
  }
  return OptionOutcome::kBackToMain;
}

}  // namespace zeb
