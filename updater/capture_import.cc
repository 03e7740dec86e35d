#include "updater/capture_import.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/dos_text.h"
#include "core/base/text_format.h"
#include "updater/quote_writer.h"

namespace zeb {

namespace {

constexpr int kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};


bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool blank_or_end(char c) { return c == ' ' || c == '\0'; }

bool starts_at(const CaptureLine& line, int col, std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (line.at(col + static_cast<int>(i)) != s[i]) return false;
  return true;
}

// Reads a fraction "n/d" or "nn/dd" beginning at `col`; adds its cents.
int read_fraction(const CaptureLine& line, int col, int32_t& cents) {
  int numerator = 0;
  int i = col;
  if (is_digit(line.at(i)) && line.at(i + 1) == '/') {
    numerator = line.at(i) - '0';
    i += 2;
  } else if (is_digit(line.at(i)) && is_digit(line.at(i + 1)) && line.at(i + 2) == '/') {
    numerator = (line.at(i) - '0') * 10 + (line.at(i + 1) - '0');
    i += 3;
  } else {
    return kFieldNonNumeric;
  }
  if (!is_digit(line.at(i))) return kFieldNonNumeric;
  int denominator = line.at(i) - '0';
  if (!blank_or_end(line.at(i + 1))) {
    if (!is_digit(line.at(i + 1))) return kFieldNonNumeric;
    denominator = denominator * 10 + (line.at(i + 1) - '0');
  }
  // A zero denominator is no number at all.
  if (denominator == 0) return kFieldNonNumeric;
  cents += numerator * 100 / denominator;
  return kFieldOk;
}

struct Symbol {
  std::string text;   // upper-cased, at most 7 characters; empty when none
  int column = -1;    // where it begins
};

Symbol read_symbol(const CaptureLine& line, int start) {
  Symbol s;
  int end = std::min(start + 15, line.length);
  int i = start;
  auto in_range = [](char c) { return c >= '!' && c <= '}'; };
  while (i < end && !in_range(line.at(i))) ++i;
  if (i >= end) return s;
  s.column = i;
  while (i < end && in_range(line.at(i)) && s.text.size() < 7) {
    char c = line.at(i++);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    s.text.push_back(c);
  }
  return s;
}

enum class Filter { kSkip, kIssue, kShortSymbol, kDateSearch };

Filter filter_line(const CaptureLine& line, int p, UpdateMode mode) {
  const bool hist = is_historical(mode);
  if (starts_at(line, p, "Ent") && line.at(p + 5) == ' ') return Filter::kSkip;
  if (starts_at(line, p, "Issu") && line.at(p + 5) == ':') return Filter::kIssue;
  if (line.at(p) == 'S') {
    if (!hist && line.at(p + 1) == 't' && line.at(p + 4) == 'k' && line.at(p + 5) == ' ')
      return Filter::kSkip;
    if (starts_at(line, p + 1, "ymb")) return Filter::kSkip;
    if (hist && line.at(p + 5) == ' ' && line.length <= 40 && line.at(p + 12) != 'S' &&
        line.at(p + 12) != 'R')
      return Filter::kShortSymbol;
  }
  if (starts_at(line, p, "NEW") && line.at(p + 4) == ' ' && line.at(p + 5) == 'A')
    return Filter::kSkip;
  if (starts_at(line, p, "Pres")) return Filter::kSkip;
  if (line.at(p) == 'P' && line.at(p + 1) == 'R' && line.at(p + 5) == 'G' && line.at(p + 6) == 'Y')
    return Filter::kSkip;
  for (std::string_view w : {"Basi", "One ", "Quot", "Tick", "You ", "*=C", "//", "--"})
    if (starts_at(line, p, w)) return Filter::kSkip;
  if (mode == UpdateMode::kProdigyDaily && (line.at(p) == '-' || starts_at(line, p, "St")))
    return Filter::kSkip;
  return Filter::kDateSearch;
}

// First non-blank column among the first 50, or -1 for a line to skip.
int first_column(const CaptureLine& line) {
  for (int c = 0; c < 50 && c < line.length; ++c)
    if (line.at(c) != ' ') return c;
  return -1;
}

enum class DateOutcome { kNone, kAccepted, kSkipLine, kGenieSymbol };

struct DateFound {
  DateOutcome outcome = DateOutcome::kNone;
  int trading_day = 0;
  DateMatch match = DateMatch::kNo;
};

DateFound search_date(const CaptureLine& line, UpdateMode mode, const CalendarState& cal,
                      int update_day) {
  DateFound r;
  const int m = static_cast<int>(mode);
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
  for (int q = 0; q < line.length && line.at(q) != '\0'; ++q) {
    if (line.at(q) != '/' && (m > 2 || q > 9)) {
      // Only a slash can begin a date from here on.
      const void* slash = std::memchr(line.text.data() + q, '/', static_cast<size_t>(line.length - q));
      if (!slash) break;
      q = static_cast<int>(static_cast<const char*>(slash) - line.text.data());
    }
    int mo1, mo2, d1, d2, year;
    if (line.at(q) == '/') {
      // Month digits before the line's start read as blanks.
      char a = q >= 2 ? line.at(q - 2) : ' ';
      char b = q >= 1 ? line.at(q - 1) : ' ';
      mo1 = a == ' ' ? 0 : digit(a);
      mo2 = digit(b);
      d1 = digit(line.at(q + 1));
      d2 = digit(line.at(q + 2));
      if (line.at(q + 3) == '/' && line.at(q + 6) == ' ') {
        int y1 = digit(line.at(q + 4)), y2 = digit(line.at(q + 5));
        if (y1 < 0 || y2 < 0) continue;
        year = y1 * 10 + y2;
      } else if (line.at(q + 3) != '/' && (mode == UpdateMode::kGenieDaily ||
                                           mode == UpdateMode::kCompuServeDaily)) {
        year = cal.year;
      } else {
        continue;
      }
    } else if (q <= 9 && m <= 2) {
      int y1 = digit(line.at(q)), y2 = digit(line.at(q + 1));
      if (y1 < 0 || y2 < 0) continue;
      mo1 = digit(line.at(q + 2));
      mo2 = digit(line.at(q + 3));
      d1 = digit(line.at(q + 4));
      d2 = digit(line.at(q + 5));
      year = y1 * 10 + y2;
    } else {
      continue;
    }
    if (mo1 < 0 || mo2 < 0 || d1 < 0 || d2 < 0 || mo1 > 1 || d1 > 3) continue;
    int month = mo1 * 10 + mo2, day = d1 * 10 + d2;
    if (month < 1 || month > 12 || day < 1 || day > 31) continue;
    TradingDate td;
    if (!map_trading_date(month, day, year, cal, td)) continue;
    int t = td.trading_day;
    if (td.previous_year && t <= cal.current_day) continue;
    if (!td.previous_year && t > cal.current_day) {
      if (mode == UpdateMode::kGenieDaily) {
        r.outcome = DateOutcome::kGenieSymbol;
        return r;
      }
      continue;
    }
    if (is_historical(mode)) {
      if (q > 5) {
        r.outcome = DateOutcome::kSkipLine;
        return r;
      }
      r.outcome = DateOutcome::kAccepted;
      r.trading_day = t;
      r.match = DateMatch::kYes;
      return r;
    }
    if (t == update_day) {
      r.outcome = DateOutcome::kAccepted;
      r.trading_day = t;
      r.match = DateMatch::kYes;
      return r;
    }
    if (t < update_day) {
      r.outcome = DateOutcome::kSkipLine;
      return r;
    }
    r.match = DateMatch::kLater;
    if (mode == UpdateMode::kGenieDaily) {
      r.outcome = DateOutcome::kGenieSymbol;
      return r;
    }
    if (mode == UpdateMode::kCompuServeDaily || mode == UpdateMode::kProdigyDaily) {
      r.outcome = DateOutcome::kSkipLine;
      return r;
    }
  }
  r.outcome = DateOutcome::kNone;
  return r;
}

// What a daily line asks for once its filters and date are known; the same
// on every pass over the log, so it is worked out once.
enum class DailyAction : uint32_t {
  kSkip = 0,
  kIssue,            // issue line: clears the mark, symbol at the column
  kSymbol,           // symbol at the column, then the layout's quote step
  kGenieSymbol,      // GEnie symbol step (date match in the note)
  kCompuServeQuote,  // CompuServe quote step (date match in the note)
};

constexpr int kNoSymbolColumn = 0xff;

uint32_t make_note(DailyAction a, int column, DateMatch match) {
  return static_cast<uint32_t>(a) | (static_cast<uint32_t>(column & 0xff) << 8) |
         (static_cast<uint32_t>(match) << 16) | 0x80000000u;
}
DailyAction note_action(uint32_t n) { return static_cast<DailyAction>(n & 0xff); }
int note_column(uint32_t n) { return static_cast<int>((n >> 8) & 0xff); }
DateMatch note_match(uint32_t n) { return static_cast<DateMatch>((n >> 16) & 0xff); }

enum class Step { kNextLine, kPause, kEndStock };

// One call of the import: the state, the context and the layout work.
struct Import {
  ImportState& s;
  ImportContext& c;

