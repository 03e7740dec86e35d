// Writing imported quotes: puts the quotes an import collected in its quote
// table into the stock records and stock files (at the end of each daily
// cache window and of each historical stock), performs the holiday update
// and reports the totals of a run. Every input format's import ends here.
#pragma once

#include "updater/quote_storage.h"

namespace zeb {

// Sets the update day of every stock to price 0 and volume 0 and writes
// every stock file; afterwards next_stock is above the number of stocks.
// Here and at the end of a daily window a stock file that could not be
// written is reported ("*** Write Failed For Stock File : ...").
void holiday_update(QuoteStorage& storage);

// End of the input in a daily update: writes the window's quotes into the
// update day of each of its stocks, then moves on to the next window (a
// next window that cannot be loaded ends the update, reported).
void write_daily_window(QuoteStorage& storage);

// End of a historical stock: writes the days collected for `stock`
// (nothing when no day was collected, or no stock is being filled); the
// days between its first and last collected day that hold no quote are
// emptied, but for the table's kept days. The
// status of writing its stock file, for the caller to report; the import
// goes on either way.
Status write_historical_stock(QuoteStorage& storage, int stock);

// Summary lines at the end of a historical update.
void report_totals(QuoteStorage& storage);

}  // namespace zeb
