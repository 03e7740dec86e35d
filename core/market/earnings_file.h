// The earnings file: a text file kept outside the program that gives each
// stock sixteen quarters of earnings per share. It is merged into the
// earnings blocks of the records of the cache window, once per window.
#pragma once

#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"
#include "core/market/stock_record.h"

namespace zeb {

class StockCache;

inline constexpr int kEarningsLineLength = 320;

// Where the blocks of an earnings text go: find() looks a symbol up and
// makes its record current (nullptr when the stock is not there); store()
// keeps the current record after its fourth year line.
class EarningsTarget {
 public:
  virtual ~EarningsTarget() = default;
  virtual StockRecord* find(std::string_view symbol) = 0;
  virtual Status store() = 0;
};

// Runs the earnings file's block reader over `text` (as read in text mode).
// Fields whose digit columns do not hold digits leave the record's value as
// it was; so does a start code that is not a month and a year. A record that
// could not be stored does not stop the others; the first such failure is
// returned.
Status apply_earnings_text(std::string_view text, EarningsTarget& target);

// The earnings value of one field at 0-based `column` (its sign column), in
// cents; false when the digit columns are not digits.
bool parse_earnings_field(std::string_view line, size_t column, int& cents);

// Reads the earnings file into the stocks of the cache window, unless it was
// already read for this window. Afterwards the stock that was current is
// current again. A missing file is logged (interactive runs) and counts as read.
Status read_earnings_file(CoreState& core, StockCache& cache);

}  // namespace zeb