  UpdateMode mode() const { return c.settings.mode; }
  // The line being handled: the last one read.
  CaptureLine& line() { return s.lines[s.next_line - 1]; }
  bool pausing() const { return c.settings.run_mode == RunMode::kStep && c.settings.interactive; }
  int update_day() const { return c.settings.first_day; }
  int stocks() const { return c.store.count(); }
  int window_last() const {
    return std::min(c.settings.next_stock + c.store.cache_size() - 1, stocks());
  }

  void echo_to_log() {
    if (c.settings.interactive && c.log && c.log->on())
      c.log->printf("\n%s", line().text.c_str());  // the kept characters and two blanks
  }

  void status_panel() {
    if (is_historical(mode())) {
      c.sink.status(kStatusProcessedRow, panel_line("Days Updated     = ", s.counters.days_updated));
    } else {
      c.sink.status(kStatusProcessedRow,
                    format_text("Stocks Processed = %d   ",
                           std::min(c.settings.next_stock - 1, stocks())));
    }
    c.sink.status(kStatusUpdatedRow, panel_line("Stocks Updated   = ", s.counters.stocks_updated));
    c.sink.status(kStatusTotalRow, panel_line("Total Stocks     = ", stocks()));
    c.sink.status(kStatusErrorsRow, panel_line("Total Errors     = ", s.counters.total_errors));
  }

