// How the stock cache read a record, as the week shift after a roll that
// moved the trading year's start needs to know it (core/market/calendar.h
// holds the roll, core/market/stock_cache.h the notes).
#pragma once

namespace zeb {

// How a record read from its stock file stands to the calendar's current
// year start, for the week shift that follows a roll which moved it.
enum class ReadLayout {
  kAsWritten,     // as the file holds it, or read before the calendar moved
  kRealigned,     // an own stock file written before the move: its read moved it one week
  kPlacedByDate,  // a binary stock file: each day placed by its date in this calendar
};

// The slots a week shift of `days` still moves a record read so.
int days_still_to_move(ReadLayout layout, int days);

}  // namespace zeb
