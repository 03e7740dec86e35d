// Changes of the layout of every own stock file at once (the week shift
// after a roll that moved a trading year's start, and the move of the
// system date by "updater --set-date"), made recoverable: before the first
// stock file changes, a move record beside the parameter file names the
// move, the calendar the files are written in, the parameter file's text
// once the move is done, and each stock file's contents as they were (a
// hash). A run killed or stopped by a full disk leaves the record; the next
// start of any program completes the move for the files whose contents are
// still the old ones (each file so moves exactly once), writes the
// parameter file and removes the record, before anything reads stock data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/status.h"
#include "core/files/run_state.h"
#include "core/market/calendar.h"
#include "core/market/stock_record.h"

namespace zeb {

enum class StockMoveKind {
  kWeekShift,  // every record's days move `days` slots towards slot 0 (less what its read did)
  kByDate,     // every stored day goes to its date's slot in the new calendar; others are dropped
};

struct StockFileMove {
  StockMoveKind kind = StockMoveKind::kWeekShift;
  int days = 0;            // a week shift's slots
  CalendarState from;      // by date: the calendar the files are laid out in
  CalendarState to;        // the calendar the files are written in (and, for a shift, read in)
  bool year_line = true;   // files written with their "C" line (the analyzer's writer)
  std::string parameters;  // the parameter file's text when the move is done
};

// The DOS path of the move record: the parameter file's name with the
// extension ".MOV" ("\ZEB2\PARMS.ZEB": "\ZEB2\PARMS.MOV").
std::string move_record_path(const CoreState& core);

// What the stored days of the own stock files would lose in a move by date.
struct DateMoveLoss {
  int days = 0;              // trading days holding data in some stock that no slot keeps
  int stocks = 0;            // stocks losing at least one of them
  int kept_days = 0;         // trading days holding data in some stock that stay
  int files_changed = 0;     // stock files whose contents the move changes
  CalendarDate first, last;  // the oldest and newest day lost (when days > 0)
};

// A record's days laid out in `to` by their dates in `from`: slot s of the
// result holds the day of `from` with the same date, and no data when
// `from` has no such day in its trading year. `lost` (when given) is set
// for each slot of `from` holding data whose date `to` does not keep.
StockRecord move_record_by_date(const StockRecord& record, const CalendarState& from, const CalendarState& to,
                                bool* lost = nullptr);

// Reads every own stock file of the stock list (format R) and tells what
// moving them by date from `move.from` to `move.to` would lose.
Status measure_date_move(CoreState& core, const StockFileMove& move, DateMoveLoss& loss);

// Writes the move record for the stocks with these symbols (the stock
// list's, in order), durably, before a caller changes their files itself
// (the week shift through the stock cache). A record left by an earlier run
// is completed first.
Status begin_stock_file_move(CoreState& core, const StockFileMove& move,
                             const std::vector<std::string>& symbols);
// After the caller's changes are on the disk: the parameter file gets the
// record's text and the record is removed.
Status finish_stock_file_move(CoreState& core);

// The whole move done here, file by file: the record, every stock file
// whose contents change, then (kNow) the parameter file and the record
// removed; with kByCaller the caller writes the parameter file and then
// removes the record (remove_stock_file_move_record). A failure (a full
// disk) leaves the record for the next start.
enum class MoveClose { kNow, kByCaller };
Status run_stock_file_move(CoreState& core, const StockFileMove& move, MoveClose close = MoveClose::kNow);
// Removes the move record once the parameter file holds its date.
Status remove_stock_file_move_record(const CoreState& core);

// At start-up, after the start list is read and before the parameter file:
// completes a move a killed run left (ok, and `completed` false, when there
// is none) and removes the temporaries killed runs left in the directories
// the programs write. A failure names the record and why.
Status recover_stock_file_move(CoreState& core, bool& completed);

}  // namespace zeb