  void clear_quotes() {
    size_t n = static_cast<size_t>(std::max(c.store.cache_size() + 1, kTradingDays));
    s.quotes.assign(n, Quote{});
  }

  // Opens the capture log: the first time it is read and split into lines;
  // later passes start again at its first line.
  void open_log() {
    if (!s.log_loaded) {
      s.log_loaded = true;
      s.lines.clear();
      std::string text;
      Status st = read_dos_text(c.capture_path, text);
      if (!st) {
        c.sink.report(format_text("*** Quote File Could Not Be Opened: %s ",
                             c.capture_path.string().c_str()));
      } else {
        load_capture_text(s, text);
      }
    }
    s.next_line = 0;
    s.line_number = 0;
    // A stock found in the previous window's pass is no stock of this one: a
    // dated line without a symbol must not reach back to it.
    s.last_found_stock = 0;
    s.current_stock = 0;
    clear_quotes();
  }

  bool next_line() {
    if (s.next_line >= s.lines.size()) return false;
    ++s.next_line;
    ++s.line_number;
    s.retry = false;
    s.field_error = kFieldOk;
    s.date_matched = DateMatch::kNo;
    ++s.counters.lines_read;
    c.sink.report(std::string_view(line().text.data(), static_cast<size_t>(line().length)));
    return true;
  }

  Step report_error(int code) {
    s.field_error = code;
    if (starts_at(line(), 0, "DOW J")) return Step::kNextLine;
    ++s.counters.stock_errors;
    ++s.counters.total_errors;
    c.sink.report(format_text("*** Error %d In Preceding Record ", code));
    switch (code) {
      case kFieldBlank: c.sink.report(">>> Input Field Is Blank "); break;
      case kFieldNonNumeric: c.sink.report(">>> Non-Numeric Character In Input Field Value "); break;
      case kFieldPriceTooHigh: c.sink.report(">>> Price > 9999.99 "); break;
      default: break;
    }
    c.sink.status(kStatusErrorsRow, panel_text("Total Errors     = ", s.counters.total_errors, false).view());
    return pausing() ? Step::kPause : Step::kNextLine;
  }

  // One price attempt at `col`, with the not-traded test of the layouts that
  // mark untraded stocks.
  PriceField price_at(int col, bool* held = nullptr) {
    echo_to_log();
    PriceField p = read_price(line(), col, mode() == UpdateMode::kCompuServeHistorical, held);
    if (mode() == UpdateMode::kHistorical || mode() == UpdateMode::kGenieDaily) {
      int from = mode() == UpdateMode::kGenieDaily ? 41 : 0;
      for (int q = from; q <= 60; ++q) {
        if (starts_at(line(), q, "NOT")) {
          p.cents = kNotTradedMark;
          p.error = kFieldNotTraded;
          break;
        }
      }
    }
    return p;
  }

  // Tries the price columns in order while the field is blank.
  PriceField price_with_fallbacks(std::initializer_list<int> cols) {
    PriceField p;
    for (int col : cols) {
      p = price_at(col);
      if (p.error != kFieldBlank) break;
    }
    return p;
  }

