#include "updater/csv_import.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/base/atomic_file.h"
#include "core/base/text_format.h"
#include "core/market/calendar.h"
#include "updater/csv_quotes.h"
#include "updater/quote_storage.h"
#include "updater/quote_writer.h"

namespace zeb {

CsvCounts& CsvCounts::operator+=(const CsvCounts& o) {
  rows += o.rows;
  taken += o.taken;
  outside += o.outside;
  skipped += o.skipped;
  return *this;
}

std::string symbol_from_file_name(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return ascii_upper(path);
}

namespace {

bool blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string date_text(const FullDate& d) {
  return format_text("%4.4d-%2.2d-%2.2d", d.year, d.month, d.day);
}

}  // namespace

struct CsvImport::State {
  State(CoreState& c, StockRecords& s, ReportSink& k, CsvImportOutput& o, bool a)
      : core(c), stocks(s), sink(k), out(o), adjusted(a), quiet_report(quiet) {
    const CalendarState& cal = core.calendar;
    settings.mode = UpdateMode::kHistorical;
    settings.first_day = (cal.current_day + 1) % kTradingDays;
    settings.last_day = cal.current_day;
    settings.share_volume = true;   // files count single shares
    settings.interactive = false;
    settings.run_mode = RunMode::kNonStop;
    const CalendarDate today = trading_day_to_date(cal, cal.current_day, cal.year);
    system_date = {full_year(today.year), today.month, today.day};
    // The system date's own year: January days of the next year that end
    // the trading year count with the trading year they belong to.
    trading_full_year = full_year(cal.year);
    // The oldest day the ring holds: rows before it are outside.
    const int oldest_slot = (cal.current_day + 1) % kTradingDays;
    const CalendarDate first = slot_date(cal, oldest_slot);
    oldest = {full_year(first.year), first.month, first.day};
    tables.resize(static_cast<size_t>(std::max(stocks.count(), 0)) + 1);
  }

  // The stock of a symbol, whole-symbol and any case; 0 when none.
  int stock_of(std::string_view symbol) {
    if (!last_symbol.empty() && symbol == last_symbol) return last_stock;
    const std::string key = ascii_upper(symbol);
    auto it = known.find(key);
    int stock = 0;
    if (it != known.end()) {
      stock = it->second;
    } else {
      int count = 0;
      stock = stocks.first_with_symbol(key, count);
      if (stock == 0 && key != symbol) stock = stocks.first_with_symbol(symbol, count);
      known.emplace(key, stock);
    }
    last_symbol.assign(symbol);
    last_stock = stock;
    return stock;
  }

  enum class Place { kStored, kOutside, kFuture };
  // Where a row's date lies in the trading year; its trading day when inside.
  Place place(const FullDate& d, int& day) const {
    if (d > system_date) return Place::kFuture;
    // Two-digit years repeat every century: only the years next to the
    // current one can be placed.
    if (d.year < trading_full_year - 1) return Place::kOutside;
    TradingDate t;
    if (!map_trading_date(d.month, d.day, d.year % 100, core.calendar, t,
                          AdjacentYears::kWrapCentury))
      return Place::kOutside;
    const int current = core.calendar.current_day;
    // The ring convention: slots up to the current trading day hold the
    // current year, later ones the previous year.
    const bool fits = t.previous_year ? t.trading_day > current : t.trading_day <= current;
    if (!fits) return t.previous_year ? Place::kOutside : Place::kFuture;
    day = t.trading_day;
    return Place::kStored;
  }

  void store(int stock, int day, int64_t cents, int64_t shares) {
    QuoteTable& table = tables[static_cast<size_t>(stock)];
    if (table.quotes.empty()) table.quotes.assign(kTradingDays, Quote{});
    const int32_t volume = static_cast<int32_t>(
        std::min<int64_t>(shares, std::numeric_limits<int32_t>::max()));
    QuoteStorage storage{settings, stocks, quiet_report, table};
    storage.store_historical(day, static_cast<int32_t>(cents), volume);
  }

  void problem(std::string_view name, int line, std::string_view text) {
    out.problem(line > 0 ? format_text("%.*s:%d: %.*s", static_cast<int>(name.size()), name.data(),
                                       line, static_cast<int>(text.size()), text.data())
                         : format_text("%.*s: %.*s", static_cast<int>(name.size()), name.data(),
                                       static_cast<int>(text.size()), text.data()));
  }

