#include "updater/capture_import.h"

#include <algorithm>

#include "core/base/dos_text.h"
#include "updater/quote_writer.h"

namespace zeb {

namespace {

enum class Step { kNextLine, kPause, kEndStock };

using Action = DailyLineNote::Action;

// One call of the import: the state, the context, the layout of the update
// mode and the storing into the quote table.
struct Import {
  ImportState& s;
  ImportContext& c;
  const CaptureLayout* layout_ = capture_layout(c.settings.mode);
  QuoteStorage storage{c.settings, c.store, ImportReport(c.sink), s.table};

  const CaptureLayout& layout() const { return *layout_; }
  UpdateMode mode() const { return c.settings.mode; }
  ImportReport& report() { return storage.report; }
  ImportCounters& counters() { return s.table.counters; }
  // The line being handled: the last one read.
  CaptureLine& line() { return s.lines[s.next_line - 1]; }
  bool pausing() const { return c.settings.run_mode == RunMode::kStep && c.settings.interactive; }
  int update_day() const { return c.settings.first_day; }
  int stocks() const { return c.store.count(); }

  void echo_to_log() {
    if (c.settings.interactive && c.log && c.log->on())
      c.log->printf("\n%s", line().text.c_str());  // the kept characters and two blanks
  }

  void status_panel() {
    if (is_historical(mode())) report().days_updated(counters().days_updated);
    else report().stocks_processed(std::min(c.settings.next_stock - 1, stocks()));
    report().stocks_updated(counters().stocks_updated);
    report().total_stocks(stocks());
    report().total_errors(counters().total_errors);
  }

  // Opens the capture log: the first time it is read and split into lines;
  // later passes start again at its first line.
  void open_log() {
    if (!s.log_loaded) {
      s.log_loaded = true;
      s.lines.clear();
      std::string text;
      Status st = read_dos_text(c.capture_path, text);
      if (!st) report().log_not_opened(c.capture_path.string());
      else load_capture_text(s, text);
    }
    s.next_line = 0;
    s.line_number = 0;
    // A stock found in the previous window's pass is no stock of this one: a
    // dated line without a symbol must not reach back to it.
    s.last_found_stock = 0;
    s.current_stock = 0;
    storage.clear();
  }

  bool next_line() {
    if (s.next_line >= s.lines.size()) return false;
    ++s.next_line;
    ++s.line_number;
    s.retry = false;
    s.field_error = kFieldOk;
    s.date_matched = DateMatch::kNo;
    ++counters().lines_read;
    report().capture_line(std::string_view(line().text.data(), static_cast<size_t>(line().length)));
    return true;
  }

  Step report_error(int code) {
    s.field_error = code;
    // The service's own banner line is never an error of the import.
    if (line().has(0, "DOW J")) return Step::kNextLine;
    storage.count_error(code);
    return pausing() ? Step::kPause : Step::kNextLine;
  }

  // One price attempt at `col`, with the not-traded test of the layouts that
  // mark untraded stocks.
  PriceField price_at(int col, bool* held = nullptr) {
    echo_to_log();
    PriceField p = read_price(line(), col, layout().held_prefix, held);
    if (layout().not_traded_from >= 0) {
      for (int q = layout().not_traded_from; q <= 60; ++q) {
        if (line().has(q, "NOT")) {
          p.cents = kNotTradedMark;
          p.error = kFieldNotTraded;
          break;
        }
      }
    }
    return p;
  }

  // The layout's price: its columns tried in order while the field is blank.
  // `no_volume` tells whether the last fallback, the one that stands for a
  // quote without volume, was reached.
  PriceField layout_price(bool& no_volume, bool* held = nullptr) {
    const CaptureLayout& l = layout();
    PriceField p;
    no_volume = false;
    for (int i = 0; i < l.price_column_count; ++i) {
      if (i == l.price_column_count - 1 && i > 0 && l.no_volume != NoVolumeQuote::kNone) {
        s.retry = true;
        no_volume = true;
      }
      p = price_at(l.price_columns[static_cast<size_t>(i)], held);
      if (p.error != kFieldBlank) break;
    }
    return p;
  }

  void store_daily(int stock, int32_t price, int32_t volume) {
    if (layout().fills_company_name)
      storage.fill_company_name(stock,
                                std::string_view(line().text).substr(0, static_cast<size_t>(line().length)));
    storage.store_daily(stock, price, volume);
  }