  int slot_of(int stock) const { return stock - c.settings.next_stock + 1; }

  void fill_company_name(int stock) {
    if (mode() != UpdateMode::kGenieDaily && mode() != UpdateMode::kCompuServeDaily) return;
    StockRecord& rec = c.store.fetch(stock);
    const char first = static_cast<char>(rec.bytes()[StockRecord::kNameOffset]);
    if (first != ' ' && first != '\0') return;
    rec.set_name(std::string_view(line().text).substr(
        0, static_cast<size_t>(std::min(line().length, static_cast<int>(StockRecord::kNameLength)))));
    c.store.store(stock);
  }

  void store_daily(int stock, int32_t price, int32_t volume) {
    fill_company_name(stock);
    int slot = slot_of(stock);
    if (slot < 1 || slot >= static_cast<int>(s.quotes.size())) return;
    Quote& q = s.quotes[static_cast<size_t>(slot)];
    if (!q.empty()) return;
    ++s.counters.stocks_updated;
    q.volume = volume;
    q.price = price;
    c.sink.status(kStatusUpdatedRow, panel_text("Stocks Updated   = ", s.counters.stocks_updated).view());
    c.sink.status(kStatusProcessedRow, panel_text("Stocks Processed = ", window_last()).view());
    c.sink.status(kStatusErrorsRow, panel_text("Total Errors     = ", s.counters.total_errors).view());
    if (c.settings.interactive) {
      ReportText t;
      t.text(">>> CLOSE=").number(price / 100).text(".").number(price % 100, 2);
      t.text(" VOLUME=").number(volume).text(" SYMBOL=").text(c.store.fetch(stock).symbol()).text(" ");
      c.sink.report(t.view());
    }
  }

  // A blank volume after a good price: the price goes into an empty entry on
  // its own, without counting the stock as updated.
  void store_price_only(int stock, int32_t price) {
    int slot = slot_of(stock);
    if (slot < 1 || slot >= static_cast<int>(s.quotes.size())) return;
    Quote& q = s.quotes[static_cast<size_t>(slot)];
    if (q.empty()) q.price = price;
  }

  Step daily_volume(int stock, int32_t price, int volume_col, bool volume_zero) {
    VolumeField v = read_volume(line(), volume_col);
    if (v.error != kFieldOk && !volume_zero) {
      if (v.error == kFieldBlank) store_price_only(stock, price);
      return report_error(v.error);
    }
    store_daily(stock, price, volume_zero ? 0 : v.volume);
    return Step::kNextLine;
  }

  Step dow_jones_quote(int stock, const Symbol& sym) {
    if (sym.column > 1) return Step::kNextLine;
    PriceField p = price_at(48);
    if (p.error == kFieldBlank) p = price_at(18);
    if (p.error == kFieldBlank) {
      s.retry = true;
      p = price_at(8);
      // A quote without volume: its price is kept even when unreadable.
      store_daily(stock, p.error == kFieldOk ? p.cents : 0, 0);
      if (p.error != kFieldOk) return report_error(p.error);
      return Step::kNextLine;
    }
    if (p.error != kFieldOk) return report_error(p.error);
    return daily_volume(stock, p.cents, 58, false);
  }

  Step prodigy_quote(int stock, const Symbol& sym) {
    if (sym.column > 1) return Step::kNextLine;
    PriceField p = price_at(10);
    if (p.error == kFieldBlank) {
      s.retry = true;
      p = price_at(31);
    }
    if (p.error != kFieldOk) return report_error(p.error);
    return daily_volume(stock, p.cents, 65, s.retry);
  }

  Step compuserve_quote() {
    if (s.symbol_line_mark == 0 || s.current_stock == 0) return Step::kNextLine;
    PriceField p = price_at(54);
    if (p.error != kFieldOk) return report_error(p.error);
    if (p.cents == 0) {
      store_daily(s.current_stock, 0, 0);
      return Step::kNextLine;
    }
    return daily_volume(s.current_stock, p.cents, 25, false);
  }

  Step genie_quote(int stock) {
    if (s.date_matched != DateMatch::kYes) return Step::kNextLine;
    PriceField p = price_with_fallbacks({61, 43, 52});
    if (p.error == kFieldNotTraded) {
      store_daily(stock, 0, 0);
      return Step::kNextLine;
    }
    if (p.error != kFieldOk) return report_error(p.error);
    if (p.cents == 0) {
      store_daily(stock, 0, 0);
      return Step::kNextLine;
    }
    return daily_volume(stock, p.cents, 70, false);
  }

