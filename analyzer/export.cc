#include "analyzer/export.h"

#include <algorithm>
#include <cctype>

#include "core/market/cache_stock_records.h"
#include "core/market/stock_cache_files.h"
#include "analyzer/engine/function_table.h"
#include "analyzer/engine/value_text.h"
#include "core/screens/frame_screen.h"
#include "analyzer/session.h"
#include "analyzer/startup.h"
#include "analyzer/startup_steps.h"
#include "core/base/text_format.h"

namespace zeb {
namespace {

std::string trimmed(std::string s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// The values of one row: every column slot up to the shown-column count,
// empty for empty slots and for no data.
void append_values(std::string& csv, const AnalysisTables& tables, int table, int shown,
                   const std::function<int32_t(int slot)>& value) {
  for (int c = 0; c < shown; ++c) {
    csv += ',';
    const Column& col = tables.column(table, c);
    if (col.code() == 0) continue;
    csv += value_plain_text(value(c), function_info(col.code()).volume);
  }
  csv += '\n';
}

// The start-up window of a run without a terminal: shows nothing and waits
// for nothing.
class QuietScreen : public FrameScreen {
 public:
  bool open_startup_window() override { return true; }
  void destroy_startup_window() override {}
  void hide_startup_window() override {}
  void show_startup_window() override {}
  void clear_startup_window() override {}
  void print(int, int, std::string_view, ProgressStyle) override {}
  void pause(int) override {}
};

}  // namespace

int resolve_export_stock(std::string_view argument, StockRecords& stocks) {
  int number = 0;
  if (parse_whole_number(argument, number)) return number >= 0 && number <= stocks.count() ? number : -1;
  const std::string wanted = ascii_upper(argument);
  if (wanted.empty()) return -1;
  for (int n = 0; n <= stocks.count(); ++n)
    if (ascii_upper(stocks.symbol(n)) == wanted) return n;
  return -1;
}

bool resolve_export_target(std::string_view table_argument, std::string_view stock_argument,
                           int max_tables, StockRecords& stocks, int& table, int& stock,
                           std::string& error) {
  if (!parse_whole_number(table_argument, table) || table < 1 || table > max_tables) {
    error = "no table " + std::string(table_argument) + " (tables are numbered 1 to " +
            std::to_string(max_tables) + ")";
    return false;
  }
  --table;
  stock = resolve_export_stock(stock_argument, stocks);
  if (stock < 0) {
    error = "no stock " + std::string(stock_argument) + " (a stock number 0 to " +
            std::to_string(stocks.count()) + " or a symbol)";
    return false;
  }
  return true;
}

int export_table_csv(ExportInput& in, std::string_view table_argument,
                     std::string_view stock_argument, std::string& csv, std::string& error) {
  int table = 0, stock = 0;
  if (!resolve_export_target(table_argument, stock_argument, in.tables.max_tables, in.stocks, table, stock,
                             error))
    return kExportBadArgument;

  const AnalysisTables& t = in.tables;
  const int shown = t.shown_columns(table);
  const bool comparison = t.is_comparison(table);
  csv += comparison ? "#,SYMBOL," : "DAY,DATE,";
  for (int c = 0; c < shown; ++c) {
    if (c > 0) csv += ',';
    csv += trimmed(t.name(table, c).text());
  }
  csv += '\n';

  const char* stat_labels[3] = {"AVG", "MIN", "MAX"};
  if (!comparison) {
    evaluate_table(t, EvalRequest{table, stock, 0}, in.result, in.stocks, in.calendar, in.settings,
                   in.kept);
    for (int r = 0; r < kDays; ++r) {
      const int slot = slot_of_day(r, in.calendar.current_day);
      csv += day_number_text(slot) + ',' + (in.date ? in.date(slot) : std::string());
      append_values(csv, t, table, shown, [&](int c) { return in.result.value(c, r); });
    }
    for (int i = 0; i < 3; ++i) {
      csv += stat_labels[i];
      csv += ',';
      append_values(csv, t, table, shown,
                    [&](int c) { return in.result.value(c, kRowAverage + i); });
    }
    in.stocks.fetch(stock);
    return kExportOk;
  }

  // Comparison tables: page after page as Tab moves through them.
  const int count = in.stocks.count();
  const int per_page = in.settings.stocks_per_page;
  for (int page = 0;;) {
    evaluate_table(t, EvalRequest{table, stock, page}, in.result, in.stocks, in.calendar,
                   in.settings, in.kept);
    const int rows = comparison_page_rows(count, page, per_page);
    const std::vector<int> order =
        comparison_row_order(in.result, page, rows, t.table(table).sort_setting());
    auto stock_value = [&](int c, int row) { return in.result.stock_slot(c)[row]; };
    for (int r = 0; r < rows; ++r) {
      const int entry = order[r];
      const int number = entry + 1 > count ? 0 : entry + 1;
      char pos[16];
      std::snprintf(pos, sizeof pos, "%4.4d", r);
      csv += std::string(pos) + ',' + in.stocks.symbol(number);
      append_values(csv, t, table, shown, [&](int c) { return stock_value(c, entry - page); });
    }
    for (int i = 0; i < 3; ++i) {
      csv += stat_labels[i];
      csv += ',';
      append_values(csv, t, table, shown, [&](int c) { return stock_value(c, rows + i); });
    }
    if (per_page <= 0 || per_page - 1 >= count || page + per_page > count) break;
    page += per_page;
  }
  return kExportOk;
}

bool run_headless_startup(Session& session, std::FILE* err) {
  session.headless = true;
  session.core.run.interactive = false;
  StartupHooks hooks = analyzer_startup_hooks();
  hooks.date_screen = nullptr;
  hooks.colour_screen = nullptr;
  hooks.load_palette = nullptr;
  // Without a screen or a log, a stock file that cannot be read is told on
  // standard error: its stock shows no data.
  session.cache.set_unread_report([err](int, const std::string& file, const Status& why) {
    std::fprintf(err, "analyzer: %s\n", unread_stock_file_text(file, why).c_str());
  });
  QuietScreen screen;
  run_startup(session, screen, hooks);
  if (session.startup_status != 0) {
    report_startup_failure(err, "analyzer", session.startup_failure, session.core.dos);
    return false;
  }
  return true;
}

int run_export(Session& session, std::string_view table_argument, std::string_view stock_argument,
               std::FILE* out, std::FILE* err) {
  if (!run_headless_startup(session, err)) return kExportStartupFailed;
  CacheStockRecords stocks(session.core, session.cache);
  const CalendarState& cal = session.core.calendar;
  ExportInput input{session.tables, stocks, cal, session.core.run, session.engine,
                    session.results, [&cal](int slot) { return trading_date_text(cal, slot); }};
  std::string csv, error;
  const int status = export_table_csv(input, table_argument, stock_argument, csv, error);
  if (status != kExportOk) {
    std::fprintf(err, "analyzer: %s\n", error.c_str());
    return status;
  }
  std::fwrite(csv.data(), 1, csv.size(), out);
  std::fflush(out);
  return kExportOk;
}

}  // namespace zeb
