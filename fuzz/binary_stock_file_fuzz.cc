// Binary stock files of formats P, T and M from any bytes. The first two
// bytes choose the calendar's current trading day and the field count (a
// signed byte: format M takes the count from the stock's record, which an
// earlier file may have left at any value).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/market/binary_stock_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  zeb::CalendarState calendar;
  calendar.year = 11;
  calendar.start_prev = calendar.start_cur = calendar.start_next = 0;
  calendar.current_day = data[0] % zeb::kTradingDays;
  zeb::set_up_calendar(calendar);
  const int fields = static_cast<int8_t>(data[1]);
  const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  for (zeb::StockFileFormat f :
       {zeb::StockFileFormat::kP, zeb::StockFileFormat::kT, zeb::StockFileFormat::kM}) {
    zeb::StockRecord record;
    (void)zeb::decode_binary_stock_file(bytes, f, zeb::binary_field_count(f, fields), calendar, record);
    for (int s = 0; s < zeb::kTradingDays; ++s)
      if (record.price_cents(s) < 0 || record.volume(s) < 0 || record.volume(s) > zeb::kMaxRecordVolume)
        __builtin_trap();
  }
  return 0;
}