  int find_in_window(const std::string& sym) {
    int first = c.settings.next_stock;
    return c.store.find_symbol(sym, first, first + c.store.cache_size() - 1);
  }

  // Daily symbol lookup and the layout's quote step.
  Step daily_symbol(int column) {
    // The symbol and the stocks that carry it are the same on every pass;
    // only whether one of them is in the current window differs.
    size_t index = s.next_line - 1;
    if (s.line_stocks.size() < s.lines.size()) s.line_stocks.resize(s.lines.size());
    ImportState::LineStock& ls = s.line_stocks[index];
    if (ls.column == -2) {
      Symbol sym = read_symbol(line(), column);
      ls.column = sym.text.empty() ? -1 : sym.column;
      if (!sym.text.empty()) ls.first = c.store.first_with_symbol(sym.text, ls.count);
    }
    if (ls.column < 0) {
      if (mode() == UpdateMode::kGenieDaily && s.last_found_stock != 0) {
        s.current_stock = s.last_found_stock;
        s.last_found_stock = 0;
        return genie_quote(s.current_stock);
      }
      return Step::kNextLine;
    }
    Symbol sym;
    sym.column = ls.column;
    int stock = 0;
    if (ls.count == 1) {
      if (ls.first >= c.settings.next_stock && ls.first <= window_last() &&
          c.store.fetch(ls.first).flag() != '$')
        stock = ls.first;
    } else if (ls.count > 1) {
      stock = find_in_window(read_symbol(line(), column).text);
    }
    if (stock == 0) return Step::kNextLine;
    s.current_stock = stock;
    s.last_found_stock = stock;
    switch (mode()) {
      case UpdateMode::kDowJonesDaily: return dow_jones_quote(stock, sym);
      case UpdateMode::kGenieDaily: return genie_quote(stock);
      case UpdateMode::kCompuServeDaily: s.symbol_line_mark = s.line_number; return Step::kNextLine;
      case UpdateMode::kProdigyDaily: return prodigy_quote(stock, sym);
      default: return Step::kNextLine;
    }
  }

  uint32_t classify_daily() {
    int p = first_column(line());
    if (p < 0) return make_note(DailyAction::kSkip, 0, DateMatch::kNo);
    switch (filter_line(line(), p, mode())) {
      case Filter::kSkip:
      case Filter::kShortSymbol:
        return make_note(DailyAction::kSkip, 0, DateMatch::kNo);
      case Filter::kIssue: {
        for (int col = 1; col <= 9 && col < line().length; ++col)
          if (line().at(col) == ':') return make_note(DailyAction::kIssue, col + 1, DateMatch::kNo);
        return make_note(DailyAction::kIssue, kNoSymbolColumn, DateMatch::kNo);
      }
      case Filter::kDateSearch: break;
    }
    DateFound d = search_date(line(), mode(), c.calendar, update_day());
    switch (d.outcome) {
      case DateOutcome::kSkipLine: return make_note(DailyAction::kSkip, 0, DateMatch::kNo);
      case DateOutcome::kGenieSymbol: return make_note(DailyAction::kGenieSymbol, 0, d.match);
      case DateOutcome::kAccepted:
        if (mode() == UpdateMode::kGenieDaily)
          return make_note(DailyAction::kGenieSymbol, 0, DateMatch::kYes);
        if (mode() == UpdateMode::kCompuServeDaily)
          return make_note(DailyAction::kCompuServeQuote, 0, DateMatch::kYes);
        break;  // no symbol line in daily layouts: as a line without date
      case DateOutcome::kNone: break;
    }
    DateMatch match = d.outcome == DateOutcome::kAccepted ? DateMatch::kYes : d.match;
    switch (mode()) {
      case UpdateMode::kDowJonesDaily:
      case UpdateMode::kProdigyDaily:
        return make_note(DailyAction::kSymbol, 0, match);
      case UpdateMode::kCompuServeDaily:
        for (int col = 50; col < line().length; ++col)
          if (line().at(col) == ':') return make_note(DailyAction::kCompuServeQuote, 0, match);
        return make_note(DailyAction::kSkip, 0, match);
      default:
        return make_note(DailyAction::kSkip, 0, match);
    }
  }