  // The quote step of every daily layout, for the stock the line belongs to.
  Step daily_quote(int stock) {
    const CaptureLayout& l = layout();
    bool no_volume = false;
    PriceField p = layout_price(no_volume);
    if (p.error == kFieldNotTraded) {
      store_daily(stock, 0, 0);
      return Step::kNextLine;
    }
    if (no_volume && l.no_volume == NoVolumeQuote::kPriceKept) {
      // A quote without volume: its price is kept even when unreadable.
      store_daily(stock, p.error == kFieldOk ? p.cents : 0, 0);
      if (p.error != kFieldOk) return report_error(p.error);
      return Step::kNextLine;
    }
    if (p.error != kFieldOk) return report_error(p.error);
    if (l.zero_price_zero_volume && p.cents == 0) {
      store_daily(stock, 0, 0);
      return Step::kNextLine;
    }
    const bool volume_zero = no_volume;  // read, but stored as 0
    VolumeField v = read_volume(line(), l.volume_column);
    if (v.error != kFieldOk && !volume_zero) {
      if (v.error == kFieldBlank) storage.store_price_only(stock, p.cents);
      return report_error(v.error);
    }
    store_daily(stock, p.cents, volume_zero ? 0 : v.volume);
    return Step::kNextLine;
  }

  // The layout's step for a stock found on a daily line.
  Step daily_found(int stock, int symbol_column) {
    switch (layout().symbols) {
      case SymbolSource::kLineStart:
        if (symbol_column > 1) return Step::kNextLine;
        return daily_quote(stock);
      case SymbolSource::kDatedLine: return dated_quote(stock);
      case SymbolSource::kIssueLine: s.symbol_line_mark = s.line_number; return Step::kNextLine;
      case SymbolSource::kSymbolLine: break;
    }
    return Step::kNextLine;
  }

  // GEnie: only a line dated the update day carries a quote.
  Step dated_quote(int stock) {
    if (s.date_matched != DateMatch::kYes) return Step::kNextLine;
    return daily_quote(stock);
  }

  // CompuServe: the price lines after an issue line that named a stock of
  // the window.
  Step issue_quote() {
    if (s.symbol_line_mark == 0 || s.current_stock == 0) return Step::kNextLine;
    return daily_quote(s.current_stock);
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
      CaptureSymbol sym = read_symbol(line(), column);
      ls.column = sym.text.empty() ? -1 : sym.column;
      if (!sym.text.empty()) ls.first = c.store.first_with_symbol(sym.text, ls.count);
    }
    if (ls.column < 0) {
      if (layout().symbols == SymbolSource::kDatedLine && s.last_found_stock != 0) {
        s.current_stock = s.last_found_stock;
        s.last_found_stock = 0;
        return dated_quote(s.current_stock);
      }
      return Step::kNextLine;
    }
    int stock = 0;
    if (ls.count == 1) {
      if (ls.first >= c.settings.next_stock && ls.first <= storage.window_last() &&
          c.store.fetch(ls.first).flag() != '$')
        stock = ls.first;
    } else if (ls.count > 1) {
      stock = find_in_window(read_symbol(line(), column).text);
    }
    if (stock == 0) return Step::kNextLine;
    s.current_stock = stock;
    s.last_found_stock = stock;
    return daily_found(stock, ls.column);
  }

  DailyLineNote classify_daily() {
    const CaptureLayout& l = layout();
    auto note = [](Action a, DateMatch match = DateMatch::kNo, int column = 0) {
      return DailyLineNote{a, static_cast<int8_t>(column), match};
    };
    int p = first_column(line());
    if (p < 0) return note(Action::kSkip);
    switch (filter_line(line(), p, l)) {
      case LineKind::kSkip:
      case LineKind::kShortSymbol: return note(Action::kSkip);
      case LineKind::kIssue: {
        for (int col = 1; col <= 9 && col < line().length; ++col)
          if (line().at(col) == ':') return note(Action::kIssue, DateMatch::kNo, col + 1);
        return note(Action::kIssue, DateMatch::kNo, -1);
      }
      case LineKind::kDateSearch: break;
    }
    DateFound d = search_date(line(), l, c.calendar, update_day());
    switch (d.outcome) {
      case DateOutcome::kSkipLine: return note(Action::kSkip);
      case DateOutcome::kSymbolStep: return note(Action::kDatedSymbol, d.match);
      case DateOutcome::kAccepted:
        if (l.symbols == SymbolSource::kDatedLine) return note(Action::kDatedSymbol, DateMatch::kYes);
        if (l.symbols == SymbolSource::kIssueLine) return note(Action::kIssueQuote, DateMatch::kYes);
        break;  // no symbol line in daily layouts: as a line without date
      case DateOutcome::kNone: break;
    }
    DateMatch match = d.outcome == DateOutcome::kAccepted ? DateMatch::kYes : d.match;
    switch (l.symbols) {
      case SymbolSource::kLineStart: return note(Action::kSymbol, match);
      case SymbolSource::kIssueLine:
        for (int col = 50; col < line().length; ++col)
          if (line().at(col) == ':') return note(Action::kIssueQuote, match);
        return note(Action::kSkip, match);
      case SymbolSource::kDatedLine:
      case SymbolSource::kSymbolLine: break;
    }
    return note(Action::kSkip, match);
  }

