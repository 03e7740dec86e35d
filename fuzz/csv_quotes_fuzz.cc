// Fuzz target for the CSV quote reader and the import over it: the first
// byte picks the adjusted closes, the calendar's year and current day, the
// day-first dates with the decimal comma, and how the input is named (a
// per-symbol file with a market suffix, or a daily one); the rest is the
// file.
// Any bytes must be read without a crash or an out-of-bounds access, every
// problem must name the file, and every stored day must be one a stock
// record holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/market/calendar.h"
#include "core/market/memory_stock_records.h"
#include "updater/csv_import.h"
#include "updater/csv_quotes.h"

namespace {

struct Checks : zeb::CsvImportOutput, zeb::SilentReportSink {
  std::string name;
  void problem(std::string_view text) override {
    if (text.rfind(name, 0) != 0) std::abort();
  }
  void progress(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  zeb::CsvImportOptions options;
  options.adjusted = control & 1;
  if (control & 0x40) options.forms = {zeb::DateOrder::kDayFirst, true};

  // The reader alone, line by line, as a header and as rows.
  zeb::CsvLines lines(text);
  std::string_view line;
  int number = 0;
  zeb::CsvColumns columns;
  std::string problem;
  bool header = false;
  while (lines.next(line, number)) {
    if (!header) {
      header = zeb::read_csv_header(line, options.adjusted, columns, problem);
      continue;
    }
    zeb::CsvRow row;
    if (zeb::read_csv_row(line, columns, row, problem, nullptr, options.forms) &&
        (row.cents < 0 || row.shares < 0 || (row.no_quote && row.cents != 0)))
      std::abort();
    zeb::FullDate date;
    if (zeb::parse_date(line, date, zeb::DateForms::kQuoteFile, options.forms.date_order) &&
        !zeb::is_real_day(date))
      std::abort();
    if (zeb::parse_date(line, date, zeb::DateForms::kCalendarDay) &&
        (!zeb::is_real_day(date) || date.year < 1940 || date.year > 2039))
      std::abort();
  }

  // The import over three stocks.
  std::vector<zeb::StockRecord> records(4);
  const char* symbols[] = {"INDEX", "IBM", "GE", "T"};
  for (int s = 0; s < 4; ++s) records[static_cast<size_t>(s)].set_symbol(symbols[s]);
  zeb::MemoryStockRecords stocks(records);
  zeb::CoreState core;
  core.calendar.year = (control & 2) ? 0 : 99;
  core.calendar.start_prev = core.calendar.start_cur = core.calendar.start_next = 0;
  zeb::set_up_calendar(core.calendar);
  core.calendar.current_day = ((control >> 2) & 0xF) * 16 % zeb::kTradingDays;
  Checks checks;
  checks.name = (control & 0x80) ? "quotes.csv" : "ibm.us.txt";
  zeb::CsvImport import(core, stocks, checks, checks, options);
  import.add_text(checks.name, text);
  import.finish();
  for (int s = 1; s <= 3; ++s)
    for (int d = 0; d < zeb::kTradingDays; ++d) {
      const zeb::StockRecord& r = stocks.record(s);
      if (r.price_cents(d) < 0 || r.price_cents(d) > 999999 || r.volume(d) < 0 || r.volume(d) > 9999999)
        std::abort();
    }
  return 0;
}
