#include "updater/csv_import.h"

#include <algorithm>
#include <filesystem>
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
  no_quote += o.no_quote;
  skipped += o.skipped;
  return *this;
}

// Directories go first, so a dot in a folder name cannot be taken for the extension. Only the last
// extension is cut: "quotes/brk.b.csv" gives "BRK.B". A leading dot does not count as one, so
// ".ibm" stays whole.
std::string symbol_from_file_name(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  const size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return ascii_upper(path);
}

bool is_market_suffix(std::string_view ending) {
  // The markets of the common end-of-day sources: stooq's (US, UK, DE, JP,
  // HK, HU, PL) and the exchanges Yahoo names with a suffix.
  static constexpr std::string_view kSuffixes[] = {"US", "UK", "DE", "JP", "HK", "HU", "PL", "L",  "TO", "V",
                                                   "AX", "PA", "AS", "F",  "MI", "MC", "SW", "ST", "OL", "CO",
                                                   "HE", "NZ", "SI", "T",  "KS", "NS", "BO", "SA", "MX"};
  const std::string upper = ascii_upper(ending);
  return std::find(std::begin(kSuffixes), std::end(kSuffixes), upper) != std::end(kSuffixes);
}

namespace {

bool blank_line(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string date_text(const FullDate& d) { return format_text("%4.4d-%2.2d-%2.2d", d.year, d.month, d.day); }

// ", 3 without a quote" in the count lines, when there are such rows.
std::string no_quote_text(const CsvCounts& c) {
  return c.no_quote == 0 ? std::string() : format_text("%ld without a quote, ", c.no_quote);
}

// The suffix as compared: upper case, a dot before it unless it has its own
// mark ("us" and ".us" are ".US", "_US" stays).
std::string normal_suffix(std::string_view suffix) {
  std::string s = ascii_upper(suffix);
  if (!s.empty() && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= '0' && s[0] <= '9'))) s.insert(0, ".");
  return s;
}

// The first data line (after `lines`) whose date can be read only in the
// order the files are not read in, with that date; 0 when none. Only files
// whose dates begin with two digits and a "/" or "." are looked through:
// their days and months can be taken for one another.
int line_in_the_other_order(CsvLines lines, const CsvColumns& columns, DateOrder order, std::string& date) {
  std::string_view line;
  int number = 0;
  bool first = true;
  std::vector<std::string_view> fields(static_cast<size_t>(columns.date + 1));
  while (lines.next(line, number)) {
    if (blank_line(line)) continue;
    const int n = split_csv_fields(line, columns.separator, fields.data(), columns.date + 1);
    if (n <= columns.date) continue;
    const std::string_view field = fields[static_cast<size_t>(columns.date)];
    if (first && (field.size() < 3 || (field[2] != '/' && field[2] != '.'))) return 0;
    first = false;
    if (read_only_the_other_way(field, order)) {
      date.assign(field.substr(0, 40));
      return number;
    }
  }
  return 0;
}

// A file of one column of closes per symbol ("DATE,AA,AXP,..."): a Date
// column, no Close or Symbol column, and the other columns' names as
// symbols. Each symbol's column becomes a file of its own in memory, with
// the same line numbers ("Date<TAB>Symbol<TAB>Close" at the header's line),
// which the import then reads as any file with a Symbol column.
struct SymbolColumn {
  std::string symbol;
  std::string text;
};
std::vector<SymbolColumn> symbol_columns(CsvLines lines, std::string_view header, int header_number) {
  const char separator = csv_separator(header);
  const int most = static_cast<int>(header.size()) + 1;
  std::vector<std::string_view> fields(static_cast<size_t>(most));
  const int n = split_csv_fields(header, separator, fields.data(), most);
  int date = -1;
  for (int i = 0; i < n; ++i)
    if (ascii_upper(fields[static_cast<size_t>(i)]) == "DATE" && date < 0) date = i;
  std::vector<SymbolColumn> columns;
  if (date < 0) return columns;
  std::vector<int> at;
  for (int i = 0; i < n; ++i) {
    const std::string name(fields[static_cast<size_t>(i)]);
    if (i == date || name.empty()) continue;
    columns.push_back(
        {name, std::string(static_cast<size_t>(header_number - 1), '\n') + "Date\tSymbol\tClose\n"});
    at.push_back(i);
  }
  std::string_view line;
  int number = 0;
  std::vector<std::string_view> row(static_cast<size_t>(n + 1));
  while (lines.next(line, number)) {
    const int got = blank_line(line) ? 0 : split_csv_fields(line, separator, row.data(), n + 1);
    for (size_t c = 0; c < columns.size(); ++c) {
      std::string& text = columns[c].text;
      if (got > date) {
        text.append(row[static_cast<size_t>(date)]).append("\t").append(columns[c].symbol).append("\t");
        if (at[c] < got) text.append(row[static_cast<size_t>(at[c])]);
      } else if (got > 0) {
        text.append(line);  // too short to hold a date: refused as it stands
      }
      text.append("\n");
    }
  }
  return columns;
}

}  // namespace

