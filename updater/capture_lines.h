// What a capture line is: the line filters that drop the online services'
// menus and prompts and find issue and symbol lines, and the date search
// that finds the first date on a line belonging to the days being updated.
#pragma once

#include "core/files/run_state.h"
#include "updater/capture_fields.h"
#include "updater/capture_layouts.h"

namespace zeb {

enum class LineKind { kSkip, kIssue, kShortSymbol, kDateSearch };

// The kind of a line whose first non-blank column is `p`.
LineKind filter_line(const CaptureLine& line, int p, const CaptureLayout& layout);

enum class DateMatch { kNo, kYes, kLater };

enum class DateOutcome {
  kNone,      // no date of the update range: a line without date
  kAccepted,  // a date of the update day (daily) or of the update range (historical)
  kSkipLine,
  kSymbolStep,  // GEnie: to the symbol step, the match in `match`
};

struct DateFound {
  DateOutcome outcome = DateOutcome::kNone;
  int trading_day = 0;
  DateMatch match = DateMatch::kNo;
};

// Scans the line for its first date that passes the layout's rules; dates
// are placed in the trading calendar as the calendar maps them.
DateFound search_date(const CaptureLine& line, const CaptureLayout& layout, const CalendarState& calendar,
                      int update_day);

}  // namespace zeb
