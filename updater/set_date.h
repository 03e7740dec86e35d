// "updater --set-date YYYY-MM-DD": moves the system date to a given trading
// day without importing anything, as the date screen's INCREASE DAY or
// DECREASE DAY pressed that many times would. The own stock files keep
// every stored day under its date in the new calendar (the week shifts of
// the rolls on the way included); the days passed over hold no data. A
// move that would drop stored days (back over them, or so far on that none
// stays in the trading year) is refused unless forced.
#pragma once

#include <string>
#include <vector>

#include "core/market/date_move.h"
#include "core/screens/program_startup.h"

namespace zeb {

struct UpdaterSession;

// Moves the calendar of the session to the target day (start-up, before
// the stock cache is loaded). A failure when the calendar holds no trading
// day on or before it.
StartupFailure move_to_set_date(UpdaterSession& session, const FullDate& target);

// After the move, before the stock cache is loaded: the own stock files
// moved to the new calendar by date (format R only; the read-only formats
// place their records by date themselves), each changed file written once,
// recorded so that a killed run is completed by the next start; the
// parameter file gets the new date with them. A failure when the move is
// refused or cannot be written.
StartupFailure move_stock_files_to_date(UpdaterSession& session);

// The lines that report the new date (and the shift), for standard output
// and the log.
std::vector<std::string> set_date_report(const UpdaterSession& session);

}  // namespace zeb