struct CsvImport::State {
  State(CoreState& c, StockRecords& s, ReportSink& k, CsvImportOutput& o, const CsvImportOptions& a)
      : core(c),
        stocks(s),
        sink(k),
        out(o),
        options(a),
        suffix(normal_suffix(a.suffix)),
        quiet_report(quiet) {
    const CalendarState& cal = core.calendar;
    settings.mode = UpdateMode::kHistorical;
    settings.first_day = (cal.current_day + 1) % kTradingDays;
    settings.last_day = cal.current_day;
    settings.share_volume = true;  // files count single shares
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
      stock = find_stock(key, symbol);
      known.emplace(key, stock);
    }
    last_symbol.assign(symbol);
    last_stock = stock;
    return stock;
  }

  int listed(std::string_view upper, std::string_view as_written) const {
    int count = 0;
    int stock = stocks.first_with_symbol(upper, count);
    if (stock == 0 && upper != as_written) stock = stocks.first_with_symbol(as_written, count);
    return stock;
  }

  // The symbol without the --suffix, whole; else without a market's suffix
  // when the symbol is not listed but what goes before the suffix is
  // ("EK.US" is EK; "BRK.B" stays BRK.B).
  int find_stock(const std::string& key, std::string_view symbol) const {
    std::string_view name = key;
    std::string_view written = symbol;
    if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) {
      name.remove_suffix(suffix.size());
      written.remove_suffix(suffix.size());
    }
    if (const int stock = listed(name, written)) return stock;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || !is_market_suffix(name.substr(dot + 1))) return 0;
    return listed(name.substr(0, dot), written.substr(0, dot));
  }

  // Why a symbol was not found, when a --suffix would find it.
  std::string not_listed(std::string_view symbol) const {
    std::string text = "symbol " + std::string(symbol) + " is not in the stock list (its rows are left out)";
    const size_t dot = symbol.rfind('.');
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < symbol.size()) {
      const std::string before = ascii_upper(symbol.substr(0, dot));
      if (listed(before, symbol.substr(0, dot)) != 0)
        text += "; " + before + " is: --suffix " + std::string(symbol.substr(dot)) + " reads it as " + before;
    }
    return text;
  }

  enum class Place { kStored, kOutside, kFuture };
  // Where a row's date lies in the trading year; its trading day when inside.
  Place place(const FullDate& d, int& day) const {
    if (d > system_date) return Place::kFuture;
    // Two-digit years repeat every century: only the years next to the
    // current one can be placed.
    if (d.year < trading_full_year - 1) return Place::kOutside;
    TradingDate t;
    if (!map_trading_date(d.month, d.day, d.year % 100, core.calendar, t, AdjacentYears::kWrapCentury))
      return Place::kOutside;
    const int current = core.calendar.current_day;
    // The ring convention: slots up to the current trading day hold the
    // current year, later ones the previous year.
    const bool fits = t.previous_year ? t.trading_day > current : t.trading_day <= current;
    if (!fits) return t.previous_year ? Place::kOutside : Place::kFuture;
    day = t.trading_day;
    return Place::kStored;
  }

  QuoteTable& table_of(int stock) {
    QuoteTable& table = tables[static_cast<size_t>(stock)];
    if (table.quotes.empty()) table.quotes.assign(kTradingDays, Quote{});
    return table;
  }

  void store(int stock, int day, int64_t cents, int64_t shares) {
    QuoteTable& table = table_of(stock);
    const int32_t volume =
        static_cast<int32_t>(std::min<int64_t>(shares, std::numeric_limits<int32_t>::max()));
    QuoteStorage storage{settings, stocks, quiet_report, table};
    storage.store_historical(day, static_cast<int32_t>(cents), volume);
  }

  // A day that a refused row names keeps what it holds, even between the
  // stock's first and last stored days.
  void keep(int stock, int day) {
    QuoteTable& table = table_of(stock);
    if (table.kept_days.empty()) table.kept_days.assign(kTradingDays, false);
    table.kept_days[static_cast<size_t>(day)] = true;
  }

  // A day's place in the ring from its oldest slot (0) to the current
  // trading day (259); before it -1, after it kTradingDays.
  int position(Place where, int day) const {
    switch (where) {
      case Place::kOutside: return -1;
      case Place::kFuture: return kTradingDays;
      case Place::kStored: break;
    }
    return (day - settings.first_day + kTradingDays) % kTradingDays;
  }
  int position(const FullDate& d) const {
    int day = 0;
    const Place where = place(d, day);
    return position(where, day);
  }

  void problem(std::string_view name, int line, std::string_view text) {
    out.problem(line > 0 ? format_text("%.*s:%d: %.*s", static_cast<int>(name.size()), name.data(), line,
                                       static_cast<int>(text.size()), text.data())
                         : format_text("%.*s: %.*s", static_cast<int>(name.size()), name.data(),
                                       static_cast<int>(text.size()), text.data()));
  }

  CoreState& core;
  StockRecords& stocks;
  ReportSink& sink;
  CsvImportOutput& out;
  CsvImportOptions options;
  std::string suffix;  // as compared
  // The report lines of collecting rows are not shown: a CSV import runs
  // without the run window, and a line per stored day would only fill the log.
  SilentReportSink quiet;
  ImportReport quiet_report;
  UpdateSettings settings;
  FullDate system_date;
  FullDate oldest;  // the date of the ring's oldest slot
  int trading_full_year = 0;
  std::vector<QuoteTable> tables;  // by stock number
  std::unordered_map<std::string, int> known;
  // Upper-case symbols already reported, kept across files so that each is named once.
  std::unordered_set<std::string> unknown_symbols;
  std::string last_symbol;
  int last_stock = 0;
  CsvImportResult result;
};