  Step handle_daily() {
    size_t index = s.next_line - 1;
    if (s.line_notes.size() < s.lines.size()) s.line_notes.resize(s.lines.size(), 0);
    uint32_t note = s.line_notes[index];
    if (note == 0) note = s.line_notes[index] = classify_daily();
    s.date_matched = note_match(note);
    switch (note_action(note)) {
      case DailyAction::kSkip: return Step::kNextLine;
      case DailyAction::kIssue:
        // An issue line ends the previous issue's lines, even without a symbol.
        s.symbol_line_mark = 0;
        if (note_column(note) == kNoSymbolColumn) return Step::kNextLine;
        return daily_symbol(note_column(note));
      case DailyAction::kSymbol:
        s.retry = false;
        return daily_symbol(0);
      case DailyAction::kGenieSymbol: return daily_symbol(0);
      case DailyAction::kCompuServeQuote: return compuserve_quote();
    }
    return Step::kNextLine;
  }

  // Historical: a symbol line names the stock the following dated lines fill.
  Step historical_symbol(int column) {
    Symbol sym = read_symbol(line(), column);
    if (sym.text.empty()) return Step::kNextLine;
    if (sym.text != s.previous_symbol) {
      int stock = c.store.find_symbol(sym.text, c.store.window_first(),
                                      c.store.window_first() + c.store.cache_size() - 1);
      if (stock == 0) stock = c.store.find_symbol(sym.text, 1, stocks());
      if (stock == 0) return Step::kNextLine;
      s.current_stock = stock;
      s.last_found_stock = stock;
      s.symbol_line_symbol = sym.text;
    }
    s.symbol_line_mark = s.line_number;
    if (s.stock_being_filled != 0 && s.stock_being_filled != s.current_stock) return Step::kEndStock;
    return Step::kNextLine;
  }

  void store_historical(int day, int32_t price, int32_t volume) {
    Quote& q = s.quotes[static_cast<size_t>(day)];
    if (!q.empty()) return;
    ++s.counters.days_updated;
    q.volume = volume;
    q.price = price;
    int shown = price == kNotTradedMark ? 0 : price;
    ReportText t;
    t.text(">>> DAY=").number(day + 1, 3).text("  VOLUME=").number(volume);
    t.text("  CLOSE=").number(shown / 100).text(".").number(shown % 100, 2).text(" ");
    c.sink.report(t.view());
  }

  Step historical_data(int day) {
    PriceField p;
    int volume_col;
    if (mode() == UpdateMode::kCompuServeHistorical) {
      bool held = false;
      p = price_at(48, &held);
      if (held) {
        store_historical(day, 0, 0);
        return Step::kNextLine;
      }
      volume_col = 9;
    } else {
      p = price_with_fallbacks({30, 20, 10});
      if (p.error == kFieldNotTraded) {
        store_historical(day, kNotTradedMark, 0);
        return Step::kNextLine;
      }
      volume_col = 41;
    }
    if (p.error != kFieldOk) return report_error(p.error);
    VolumeField v = read_volume(line(), volume_col);
    if (v.error != kFieldOk) return report_error(v.error);
    store_historical(day, p.cents, v.volume);
    return Step::kNextLine;
  }

  Step handle_historical() {
    int p = first_column(line());
    if (p < 0) return Step::kNextLine;
    switch (filter_line(line(), p, mode())) {
      case Filter::kSkip: return Step::kNextLine;
      case Filter::kIssue:
        echo_to_log();
        s.symbol_line_mark = 0;
        return historical_symbol(p + 6);
      case Filter::kShortSymbol:
        if (line().at(p + 6) == '7') line().text[static_cast<size_t>(p + 6)] = ' ';
        echo_to_log();
        s.symbol_line_mark = 0;
        return historical_symbol(p + 5);
      case Filter::kDateSearch: break;
    }
    DateFound d = search_date(line(), mode(), c.calendar, update_day());
    if (d.outcome != DateOutcome::kAccepted || s.symbol_line_mark == 0) return Step::kNextLine;
    s.date_matched = DateMatch::kYes;
    s.stock_being_filled = s.current_stock;
    s.previous_symbol = s.symbol_line_symbol;
    return historical_data(d.trading_day);
  }

  // The line in hand, as its layout asks.
  Step handle_line() { return is_historical(mode()) ? handle_historical() : handle_daily(); }

  void start_next_stock() {
    clear_quotes();
    s.counters.days_updated = 0;
    s.counters.stock_errors = 0;
    s.field_error = kFieldOk;
    s.stock_being_filled = 0;
  }

