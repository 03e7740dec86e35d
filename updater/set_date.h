// "updater --set-date YYYY-MM-DD": moves the system date to a given trading
// day without importing anything, as the date screen's INCREASE DAY or
// DECREASE DAY pressed that many times would, and moves the own stock
// files' data by the week shifts those steps call for, once for all of them.
#pragma once

#include <string>
#include <vector>

#include "core/screens/program_startup.h"
#include "core/screens/system_date_screen.h"

namespace zeb {

struct UpdaterSession;

// Moves the calendar of the session to the target day (start-up, before
// the stock cache is loaded). A failure when the calendar holds no trading
// day on or before it.
StartupFailure move_to_set_date(UpdaterSession& session, const FullDate& target);

// After the stock cache is loaded: the week shifts the steps called for,
// all at once (stock-file format R only; the read-only formats place their
// records by date). Every stock is read and written once.
Status shift_after_set_date(UpdaterSession& session);

// The lines that report the new date (and the shift), for standard output
// and the log.
std::vector<std::string> set_date_report(const UpdaterSession& session);

}  // namespace zeb
