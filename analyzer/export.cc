/*
 * Resolves the table and stock arguments of a run without a terminal, evaluates the table and
 * writes it as CSV. run_export starts the session quietly, fills an ExportInput with references
 * into it and calls export_table_csv, which first resolves the target and then takes one of two
 * paths: day rows stock by stock, or comparison rows page by page. Both paths evaluate into the
 * same ResultTable, so its rows must be written out before the next evaluation. With several
 * stocks the text is flushed after each one, and StockProgress reports on the error stream.
 */
#include "analyzer/export.h"

#include <algorithm>
#include <cctype>

#include "analyzer/engine/function_table.h"
#include "analyzer/engine/value_text.h"
#include "analyzer/session.h"
#include "analyzer/startup.h"
#include "analyzer/startup_steps.h"
#include "core/base/text_format.h"
#include "core/market/stock_cache_files.h"
#include "core/market/stock_records.h"
#include "core/screens/frame_screen.h"

namespace zeb {
namespace {

std::string trimmed(std::string s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

constexpr const char* kStatLabels[3] = {"AVG", "MIN", "MAX"};

// A name or symbol as one CSV field: in double quotes (inner ones doubled)
// when it holds a comma, a double quote or a line end, so that it never
// moves the fields after it.
std::string csv_field(std::string_view text) {
  // Text without any of these characters is copied unquoted; A"B,C becomes "A""B,C".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// How a row writes each column slot up to the shown-column count: nothing
// for an empty slot, else its value (nothing for no data), volumes as
// whole numbers.
enum class Field : uint8_t { kEmpty, kHundredths, kVolume };

// Worked out once per export, so that writing a row needs no lookup in the function table. Code 0
// is tested first, which keeps empty slots away from function_info.
std::vector<Field> row_fields(const AnalysisTables& tables, int table, int shown) {
  std::vector<Field> fields;
  for (int c = 0; c < shown; ++c) {
    const Column& col = tables.column(table, c);
    fields.push_back(col.code() == 0                    ? Field::kEmpty
                     : function_info(col.code()).volume ? Field::kVolume
                                                        : Field::kHundredths);
  }
  return fields;
}

// The values of one row, a comma before each field and a line end after:
// slot c's value at slot0[c x kSlotRows] (a row of the values or of the
// stock-row values).
void append_values(std::string& csv, const std::vector<Field>& fields, const int32_t* slot0) {
  constexpr size_t kFieldRoom = kPlainTextRoom + 1;
  char row[32 * kFieldRoom + 1];
  char* p = row;
  for (size_t c = 0; c < fields.size(); ++c) {
    // A field takes at most 13 characters, the comma and 12 of value, and the last byte of the
    // buffer is kept for the line end. 32 fields of full length just fit: before the last one p is
    // at 403, and 403 + 13 = 416 is not above 416. Wider rows spill into csv and start the buffer
    // again.
    if (p + kFieldRoom > row + sizeof row - 1) {
      csv.append(row, p);
      p = row;
    }
    *p++ = ',';
    if (fields[c] != Field::kEmpty)
      p = put_value_plain_text(p, slot0[c * kSlotRows], fields[c] == Field::kVolume);
  }
  *p++ = '\n';
  csv.append(row, p);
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

// A whole number is taken as a stock number even if some symbol is spelled with the same digits,
// and one out of range does not fall back to the symbols. Among equal symbols the lowest number
// wins.
int resolve_export_stock(std::string_view argument, StockRecords& stocks) {
  int number = 0;
  if (parse_whole_number(argument, number)) return number >= 0 && number <= stocks.count() ? number : -1;
  const std::string wanted = ascii_upper(argument);
  // Without this an empty argument would match a stock whose symbol is empty.
  if (wanted.empty()) return -1;
  for (int n = 0; n <= stocks.count(); ++n)
    if (ascii_upper(stocks.symbol(n)) == wanted) return n;
  return -1;
}

namespace {

bool names_every_stock(std::string_view argument) {
  return ascii_upper(argument) == ascii_upper(kEveryStock);
}

std::string_view without_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string no_stock_error(std::string_view argument, StockRecords& stocks) {
  return "no stock " + std::string(argument) + " (a stock number 0 to " + std::to_string(stocks.count()) +
         " or a symbol)";
}

}  // namespace

bool names_several_stocks(std::string_view argument) {
  return names_every_stock(argument) || argument.find(',') != std::string_view::npos;
}

bool resolve_export_target(std::string_view table_argument, std::string_view stock_argument, int max_tables,
                           StockRecords& stocks, ExportTarget& target, std::string& error) {
  int table = 0;
  if (!parse_whole_number(table_argument, table) || table < 1 || table > max_tables) {
    error = "no table " + std::string(table_argument) + " (tables are numbered 1 to " +
            std::to_string(max_tables) + ")";
    return false;
  }
  // Drops whatever the caller's target held. When a later list item fails, the stocks before it
  // stay in the target, so it is meaningful only after a true return.
  target = ExportTarget{table - 1, {}, false};
  if (names_every_stock(stock_argument)) {
    target.several = true;
    // Starts at 1: stock 0 is left out of "all" but can still be named by its number.
    for (int n = 1; n <= stocks.count(); ++n) target.stocks.push_back(n);
    return true;
  }
  if (!names_several_stocks(stock_argument)) {
    const int stock = resolve_export_stock(stock_argument, stocks);
    if (stock < 0) {
      error = no_stock_error(stock_argument, stocks);
      return false;
    }
    target.stocks.push_back(stock);
    return true;
  }
  target.several = true;
  for (std::string_view rest = stock_argument;;) {
    const size_t comma = rest.find(',');
    // For the last item comma is npos and substr takes the whole rest. A trailing comma, as in
    // "3,XYZ,", leaves an empty last item and fails the whole list. Repeated stocks are kept and
    // exported again.
    const std::string_view item = without_blanks(rest.substr(0, comma));
    const int stock = item.empty() ? -1 : resolve_export_stock(item, stocks);
    if (stock < 0) {
      error = item.empty() ? "an empty item in the stock list " + std::string(stock_argument)
                           : no_stock_error(item, stocks);
      return false;
    }
    target.stocks.push_back(stock);
    if (comma == std::string_view::npos) return true;
    rest.remove_prefix(comma + 1);
  }
}

std::string every_stock_note(std::string_view stock_argument, StockRecords& stocks) {
  if (!names_every_stock(stock_argument)) return {};
  const int named = resolve_export_stock(kEveryStock, stocks);
  if (named < 0) return {};
  return "--stock " + std::string(stock_argument) + " names every stock; stock " + std::to_string(named) +
         " (symbol " + stocks.symbol(named) + ") alone is --stock " + std::to_string(named);
}

namespace {

// The rows of a per-day table for one stock: a row per day, oldest first,
// then AVG, MIN and MAX, each after `prefix`. `labels` holds each day
// row's day number and date.
void append_day_rows(ExportInput& in, int table, int stock, const std::vector<Field>& fields,
                     const std::vector<std::string>& labels, std::string_view prefix, std::string& csv) {
  evaluate_table(in.tables, EvalRequest{table, stock, 0}, in.result, in.stocks, in.calendar, in.settings,
                 in.kept);
  // Values lie slot after slot, kSlotRows apart, so values + r is row r of slot 0 and
  // append_values steps from there to the other columns.
  const int32_t* values = in.result.values.data();
  for (int r = 0; r < kTradingDays; ++r) {
    csv += prefix;
    csv += labels[static_cast<size_t>(r)];
    append_values(csv, fields, values + r);
  }
  for (int i = 0; i < 3; ++i) {
    csv += prefix;
    csv += kStatLabels[i];
    // Leaves the DATE field empty, since append_values puts its own comma before the first value:
    // "AVG,,12.50".
    csv += ',';
    append_values(csv, fields, values + kRowAverage + i);
  }
  in.stocks.fetch(stock);
}

}  // namespace

int export_table_csv(ExportInput& in, std::string_view table_argument, std::string_view stock_argument,
                     std::string& csv, std::string& error) {
  ExportTarget target;
  if (!resolve_export_target(table_argument, stock_argument, in.tables.max_tables, in.stocks, target, error))
    return kExportBadArgument;
  const int table = target.table;
  const AnalysisTables& t = in.tables;
  const int shown = t.shown_columns(table);
  const bool comparison = t.is_comparison(table);
  // Both argument errors return before anything is added to csv, so a failed call leaves no
  // partial output.
  if (comparison && target.several) {
    error = "table " + std::string(table_argument) +
            " is a comparison table, whose rows cover every stock already: export it without --stock";
    return kExportBadArgument;
  }
  // These two headings must match the prefix put before each row further down.
  if (target.several) csv += "STOCK,SYMBOL,";
  csv += comparison ? "#,SYMBOL," : "DAY,DATE,";
  for (int c = 0; c < shown; ++c) {
    if (c > 0) csv += ',';
    csv += csv_field(trimmed(t.name(table, c).text()));
  }
  csv += '\n';

  const std::vector<Field> fields = row_fields(t, table, shown);
  if (!comparison) {
    // The labels depend on the calendar alone, so one set serves every stock. A missing date
    // function leaves the date field blank.
    std::vector<std::string> labels;
    for (int r = 0; r < kTradingDays; ++r) {
      const int slot = slot_of_day(r, in.calendar.current_day);
      labels.push_back(day_number_text(slot) + ',' + (in.date ? in.date(slot) : std::string()));
    }
    if (!target.several) {
      append_day_rows(in, table, target.stocks.front(), fields, labels, {}, csv);
      return kExportOk;
    }
    const int total = static_cast<int>(target.stocks.size());
    std::string prefix;
    for (int i = 0; i < total; ++i) {
      const int stock = target.stocks[static_cast<size_t>(i)];
      // Each stock evaluated as if alone: nothing a column leaves unwritten
      // (after an empty column, or read from its right) comes from the
      // stock before.
      std::fill(in.result.values.begin(), in.result.values.end(), 0);
      std::fill(in.result.stock_rows.begin(), in.result.stock_rows.end(), 0);
      prefix = std::to_string(stock) + ',' + csv_field(in.stocks.symbol(stock)) + ',';
      append_day_rows(in, table, stock, fields, labels, prefix, csv);
      // The heading line goes out with the first stock's rows.
      if (in.flush) in.flush(csv);
      if (in.progress) in.progress(i + 1, total);
    }
    return kExportOk;
  }
  const int stock = target.stocks.front();
  // Comparison tables: page after page as Tab moves through them.
  const int count = in.stocks.count();
  const int per_page = in.settings.stocks_per_page;
  for (int page = 0;;) {
    evaluate_table(t, EvalRequest{table, stock, page}, in.result, in.stocks, in.calendar, in.settings,
                   in.kept);
    const int rows = comparison_page_rows(count, page, per_page);
    const std::vector<int> order = comparison_row_order(in.result, page, rows, t.table(table).sort_setting());
    const int32_t* stock_rows = in.result.stock_rows.data();
    for (int r = 0; r < rows; ++r) {
      const int entry = order[r];
      // The entry after the last stock is the index average, stock 0: with 100 stocks, entry 99 is
      // stock 100 and entry 100 is stock 0.
      const int number = entry + 1 > count ? 0 : entry + 1;
      char pos[16];
      std::snprintf(pos, sizeof pos, "%4.4d", r);
      csv += std::string(pos) + ',' + csv_field(in.stocks.symbol(number));
      // Entries count from the start of the stock list, but the stock-row values hold just this
      // page, hence the subtraction.
      append_values(csv, fields, stock_rows + (entry - page));
    }
    // The three statistics directly follow the page's rows, so they cover that page and appear
    // once per page.
    for (int i = 0; i < 3; ++i) {
      csv += kStatLabels[i];
      csv += ',';
      append_values(csv, fields, stock_rows + rows + i);
    }
    // Entries run from 0 to count because of the index average. With 100 stocks and 25 per page
    // the pages start at 0, 25, 50, 75 and 100, the last holding the average alone; 125 is past
    // the count and ends the loop. A page size of zero or less would never advance, so it stops
    // after one page.
    if (per_page <= 0 || per_page - 1 >= count || page + per_page > count) break;
    page += per_page;
  }
  return kExportOk;
}

// now_ has to be declared before start_ in the class, since members are initialized in that order
// and start_ calls it.
StockProgress::StockProgress(std::FILE* err, std::function<Clock::time_point()> now)
    : err_(err), now_(std::move(now)), start_(now_()), last_(start_) {}

void StockProgress::done(int count, int total) {
  // Stored before the early return, so that finish knows the final count even when this call
  // prints nothing. Calls at 0.4, 1.2, 1.9 and 2.3 seconds print at 1.2 and 2.3.
  count_ = count;
  total_ = total;
  const Clock::time_point t = now_();
  if (t - start_ < std::chrono::seconds(1) || (said_ && t - last_ < std::chrono::seconds(1))) return;
  std::fprintf(err_, "analyzer: %d of %d stocks\n", count, total);
  std::fflush(err_);
  said_ = true;
  said_count_ = count;
  last_ = t;
}

void StockProgress::finish() {
  if (said_ && said_count_ != count_) std::fprintf(err_, "analyzer: %d of %d stocks\n", count_, total_);
  // A second call then prints nothing.
  said_ = false;
}

bool run_headless_startup(Session& session, std::FILE* err) {
  // Both flags and the hooks without screens must be in place before run_startup. The unread-file
  // report is also set first, to catch files read during start-up; it keeps err, which has to stay
  // open while the session reads stocks.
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
    report_startup_failure(err, "analyzer", session.startup_failure);
    return false;
  }
  return true;
}

int run_export(Session& session, std::string_view table_argument, std::string_view stock_argument,
               std::FILE* out, std::FILE* err) {
  if (!run_headless_startup(session, err)) return kExportStartupFailed;
  StockRecords& stocks = session.stocks;
  const CalendarState& cal = session.core.calendar;
  ExportInput input{
      session.tables, stocks, cal, session.core.run, session.engine, session.results, [&cal](int slot) {
        return trading_date_text(cal, slot);
      }};
  StockProgress progress(err);
  input.progress = [&progress](int done, int total) { progress.done(done, total); };
  // Write errors are not checked here: the stream's error flag stays set and the ferror test at
  // the end of the run sees it.
  input.flush = [out](std::string& csv) {
    std::fwrite(csv.data(), 1, csv.size(), out);
    csv.clear();
  };
  std::string csv, error;
  const int status = export_table_csv(input, table_argument, stock_argument, csv, error);
  if (status != kExportOk) {
    std::fprintf(err, "analyzer: %s\n", error.c_str());
    return status;
  }
  progress.finish();
  if (const std::string note = every_stock_note(stock_argument, stocks); !note.empty())
    std::fprintf(err, "analyzer: %s\n", note.c_str());
  // Writes the whole CSV of one stock or of a comparison table. After several stocks the last
  // flush has left it empty, except that with an empty stock list the heading line is still here.
  std::fwrite(csv.data(), 1, csv.size(), out);
  // A CSV that did not all reach its file (a full disk) is no export.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "analyzer: the CSV could not be written to standard output\n");
    return kExportStartupFailed;
  }
  return kExportOk;
}

}  // namespace zeb