  CoreState& core;
  StockRecords& stocks;
  ReportSink& sink;
  CsvImportOutput& out;
  bool adjusted;
  // The report lines of collecting rows are not shown: a CSV import runs
  // without the run window, and a line per stored day would only fill the log.
  SilentReportSink quiet;
  ImportReport quiet_report;
  UpdateSettings settings;
  FullDate system_date;
  FullDate oldest;                 // the date of the ring's oldest slot
  int trading_full_year = 0;
  std::vector<QuoteTable> tables;   // by stock number
  std::unordered_map<std::string, int> known;
  std::unordered_set<std::string> unknown_symbols;
  std::string last_symbol;
  int last_stock = 0;
  CsvImportResult result;
};

CsvImport::CsvImport(CoreState& core, StockRecords& stocks, ReportSink& sink, CsvImportOutput& out,
                     bool adjusted)
    : state_(std::make_unique<State>(core, stocks, sink, out, adjusted)) {}

CsvImport::~CsvImport() = default;

void CsvImport::add_file(const std::string& path) {
  std::string bytes;
  errno = 0;
  if (Status s = read_file(path, bytes); !s) {
    ++state_->result.files;
    ++state_->result.files_failed;
    const int error = errno;
    state_->problem(path, 0, std::string("cannot be read") + (error ? ": " : "") +
                                 (error ? std::strerror(error) : ""));
    return;
  }
  add_text(path, bytes);
}

void CsvImport::add_text(std::string_view name, std::string_view text) {
  State& st = *state_;
  ++st.result.files;
  CsvCounts counts;
  CsvLines lines(text);
  std::string_view line;
  int number = 0;
  bool have_header = false;
  while (lines.next(line, number)) {
    if (!blank_line(line)) {
      have_header = true;
      break;
    }
  }
  std::string problem;
  CsvColumns columns;
  if (!have_header || !read_csv_header(line, st.adjusted, columns, problem)) {
    ++st.result.files_failed;
    if (!have_header) problem = "no header line: the file holds no lines";
    st.problem(name, have_header ? number : 0, problem);
    // Every line of the file is left out: the first one too when it held data.
    const bool first_is_data = have_header && columns.line_holds_data;
    counts.rows = counts.skipped = first_is_data ? 1 : 0;
    while (lines.next(line, number))
      if (!blank_line(line)) ++counts.rows, ++counts.skipped;
  } else {
    const std::string file_symbol = columns.symbol < 0 ? symbol_from_file_name(name) : std::string();
    int future = 0, first_future_line = 0;
    CsvRow row;
    while (lines.next(line, number)) {
      if (blank_line(line)) continue;
      ++counts.rows;
      if (!read_csv_row(line, columns, row, problem, &st.oldest)) {
        ++counts.skipped;
        st.problem(name, number, problem);
        continue;
      }
      if (row.before_oldest) {
        ++counts.outside;
        continue;
      }
      const std::string_view symbol = columns.symbol < 0 ? std::string_view(file_symbol) : row.symbol;
      if (symbol.empty()) {
        ++counts.skipped;
        st.problem(name, number, "no symbol");
        continue;
      }
      const int stock = st.stock_of(symbol);
      if (stock == 0) {
        ++counts.skipped;
        if (st.unknown_symbols.insert(ascii_upper(symbol)).second)
          st.problem(name, number,
                     "symbol " + std::string(symbol) + " is not in the stock list (its rows are left out)");
        continue;
      }
      int day = 0;
      switch (st.place(row.date, day)) {
        case State::Place::kOutside: ++counts.outside; continue;
        case State::Place::kFuture:
          ++counts.skipped;
          if (future++ == 0) first_future_line = number;
          continue;
        case State::Place::kStored: break;
      }
      if (row.cents > kMaxPrice) {
        ++counts.skipped;
        st.problem(name, number, format_text("close %lld.%2.2lld above 9999.99",
                                             static_cast<long long>(row.cents / 100),
                                             static_cast<long long>(row.cents % 100)));
        continue;
      }
      st.store(stock, day, row.cents, row.shares);
      ++counts.taken;
    }
    if (future > 0) {
      st.problem(name, first_future_line,
                 format_text("%d %s after the system date %s, not stored (the first on this line); "
                             "updater --set-date moves the date",
                             future, future == 1 ? "row is dated" : "rows are dated",
                             date_text(st.system_date).c_str()));
    }
  }
  st.result.counts += counts;
  st.out.progress(format_text("%.*s: %ld rows: %ld taken, %ld outside the trading year, %ld skipped",
                              static_cast<int>(name.size()), name.data(), counts.rows, counts.taken,
                              counts.outside, counts.skipped));
}

CsvImportResult CsvImport::finish() {
  State& st = *state_;
  QuoteTable table;
  ImportReport report(st.sink);
  QuoteStorage storage{st.settings, st.stocks, report, table};
  for (int s = 1; s < static_cast<int>(st.tables.size()); ++s) {
    QuoteTable& collected = st.tables[static_cast<size_t>(s)];
    if (collected.counters.days_updated == 0) continue;
    table.quotes.swap(collected.quotes);
    table.counters.days_updated = collected.counters.days_updated;
    table.counters.stock_errors = 0;
    if (Status w = write_historical_stock(storage, s); !w) {
      ++st.result.files_failed;
      st.problem(st.stocks.symbol(s), 0, "stock file not written: " + w.to_string());
    } else {
      ++st.result.stocks_written;
    }
    std::vector<Quote>().swap(collected.quotes);
  }
  report_totals(storage);
  const CsvCounts& c = st.result.counts;
  st.out.progress(format_text("%d %s: %ld rows: %ld taken, %ld outside the trading year, "
                              "%ld skipped; %d stock %s written",
                              st.result.files, st.result.files == 1 ? "file" : "files", c.rows,
                              c.taken, c.outside, c.skipped, st.result.stocks_written,
                              st.result.stocks_written == 1 ? "file" : "files"));
  return st.result;
}

std::optional<FullDate> newest_csv_date(const std::vector<std::string>& files, bool adjusted) {
  std::optional<FullDate> newest;
  for (const std::string& path : files) {
    std::string bytes;
    if (!read_file(path, bytes)) continue;
    CsvLines lines(bytes);
    std::string_view line;
    int number = 0;
    while (lines.next(line, number) && blank_line(line)) {
    }
    CsvColumns columns;
    std::string problem;
    if (line.empty() || !read_csv_header(line, adjusted, columns, problem)) continue;
    CsvRow row;
    while (lines.next(line, number)) {
      if (blank_line(line) || !read_csv_row(line, columns, row, problem)) continue;
      if (!newest || *newest < row.date) newest = row.date;
    }
  }
  return newest;
}

}  // namespace zeb