  Step handle_daily() {
    size_t index = s.next_line - 1;
    if (s.line_notes.size() < s.lines.size()) s.line_notes.resize(s.lines.size());
    DailyLineNote& note = s.line_notes[index];
    if (note.action == Action::kUnknown) note = classify_daily();
    s.date_matched = note.match;
    switch (note.action) {
      case Action::kUnknown:
      case Action::kSkip: return Step::kNextLine;
      case Action::kIssue:
        // An issue line ends the previous issue's lines, even without a symbol.
        s.symbol_line_mark = 0;
        if (note.column < 0) return Step::kNextLine;
        return daily_symbol(note.column);
      case Action::kSymbol: s.retry = false; return daily_symbol(0);
      case Action::kDatedSymbol: return daily_symbol(0);
      case Action::kIssueQuote: return issue_quote();
    }
    return Step::kNextLine;
  }

  // Historical: a symbol line names the stock the following dated lines fill.
  Step historical_symbol(int column) {
    CaptureSymbol sym = read_symbol(line(), column);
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

  // A dated line of the stock being filled: its price and volume for `day`.
  Step historical_quote(int day) {
    bool held = false, no_volume = false;
    PriceField p = layout_price(no_volume, &held);
    if (held) {
      storage.store_historical(day, 0, 0);
      return Step::kNextLine;
    }
    if (p.error == kFieldNotTraded) {
      storage.store_historical(day, kNotTradedMark, 0);
      return Step::kNextLine;
    }
    // A line in error stores nothing and empties nothing: its day keeps
    // what the record holds.
    if (p.error != kFieldOk) {
      storage.keep_day(day);
      return report_error(p.error);
    }
    VolumeField v = read_volume(line(), layout().volume_column);
    if (v.error != kFieldOk) {
      storage.keep_day(day);
      return report_error(v.error);
    }
    storage.store_historical(day, p.cents, v.volume);
    return Step::kNextLine;
  }

  Step handle_historical() {
    int p = first_column(line());
    if (p < 0) return Step::kNextLine;
    switch (filter_line(line(), p, layout())) {
      case LineKind::kSkip: return Step::kNextLine;
      case LineKind::kIssue:
        echo_to_log();
        s.symbol_line_mark = 0;
        return historical_symbol(p + 6);
      case LineKind::kShortSymbol:
        if (line().at(p + 6) == '7') line().text[static_cast<size_t>(p + 6)] = ' ';
        echo_to_log();
        s.symbol_line_mark = 0;
        return historical_symbol(p + 5);
      case LineKind::kDateSearch: break;
    }
    DateFound d = search_date(line(), layout(), c.calendar, update_day());
    if (d.outcome != DateOutcome::kAccepted || s.symbol_line_mark == 0) return Step::kNextLine;
    s.date_matched = DateMatch::kYes;
    s.stock_being_filled = s.current_stock;
    s.previous_symbol = s.symbol_line_symbol;
    return historical_quote(d.trading_day);
  }

  // The line in hand, as its layout asks.
  Step handle_line() { return is_historical(mode()) ? handle_historical() : handle_daily(); }

  void start_next_stock() {
    storage.clear();
    counters().days_updated = 0;
    counters().stock_errors = 0;
    s.field_error = kFieldOk;
    s.stock_being_filled = 0;
  }

  void first_call() {
    s.date_matched = DateMatch::kNo;
    s.last_found_stock = 0;
    s.symbol_line_mark = 0;
    counters().lines_read = 0;
    s.current_stock = 0;
    s.stock_being_filled = 0;
    auto wrap = [](int d) { return d < 0 ? d + kTradingDays : d > 259 ? d - kTradingDays : d; };
    c.settings.first_day = wrap(c.settings.first_day);
    c.settings.last_day = wrap(c.settings.last_day);
    s.previous_symbol.clear();
  }

  // Writes the stock being filled; a stock file that could not be written
  // is reported and the import goes on with the next stock.
  void write_stock_being_filled() {
    if (Status w = write_historical_stock(storage, s.stock_being_filled); !w)
      storage.report.stock_file_not_written(w.message(), !storage.stocks.file_unread(s.stock_being_filled));
  }

  // Reads lines until a pause or the end of the work.
  ImportResult read_lines() {
    for (;;) {
      if (!next_line()) {
        if (is_historical(mode())) {
          c.settings.run_mode = RunMode::kFinished;
          write_stock_being_filled();
          report_totals(storage);
          s.phase = ImportPhase::kDone;
          return ImportResult::kDone;
        }
        write_daily_window(storage);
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
        write_stock_being_filled();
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
      holiday_update(storage);
      s.phase = ImportPhase::kDone;
      return ImportResult::kDone;
    }
    if (!layout_ || c.settings.run_mode == RunMode::kFinished) return ImportResult::kDone;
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
      case ImportPhase::kNextLine: break;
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

ImportResult run_import(ImportState& state, ImportContext& context) {
  Import imp{state, context};
  return imp.run();
}

}  // namespace zeb
