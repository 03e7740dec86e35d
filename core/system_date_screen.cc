/*
 * Moves the prices and volumes of all stocks five trading days towards slot 0, one record at a
 * time, then clears the calendar's week-shift mark. A stock that fails does not stop the others,
 * and the first error is the one returned.
 */
#include "core/system_date_screen.h"

#include <array>

namespace zeb {

// Slot 0 takes the value of slot 5, and the last five slots take the old slots 0 to 4. The copies
// are needed for that wrap: shifting in place would have overwritten slots 0 to 4 before the end
// reads them.
void shift_record_week(StockRecord& record) {
  std::array<int16_t, kTradingDays> dollars;
  std::array<int32_t, kTradingDays> volumes;
  for (int d = 0; d < kTradingDays; ++d) {
    dollars[static_cast<size_t>(d)] = record.dollars((d + 5) % kTradingDays);
    volumes[static_cast<size_t>(d)] = record.volume_field((d + 5) % kTradingDays);
  }
  for (int d = 0; d < kTradingDays; ++d) {
    record.set_dollars(d, dollars[static_cast<size_t>(d)]);
    record.set_volume_field(d, volumes[static_cast<size_t>(d)]);
  }
}

Status shift_all_stocks_week(CoreState& core, WeekShiftStocks& stocks) {
  Status result;
  const int count = stocks.stock_count();
  for (int n = 1; n <= count; ++n) {
    StockRecord* record = stocks.get(n);
    if (!record) {
      if (result.is_ok()) result = Status::io_error("stock " + std::to_string(n) + " could not be fetched");
      continue;
    }
    shift_record_week(*record);
    stocks.store(n);
    if (core.run.format == StockFileFormat::kOwn) {
      Status s = stocks.write(n);
      if (!s.is_ok() && result.is_ok()) result = s;
    }
  }
  stocks.mark_data_changed();
  // The mark is cleared even after an error, since the stocks already moved must not be shifted
  // twice.
  core.calendar.week_shift = 0;
  return result;
}

}  // namespace zeb