  void first_call() {
    s.date_matched = DateMatch::kNo;
    s.last_found_stock = 0;
    s.symbol_line_mark = 0;
    s.counters.lines_read = 0;
    s.current_stock = 0;
    s.stock_being_filled = 0;
    auto wrap = [](int d) { return d < 0 ? d + kTradingDays : d > 259 ? d - kTradingDays : d; };
    c.settings.first_day = wrap(c.settings.first_day);
    c.settings.last_day = wrap(c.settings.last_day);
    s.previous_symbol.clear();
  }

  // Reads lines until a pause or the end of the work.
  ImportResult read_lines() {
    for (;;) {
      if (!next_line()) {
        if (is_historical(mode())) {
          c.settings.run_mode = RunMode::kFinished;
          write_historical_stock(s, c);
          report_totals(s, c);
          s.phase = ImportPhase::kDone;
          return ImportResult::kDone;
        }
        write_daily_window(s, c);
        status_panel();
        if (c.settings.next_stock > stocks()) {
          s.phase = ImportPhase::kDone;
          return ImportResult::kDone;
        }
        if (pausing()) {
          s.phase = ImportPhase::kNextWindow;
          return ImportResult::kPaused;
        }
        open_log();
        continue;
      }
      Step step = handle_line();
      if (step == Step::kEndStock) {
        write_historical_stock(s, c);
        if (pausing()) {
          s.phase = ImportPhase::kNextStock;
          return ImportResult::kPaused;
        }
        start_next_stock();
        step = handle_line();
      }
      if (step == Step::kPause) {
        s.phase = ImportPhase::kNextLine;
        return ImportResult::kPaused;
      }
    }
  }

  ImportResult run() {
    if (s.phase == ImportPhase::kDone) return ImportResult::kDone;
    if (mode() == UpdateMode::kHoliday) {
      holiday_update(s, c);
      s.phase = ImportPhase::kDone;
      return ImportResult::kDone;
    }
    if (mode() == UpdateMode::kScript || s.phase == ImportPhase::kDone ||
        c.settings.run_mode == RunMode::kFinished)
      return ImportResult::kDone;
    switch (s.phase) {
      case ImportPhase::kStart:
        first_call();
        status_panel();
        open_log();
        if (c.settings.next_stock > stocks()) {
          s.phase = ImportPhase::kDone;
          return ImportResult::kDone;
        }
        break;
      case ImportPhase::kNextLine:
        break;
      case ImportPhase::kNextWindow:
        status_panel();
        open_log();
        break;
      case ImportPhase::kNextStock: {
        status_panel();
        start_next_stock();
        Step step = handle_line();
        if (step == Step::kPause) {
          s.phase = ImportPhase::kNextLine;
          return ImportResult::kPaused;
        }
        break;
      }
      case ImportPhase::kDone: return ImportResult::kDone;
    }
    s.phase = ImportPhase::kNextLine;
    return read_lines();
  }
};

}  // namespace

std::string panel_line(std::string_view label, int value, bool trailing) {
  return std::string(panel_text(label, value, trailing).view());
}

ReportText panel_text(std::string_view label, int value, bool trailing) {
  ReportText t;
  t.text(label).number(value);
  if (trailing) t.text("   ");
  return t;
}

ReportText& ReportText::text(std::string_view s) {
  size_t n = std::min(s.size(), kCapacity - size_);
  std::memcpy(buf_ + size_, s.data(), n);
  size_ += n;
  return *this;
}

ReportText& ReportText::number(long value, int digits) {
  char tmp[24];
  // Digits from the right; the magnitude taken digit by digit so that the
  // most negative value needs no negation.
  size_t n = 0;
  long v = value;
  do {
    long d = v % 10;
    tmp[n++] = static_cast<char>('0' + (d < 0 ? -d : d));
    v /= 10;
  } while (v != 0);
  while (n < static_cast<size_t>(std::clamp(digits, 1, 20))) tmp[n++] = '0';
  if (value < 0) tmp[n++] = '-';
  while (n > 0 && size_ < kCapacity) buf_[size_++] = tmp[--n];
  return *this;
}

void load_capture_text(ImportState& state, std::string_view text) {
  state.log_loaded = true;
  state.lines.clear();
  state.line_notes.clear();
  state.line_stocks.clear();
  size_t pos = 0;
  for (;;) {
    state.lines.emplace_back();
    if (!read_capture_line(text, pos, state.lines.back())) {
      state.lines.pop_back();
      break;
    }
  }
}

