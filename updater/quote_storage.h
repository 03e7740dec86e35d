// Storing imported quotes, whatever the input format: the quote table that
// collects one quote per stock of the cache window (daily updates) or per
// trading day (historical updates), the rules for which quote of a stock or
// day wins, and the report lines and panel texts that go with them. The
// capture import fills it line by line; the quote writer
// (updater/quote_writer.h) writes it into the stock records and files.
//
// Another input format uses it the same way: place each date with the
// calendar's map_trading_date, call store_daily for the stocks of the
// current cache window (or store_historical for the stock being filled),
// then write_daily_window at the end of the input for each window (or
// write_historical_stock at the end of each stock, report_totals at the
// end).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/market/stock_records.h"
#include "updater/import_report.h"
#include "updater/update_settings.h"

namespace zeb {

// One quote table entry; price -1 marks it empty.
struct Quote {
  int32_t volume = -1;
  int32_t price = -1;
  bool empty() const { return price == -1; }
};

inline constexpr int kNotTradedMark = 1;  // price of a day reported as not traded
inline constexpr int kMaxVolume = 9999999;
inline constexpr int kMaxPrice = 999999;  // cents a stock file can hold

struct ImportCounters {
  int lines_read = 0;
  int stocks_updated = 0;
  int days_updated = 0;  // of the current historical stock
  int total_days = 0;
  int stock_errors = 0;  // of the current historical stock
  int total_errors = 0;  // of the capture log's lines
  // Stock files that could not be read (their records were empty) or
  // written, and updated stocks among them whose quote did not reach their
  // file: the totals the report gives count them.
  int file_errors = 0;
  int unwritten_updates = 0;
};

// What an import collected so far; kept from call to call.
struct QuoteTable {
  std::vector<Quote> quotes;  // daily: by slot (1-based); historical: by day
  // Historical: days that keep what the record holds although they lie
  // between the stock's first and last quote (a line in error named them);
  // empty when none.
  std::vector<bool> kept_days;
  // Historical: the stocks counted as updated, each once although a capture
  // log may name a stock in more than one place.
  std::vector<int> updated_stocks;
  ImportCounters counters;
};

// The storing of one call of an import: the settings, the stock records and
// the report it works through, over the import's quote table.
struct QuoteStorage {
  UpdateSettings& settings;
  StockRecords& stocks;
  ImportReport report;
  QuoteTable& table;

  // The last stock of the cache window being updated.
  int window_last() const;
  // The quote table emptied, with room for a window's slots or a year's days.
  void clear();

  // A daily quote for `stock` of the current window: the first quote of a
  // stock wins, later ones are ignored silently.
  void store_daily(int stock, int32_t price, int32_t volume);
  // A blank volume after a good price: the price goes into an empty entry
  // on its own, without counting the stock as updated.
  void store_price_only(int stock, int32_t price);
  // A historical day of the stock being filled: the first line of a day wins.
  void store_historical(int day, int32_t price, int32_t volume);
  // A historical day that a line in error names keeps what the record
  // holds, even between the stock's first and last days.
  void keep_day(int day);
  // A stock whose company name is blank takes the first 19 characters of
  // `text` (GEnie and CompuServe quote lines).
  void fill_company_name(int stock, std::string_view text);
  // A field error of the current line, counted for the stock and in total.
  void count_error(int code);
};

}  // namespace zeb