CsvImport::CsvImport(CoreState& core, StockRecords& stocks, ReportSink& sink, CsvImportOutput& out,
                     const CsvImportOptions& options)
    : state_(std::make_unique<State>(core, stocks, sink, out, options)) {}

// Defined here because unique_ptr needs the complete State to delete it.
CsvImport::~CsvImport() = default;

void CsvImport::add_file(const std::string& path) {
  std::string bytes;
  Status s;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    std::string pattern = path;
    if (!pattern.ends_with('/')) pattern += '/';
    s = Status::not_found(path + ": a directory, not a file: name the files in it (" + pattern + "*.csv)");
  } else {
    s = read_file(path, bytes);
  }
  if (!s) {
    ++state_->result.files;
    ++state_->result.files_failed;
    // The reason without the path it begins with: the line names the file.
    std::string why = s.message();
    if (why.starts_with(path + ": ")) why.erase(0, path.size() + 2);
    state_->problem(path, 0, "cannot be read: " + why);
    return;
  }
  add_text(path, bytes);
}

namespace {

// The row before a stock's bad-date rows, in the file's order: the days
// between it and the next dated row are the ones the bad rows may name.
struct Neighbour {
  int position = -2;  // none yet
  bool bad_dates_after = false;
};

}  // namespace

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
  bool usable = have_header && read_csv_header(line, st.options.adjusted, columns, problem);
  // Every line of the file is left out: the first one too when it held data.
  bool first_is_data = have_header && columns.line_holds_data;
  if (!have_header) problem = "no header line: the file holds no lines";
  int problem_line = have_header ? number : 0;
  // What the rows are read as: the file's lines after its header, or for a
  // file of one column of closes per symbol, each column's own lines.
  struct View {
    CsvLines lines;
    CsvColumns columns;
  };
  std::vector<View> views;
  std::vector<SymbolColumn> per_symbol;
  if (usable) {
    views.push_back({lines, columns});
  } else if (have_header && !first_is_data) {
    per_symbol = symbol_columns(lines, line, number);
    if (std::none_of(per_symbol.begin(), per_symbol.end(),
                     [&](const SymbolColumn& c) { return st.stock_of(c.symbol) != 0; }))
      per_symbol.clear();
    for (const SymbolColumn& c : per_symbol) {
      View v{CsvLines(c.text), {}};
      std::string_view header;
      int at = 0;
      while (v.lines.next(header, at) && blank_line(header)) {
      }
      std::string ignored;
      if (read_csv_header(header, false, v.columns, ignored)) views.push_back(v);
    }
    if (!views.empty()) {
      usable = true;
      columns = views.front().columns;
    }
  }
  if (usable) {
    // A file whose dates are in the other order is left out whole: the
    // rows before the first day above 12 would land on other days.
    std::string date;
    const DateOrder order = st.options.forms.date_order;
    if (const int at = line_in_the_other_order(views.front().lines, views.front().columns, order, date)) {
      usable = false;
      problem_line = at;
      problem = order == DateOrder::kMonthFirst
                    ? "date '" + date +
                          "' is day first, the dates are read month first: the file is "
                          "left out (--date-order dmy reads day-first dates)"
                    : "date '" + date +
                          "' is month first, the dates are read day first (--date-order "
                          "dmy): the file is left out";
    }
  }
  if (!usable) {
    ++st.result.files_failed;
    st.problem(name, problem_line, problem);
    counts.rows = counts.skipped = first_is_data ? 1 : 0;
    while (lines.next(line, number))
      if (!blank_line(line)) ++counts.rows, ++counts.skipped;
  } else {
    const std::string file_symbol = columns.symbol < 0 ? symbol_from_file_name(name) : std::string();
    const int file_stock = file_symbol.empty() ? 0 : st.stock_of(file_symbol);
    std::unordered_map<int, Neighbour> neighbours;  // by stock
    int last_stock = 0;
    Neighbour* last = nullptr;  // of last_stock (a file of one stock asks for no other)
    auto neighbour = [&](int stock) -> Neighbour& {
      if (stock != last_stock || !last) {
        last = &neighbours[stock];
        last_stock = stock;
      }
      return *last;
    };
    // A dated row of `stock`: after bad-date rows, the days between the
    // row before them and this one keep what they hold.
    auto dated_row = [&](int stock, int position) {
      Neighbour& n = neighbour(stock);
      if (n.bad_dates_after && n.position > -2) {
        const int from = std::max(std::min(n.position, position) + 1, 0);
        const int to = std::min(std::max(n.position, position) - 1, kTradingDays - 1);
        for (int p = from; p <= to; ++p) st.keep(stock, (st.settings.first_day + p) % kTradingDays);
      }
      n = {position, false};
    };
    int future = 0, first_future_line = 0;
    CsvRow row;
    for (View& view : views) {
      CsvLines& lines = view.lines;
      const CsvColumns& columns = view.columns;
      while (lines.next(line, number)) {
        if (blank_line(line)) continue;
        ++counts.rows;
        const bool read = read_csv_row(line, columns, row, problem, &st.oldest, st.options.forms);
        if (read && row.before_oldest) {
          ++counts.outside;
          // Rows before the trading year are not looked up by symbol (years
          // of history cost little); a file of one stock knows its stock.
          if (file_stock != 0) dated_row(file_stock, -1);
          continue;
        }
        const std::string_view symbol = columns.symbol < 0 ? std::string_view(file_symbol) : row.symbol;
        const int stock = symbol.empty() ? 0 : st.stock_of(symbol);
        if (!read) {
          ++counts.skipped;
          st.problem(name, number, problem);
          if (stock == 0) continue;
          if (!row.dated) {
            neighbour(stock).bad_dates_after = true;
            continue;
          }
          // The day the row names keeps what it holds.
          const int position = st.position(row.date);
          dated_row(stock, position);
          if (position >= 0 && position < kTradingDays)
            st.keep(stock, (st.settings.first_day + position) % kTradingDays);
          continue;
        }
        if (symbol.empty()) {
          ++counts.skipped;
          st.problem(name, number, "no symbol");
          continue;
        }
        if (stock == 0) {
          ++counts.skipped;
          if (st.unknown_symbols.insert(ascii_upper(symbol)).second)
            st.problem(name, number, st.not_listed(symbol));
          continue;
        }
        int day = 0;
        const State::Place place = st.place(row.date, day);
        dated_row(stock, st.position(place, day));
        if (row.no_quote) {
          // Stores nothing: the day is as one that no row names.
          ++counts.no_quote;
          continue;
        }
        switch (place) {
          case State::Place::kOutside: ++counts.outside; continue;
          case State::Place::kFuture:
            ++counts.skipped;
            if (future++ == 0) first_future_line = number;
            continue;
          case State::Place::kStored: break;
        }
        if (row.cents > kMaxPrice) {
          ++counts.skipped;
          st.keep(stock, day);
          st.problem(name, number,
                     format_text("close %lld.%2.2lld above 9999.99", static_cast<long long>(row.cents / 100),
                                 static_cast<long long>(row.cents % 100)));
          continue;
        }
        st.store(stock, day, row.cents, row.shares);
        ++counts.taken;
      }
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
  st.out.progress(format_text("%.*s: %ld rows: %ld taken, %ld outside the trading year, %s%ld skipped",
                              static_cast<int>(name.size()), name.data(), counts.rows, counts.taken,
                              counts.outside, no_quote_text(counts).c_str(), counts.skipped));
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
    table.kept_days.swap(collected.kept_days);
    table.counters.days_updated = collected.counters.days_updated;
    table.counters.stock_errors = 0;
    if (Status w = write_historical_stock(storage, s); !w) {
      ++st.result.files_failed;
      st.problem(st.stocks.symbol(s), 0, "stock file not written: " + w.to_string());
    } else {
      ++st.result.stocks_written;
    }
    std::vector<Quote>().swap(collected.quotes);
    std::vector<bool>().swap(collected.kept_days);
  }
  report_totals(storage);
  const CsvCounts& c = st.result.counts;
  st.out.progress(
      format_text("%d %s: %ld rows: %ld taken, %ld outside the trading year, "
                  "%s%ld skipped; %d stock %s written",
                  st.result.files, st.result.files == 1 ? "file" : "files", c.rows, c.taken, c.outside,
                  no_quote_text(c).c_str(), c.skipped, st.result.stocks_written,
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
    if (line.empty()) continue;
    auto newest_of = [&](CsvLines rows, const CsvColumns& c) {
      CsvRow row;
      while (rows.next(line, number)) {
        if (blank_line(line) || !read_csv_row(line, c, row, problem)) continue;
        if (!newest || *newest < row.date) newest = row.date;
      }
    };
    if (read_csv_header(line, adjusted, columns, problem)) {
      newest_of(lines, columns);
      continue;
    }
    // A file of one column of closes per symbol: the newest day of its columns.
    if (columns.line_holds_data) continue;
    for (const SymbolColumn& c : symbol_columns(lines, line, number)) {
      CsvLines rows(c.text);
      std::string_view header;
      int at = 0;
      while (rows.next(header, at) && blank_line(header)) {
      }
      if (read_csv_header(header, false, columns, problem)) newest_of(rows, columns);
    }
  }
  return newest;
}

}  // namespace zeb
