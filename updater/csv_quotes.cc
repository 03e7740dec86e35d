/*
 * Turns the text of a CSV file into quotes, one line at a time. CsvLines cuts the text into lines,
 * read_csv_header finds the separator and the column positions, and read_csv_row applies those
 * positions to a data line, so a header must have been read with success before any row. Both
 * readers cut lines with split_csv_fields, whose fields are views into the line and not copies.
 * The line's memory must therefore outlive the fields and the symbol in a CsvRow. Refusals come
 * back as false with a message for the user in `problem`.
 */
#include "updater/csv_quotes.h"

#include <algorithm>
#include <memory>

#include "core/base/text_format.h"

namespace zeb {

namespace {

constexpr int kMaxFields = 64;  // columns beyond these are never needed

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s, char separator) {
  // A tab separates fields in tab-separated files; elsewhere it is a blank.
  auto blank = [separator](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The column name as compared: letters and digits only, in lower case.
std::string column_key(std::string_view name) {
  // Dropping everything but letters and digits turns "Close/Last" into "closelast" and "<CLOSE>"
  // into "close", the forms read_csv_header compares with. A name with no ASCII letter or digit
  // gives an empty key, which matches no column.
  std::string key;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') key.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || is_digit(c)) key.push_back(c);
  }
  return key;
}

// Text from a file as messages show it: at most 40 bytes, then "..." when something was cut.
// Control characters become '?' so that they cannot break up the message line. The cast to
// unsigned keeps bytes above 127 from counting as negative, and so as control characters.
std::string quoted(std::string_view s) {
  std::string out = "'";
  for (char c : s.substr(0, 40)) out.push_back(static_cast<unsigned char>(c) < 32 ? '?' : c);
  if (s.size() > 40) out += "...";
  return out + "'";
}

}  // namespace

// The highest column in use decides, and absent columns, being -1, never raise it: date 0, close
// 4, volume 6 and no symbol need 7 fields.
int CsvColumns::needed() const { return std::max({date, symbol, close, volume}) + 1; }

// A doubled quote flips the quoted state twice and so leaves it unchanged. A comma wins ties with
// either other separator, and a tab wins a tie with a semicolon. "Date;Close;Volume" has two
// semicolons and no commas, so it gives ';'.
char csv_separator(std::string_view line) {
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (tabs > commas && tabs >= semicolons) return '\t';
  if (semicolons > commas) return ';';
  return ',';
}

// The columns are gathered in a local and copied out on success only. After a failure the caller's
// `columns` is as it was, apart from line_holds_data.
bool read_csv_header(std::string_view line, bool adjusted, CsvColumns& columns, std::string& problem) {
  CsvColumns c;
  c.separator = csv_separator(line);
  std::string_view fields[kMaxFields];
  const int n = std::min(split_csv_fields(line, c.separator, fields, kMaxFields), kMaxFields);
  for (int i = 0; i < n; ++i) {
    const std::string key = column_key(fields[i]);
    int* column = nullptr;
    if (key == "date") column = &c.date;
    else if (key == "symbol" || key == "ticker") column = &c.symbol;
    else if (adjusted ? key == "adjclose" || key == "adjustedclose" : key == "close" || key == "closelast")
      column = &c.close;
    else if (key == "volume" || key == "vol") column = &c.volume;
    // The first column of a name wins: a second "Close" further right is passed over.
    if (column && *column < 0) *column = i;
  }
  FullDate ignored;
  // Tried only when no column is named Date, so a proper header never gets here. A first field
  // that reads as a date means the file starts straight with quotes.
  if (c.date < 0 && n > 0 && parse_date(fields[0], ignored, DateForms::kQuoteFile)) {
    columns.line_holds_data = true;
    problem = "no header line: the first line holds data, not the names of the columns";
    return false;
  }
  if (c.date < 0) {
    problem = "no Date column in the header line";
    return false;
  }
  if (c.close < 0) {
    problem = adjusted ? "no Adj Close column in the header line (--adjusted asks for it)"
                       : "no Close column in the header line";
    return false;
  }
  columns = c;
  return true;
}

CsvLines::CsvLines(std::string_view text) : text_(text) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

// Blank lines are returned and counted too, so that the numbers match those an editor shows.
bool CsvLines::next(std::string_view& line, int& number) {
  if (pos_ >= text_.size()) return false;
  size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(pos_, end - pos_);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Without a final line end this goes one past the text's size, which the >= test at the top
  // allows for. Text ending in a line end gives no extra empty line.
  pos_ = end + 1;
  number = ++number_;
  return true;
}

// Empty fields count: "a,,b" has three fields, "a," has two and an empty line has one. A caller
// can therefore tell a short row from one whose last value is blank.
int split_csv_fields(std::string_view line, char separator, std::string_view* fields, int max) {
  int count = 0;
  if (max <= 0) return 0;
  size_t i = 0;
  while (true) {
    // Leading blanks, then a quoted field or a plain one.
    while (i < line.size() && line[i] != separator && is_blank(line[i])) ++i;
    std::string_view field;
    // Inside quotes the separator is ordinary text and blanks are kept. A quote that is never
    // closed takes the rest of the line as its field.
    if (i < line.size() && line[i] == '"') {
      const size_t start = ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      field = line.substr(start, i - start);
      if (i < line.size()) ++i;                             // the closing quote
      while (i < line.size() && line[i] != separator) ++i;  // anything after it is dropped
    } else {
      const size_t start = i;
      const size_t end = line.find(separator, i);
      i = end == std::string_view::npos ? line.size() : end;
      field = trim(line.substr(start, i - start), separator);
    }
    fields[count++] = field;
    // Stopping at `max` leaves the rest of the line unread, which read_csv_row relies on to look
    // at the date cheaply.
    if (i >= line.size() || count == max) break;
    ++i;  // the separator
  }
  return count;
}

bool read_only_the_other_way(std::string_view text, DateOrder order) {
  FullDate d;
  const DateOrder other = order == DateOrder::kMonthFirst ? DateOrder::kDayFirst : DateOrder::kMonthFirst;
  return !parse_date(text, d, DateForms::kQuoteFile, order) &&
         parse_date(text, d, DateForms::kQuoteFile, other);
}

// The length test comes first, so closes of other lengths are ruled out without making an
// upper-case copy.
bool is_no_quote(std::string_view s) {
  if (s.empty()) return true;
  if (s.size() != 4 && s.size() != 3) return false;
  const std::string upper = ascii_upper(s);
  return upper == "NULL" || upper == "N/A";
}

// `cents` is written only on success. A sign, a blank or any other character left over refuses the
// whole text; ".5" gives 50 and "12.345" gives 1234, cut and not rounded.
bool parse_cents(std::string_view s, int64_t& cents, bool decimal_comma) {
  if (!s.empty() && s[0] == '$') s.remove_prefix(1);
  const char point = decimal_comma ? ',' : '.';
  int64_t whole = 0;
  size_t i = 0;
  int digits = 0;
  int group = -1;  // digits since the last group dot (decimal comma only)
  for (; i < s.size(); ++i) {
    if (is_digit(s[i])) {
      // Tested before each multiplication, this keeps `whole` near 10^12 at most, so neither it
      // nor the later times 100 can overflow.
      if (whole > 100'000'000'000LL) return false;
      whole = whole * 10 + (s[i] - '0');
      ++digits;
      if (group >= 0) ++group;
    } else if (decimal_comma && s[i] == '.' && digits > 0 && (group < 0 || group == 3)) {
      group = 0;  // "1.234,50": dots only between groups of three
    } else {
      break;
    }
  }
  // The last group must be complete too. With a decimal comma "1.234,50" gives 123450, while
  // "12.50" ends in a group of two and is refused rather than read as 1250 units.
  if (group >= 0 && group != 3) return false;
  int64_t fraction = 0;
  if (i < s.size() && s[i] == point) {
    ++i;
    int places = 0;
    for (; i < s.size() && is_digit(s[i]); ++i, ++places, ++digits) {
      if (places < 2) fraction = fraction * 10 + (s[i] - '0');
    }
    if (places == 1) fraction *= 10;
  }
  if (i != s.size() || digits == 0) return false;
  cents = whole * 100 + fraction;
  return true;
}

// Group lengths are not checked here, unlike in parse_cents: a grouping mark only needs a digit on
// each side, so "1,234,500" gives 1234500 and "1,2" gives 12. `shares` is written only on success.
bool parse_shares(std::string_view s, int64_t& shares, bool decimal_comma) {
  const char point = decimal_comma ? ',' : '.';
  const char grouping = decimal_comma ? '.' : ',';
  int64_t n = 0;
  size_t i = 0;
  bool digit_before = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (is_digit(c)) {
      // Keeps the next step, times ten plus a digit, well inside 64 bits.
      if (n > 1'000'000'000'000'000LL) return false;
      n = n * 10 + (c - '0');
      digit_before = true;
    } else if (c == grouping && digit_before && i + 1 < s.size() && is_digit(s[i + 1])) {
      continue;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == point) {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i;
    if (!digit_before && i == 1) return false;  // "." alone
  }
  if (i != s.size()) return false;
  shares = n;
  return true;
}

namespace {

// What a value the other option would read needs: a hint after the problem.
std::string bad_date(std::string_view text, DateOrder order) {
  std::string problem = "bad date " + quoted(text);
  if (read_only_the_other_way(text, order))
    problem += order == DateOrder::kMonthFirst
                   ? " (day first? --date-order dmy reads DD/MM/YYYY and DD.MM.YYYY)"
                   : " (month first? it is read without --date-order dmy)";
  return problem;
}

// Reads the text again with the other decimal mark and adds the hint only if that works: "12,50"
// gets it when a decimal point was expected, "abc" does not.
std::string bad_close(std::string_view text, bool decimal_comma) {
  std::string problem = "bad close " + quoted(text);
  int64_t cents = 0;
  if (parse_cents(text, cents, !decimal_comma))
    problem += decimal_comma ? " (a decimal point? it is read without --decimal-comma)"
                             : " (a decimal comma? --decimal-comma reads it)";
  return problem;
}

}  // namespace

// Checks run in a fixed order: date, field count, no-quote close, close, volume. The first failure
// decides the message, and a row without a quote is accepted even if its volume is unreadable.
bool read_csv_row(std::string_view line, const CsvColumns& c, CsvRow& row, std::string& problem,
                  const FullDate* oldest, const CsvValueForms& forms) {
  // Most files need their first few fields only: a small array then.
  constexpr int kFew = 8;
  const int needed = c.needed();
  std::string_view few[kFew];
  std::unique_ptr<std::string_view[]> many;
  std::string_view* fields = few;
  // split_csv_fields writes up to `needed` fields, so the array must hold that many. The shorter
  // split for the date fits as well, since `needed` is at least the date's number plus one.
  if (needed > kFew) {
    many = std::make_unique<std::string_view[]>(static_cast<size_t>(needed));
    fields = many.get();
  }
  CsvRow r;
  // Hands back the partly filled row along with the message, so the date and symbol must be stored
  // in `r` before a refusal that should carry them.
  auto refused = [&](std::string text) {
    problem = std::move(text);
    row = r;
    return false;
  };
  // Names the rightmost column in use, since that one sets `needed`.
  auto missing = [&](int n) {
    const char* name = c.close == needed - 1    ? "Close"
                       : c.date == needed - 1   ? "Date"
                       : c.volume == needed - 1 ? "Volume"
                                                : "Symbol";
    return refused("the row has " + std::to_string(n) + (n == 1 ? " field" : " fields") + ", the " + name +
                   " column is field " + std::to_string(needed));
  };
  // The date first: a row older than `oldest` needs nothing more.
  int n = split_csv_fields(line, c.separator, fields, c.date + 1);
  if (n > c.date) r.dated = parse_date(fields[c.date], r.date, DateForms::kQuoteFile, forms.date_order);
  if (r.dated && oldest && r.date < *oldest) {
    r.before_oldest = true;
    row = r;
    return true;
  }
  const std::string date_problem = n > c.date && !r.dated ? bad_date(fields[c.date], forms.date_order) : "";
  n = split_csv_fields(line, c.separator, fields, needed);
  // Set before the date and length refusals below, so that a refused row still tells which stock
  // it names.
  if (c.symbol >= 0 && n > c.symbol) r.symbol = fields[c.symbol];
  if (n <= c.date) return missing(n);
  if (!r.dated) return refused(date_problem);
  if (n < needed) return missing(n);
  if (is_no_quote(fields[c.close])) {
    r.no_quote = true;
    row = r;
    return true;
  }
  if (!parse_cents(fields[c.close], r.cents, forms.decimal_comma))
    return refused(bad_close(fields[c.close], forms.decimal_comma));
  if (c.volume >= 0 && !parse_shares(fields[c.volume], r.shares, forms.decimal_comma))
    return refused("bad volume " + quoted(fields[c.volume]));
  row = r;
  return true;
}

}  // namespace zeb
