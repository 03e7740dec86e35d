#include "updater/capture_lines.h"

#include <cstring>

#include "core/market/calendar.h"

namespace zeb {

LineKind filter_line(const CaptureLine& line, int p, const CaptureLayout& layout) {
  const bool hist = layout.symbols == SymbolSource::kSymbolLine;
  if (line.has(p, "Ent") && line.at(p + 5) == ' ') return LineKind::kSkip;
  if (line.has(p, "Issu") && line.at(p + 5) == ':') return LineKind::kIssue;
  // For daily layouts "Stock " has its t, k and blank at p + 1, p + 4 and p + 5 and is dropped; in
  // a historical log the same line can be a short symbol line.
  if (line.at(p) == 'S') {
    if (!hist && line.at(p + 1) == 't' && line.at(p + 4) == 'k' && line.at(p + 5) == ' ')
      return LineKind::kSkip;
    if (line.has(p + 1, "ymb")) return LineKind::kSkip;
    if (hist && line.at(p + 5) == ' ' && line.length <= 40 && line.at(p + 12) != 'S' &&
        line.at(p + 12) != 'R')
      return LineKind::kShortSymbol;
  }
  if (line.has(p, "NEW") && line.at(p + 4) == ' ' && line.at(p + 5) == 'A') return LineKind::kSkip;
  if (line.has(p, "Pres")) return LineKind::kSkip;
  if (line.at(p) == 'P' && line.at(p + 1) == 'R' && line.at(p + 5) == 'G' && line.at(p + 6) == 'Y')
    return LineKind::kSkip;
  for (std::string_view w : {"Basi", "One ", "Quot", "Tick", "You ", "*=C", "//", "--"})
    if (line.has(p, w)) return LineKind::kSkip;
  // Unfilled places in skip_words are empty views and are passed over.
  for (std::string_view w : layout.skip_words)
    if (!w.empty() && line.has(p, w)) return LineKind::kSkip;
  return LineKind::kDateSearch;
}

namespace {

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The month, day and year written at column q, when q begins a date of the
// layout's forms; false otherwise.
bool date_at(const CaptureLine& line, int q, const CaptureLayout& layout, int current_year, int& month,
             int& day, int& year) {
  int mo1, mo2, d1, d2;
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
      if (y1 < 0 || y2 < 0) return false;
      year = y1 * 10 + y2;
    } else if (line.at(q + 3) != '/' && layout.dates_without_year) {
      year = current_year;
    } else {
      return false;
    }
  } else if (q <= 9 && layout.six_digit_dates) {
    int y1 = digit(line.at(q)), y2 = digit(line.at(q + 1));
    if (y1 < 0 || y2 < 0) return false;
    mo1 = digit(line.at(q + 2));
    mo2 = digit(line.at(q + 3));
    d1 = digit(line.at(q + 4));
    d2 = digit(line.at(q + 5));
    year = y1 * 10 + y2;
  } else {
    return false;
  }
  if (mo1 < 0 || mo2 < 0 || d1 < 0 || d2 < 0 || mo1 > 1 || d1 > 3) return false;
  month = mo1 * 10 + mo2;
  day = d1 * 10 + d2;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

DateFound search_date(const CaptureLine& line, const CaptureLayout& layout, const CalendarState& cal,
                      int update_day) {
  DateFound r;
  const bool historical = layout.symbols == SymbolSource::kSymbolLine;
  bool other_day = false;  // a date found that is no day of the update range
  for (int q = 0; q < line.length && line.at(q) != '\0'; ++q) {
    if (line.at(q) != '/' && (!layout.six_digit_dates || q > 9)) {
      // Only a slash can begin a date from here on.
      const void* slash = std::memchr(line.text.data() + q, '/', static_cast<size_t>(line.length - q));
      if (!slash) break;
      q = static_cast<int>(static_cast<const char*>(slash) - line.text.data());
    }
    int month, day, year;
    if (!date_at(line, q, layout, cal.year, month, day, year)) continue;
    TradingDate td;
    // "99" is the year before "00": a trading year of 2000 reaches into 1999.
    if (!map_trading_date(month, day, year, cal, td, AdjacentYears::kWrapCentury)) {
      other_day = true;  // a date, but of no day of this trading year
      continue;
    }
    const int t = td.trading_day;
    // The ring convention: a previous-year day lies above the current day,
    // a current-year day at or below it.
    if (td.previous_year && t <= cal.current_day) {
      other_day = true;
      continue;
    }
    if (!td.previous_year && t > cal.current_day) {
      if (layout.later_date == LaterDate::kSymbolStep) {
        r.outcome = DateOutcome::kSymbolStep;
        return r;
      }
      r.match = DateMatch::kLater;
      continue;
    }
    if (historical) {
      r.outcome = q > layout.last_date_column ? DateOutcome::kSkipLine : DateOutcome::kAccepted;
      if (r.outcome == DateOutcome::kAccepted) {
        r.trading_day = t;
        r.match = DateMatch::kYes;
      }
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
    switch (layout.later_date) {
      case LaterDate::kSymbolStep: r.outcome = DateOutcome::kSymbolStep; return r;
      case LaterDate::kSkipLine: r.outcome = DateOutcome::kSkipLine; return r;
      case LaterDate::kNextColumn: break;
    }
  }
  // A daily line dated only after the update day, or only with a date of
  // another trading year, is another day's quote: read as a line without
  // date it would be stored under the update day.
  r.outcome = !historical && (r.match == DateMatch::kLater || other_day) ? DateOutcome::kSkipLine
                                                                         : DateOutcome::kNone;
  return r;
}

}  // namespace zeb