bool read_capture_line(std::string_view text, size_t& pos, CaptureLine& line) {
  if (pos >= text.size()) return false;
  char buf[CaptureLine::kMaxLength + 2];
  int kept = 0;
  const size_t limit = std::min<size_t>(text.size() - pos, CaptureLine::kMaxLength);
  const char* p = text.data() + pos;
  size_t count = 0;
  bool ended = false;
  for (; count < limit; ++count) {
    unsigned char ch = static_cast<unsigned char>(p[count]);
    if (ch == '\n') {
      ended = true;
      break;
    }
    if (ch >= 32 && ch <= 122) buf[kept++] = static_cast<char>(ch);
  }
  pos += count + (ended ? 1 : 0);
  if (!ended && count < 2 && pos >= text.size()) return false;
  buf[kept] = ' ';
  buf[kept + 1] = ' ';
  line.text.assign(buf, static_cast<size_t>(kept + 2));
  line.length = kept;
  return true;
}

PriceField read_price(const CaptureLine& line, int start, bool compuserve_historical, bool* held) {
  PriceField r;
  if (held) *held = false;
  int c = -1;
  for (int i = std::max(start, 0); i <= start + 10 && i < line.length; ++i) {
    if (line.at(i) != ' ') {
      c = i;
      break;
    }
  }
  if (c < 0) {
    r.error = kFieldBlank;
    return r;
  }
  if (compuserve_historical && line.at(c) == 'H') {
    if (held) *held = true;
    return r;
  }
  int32_t dollars = 0, cents = 0;
  int err = kFieldOk;
  if (line.at(c + 1) == '/' || line.at(c + 2) == '/') {
    err = read_fraction(line, c, cents);
  } else {
    int i = c;
    for (;;) {
      char ch = line.at(i);
      if (is_digit(ch)) {
        dollars = dollars * 10 + (ch - '0');
        if (dollars > 9999) {
          err = kFieldPriceTooHigh;
          break;
        }
        ++i;
      } else if (ch == ' ') {
        if (!blank_or_end(line.at(i + 1))) err = read_fraction(line, i + 1, cents);
        break;
      } else if (ch == '.') {
        char t = line.at(i + 1);
        if (t == ' ') break;
        if (!is_digit(t)) {
          err = kFieldNonNumeric;
          break;
        }
        cents = (t - '0') * 10;
        char u = line.at(i + 2);
        if (u != ' ') {
          if (!is_digit(u)) {
            err = kFieldNonNumeric;
            break;
          }
          cents += u - '0';
        }
        break;
      } else {
        err = kFieldNonNumeric;
        break;
      }
    }
  }
  if (err != kFieldOk) {
    r.error = err;
    return r;
  }
  r.cents = dollars * 100 + cents;
  return r;
}

VolumeField read_volume(const CaptureLine& line, int start) {
  VolumeField r;
  int i = std::max(start, 0);
  while (i < line.length && line.at(i) == ' ') ++i;
  if (i >= line.length) {
    r.error = kFieldBlank;
    return r;
  }
  int32_t v = 0;
  for (;; ++i) {
    char ch = line.at(i);
    if (is_digit(ch)) {
      v = std::min<int32_t>(v * 10 + (ch - '0'), kMaxVolume);
    } else if (ch == ',') {
      continue;
    } else if (blank_or_end(ch)) {
      break;
    } else if (ch == '/') {
      v = 0;
      break;
    } else {
      r.error = kFieldNonNumeric;
      return r;
    }
  }
  r.volume = v;
  return r;
}

bool map_trading_date(int month, int day, int year, const CalendarState& cal, TradingDate& out) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  const int y = cal.year;
  int n = kMonthStart[month - 1] + day;
  int c;
  bool previous = false;
  if (year == y) {
    if (n < cal.start_cur) {
      c = n + cal.leap_prev + 365 - cal.start_prev;
      previous = true;
    } else {
      c = n + (month > 2 ? cal.leap_cur : 0) - cal.start_cur;
    }
  } else if (year == y + 1) {
    if (month != 1 || n >= cal.start_next) return false;
    c = n + cal.leap_cur + 365 - cal.start_cur;
  } else if (year == y - 1) {
    c = n + (month > 2 ? cal.leap_prev : 0) - cal.start_prev;
    if (c <= cal.current_day) return false;
    previous = true;
  } else {
    return false;
  }
  if (c < 0) return false;
  int t = (c / 7) * 5 + c % 7;
  // Dates past the 260 trading days of a year have no slot.
  if (t >= kTradingDays) return false;
  out.trading_day = t;
  out.previous_year = previous;
  return true;
}

ImportResult run_import(ImportState& state, ImportContext& context) {
  Import imp{state, context};
  return imp.run();
}

}  // namespace zeb
