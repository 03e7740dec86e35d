// Own stock files from any bytes; whatever is read must write and read back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base/dos_text.h"
#include "core/market/calendar.h"
#include "core/market/own_stock_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The file's first bytes also choose the calendar: its year, and whether a
  // roll has moved that year's start one week later (the case in which a
  // file written before the roll is realigned).
  zeb::CalendarState calendar;
  if (size > 0) calendar.year = data[0] % 100;
  calendar.start_prev = calendar.start_cur = calendar.start_next = 0;
  zeb::set_up_calendar(calendar);
  if (size > 1 && (data[1] & 1)) calendar.start_cur += 7;
  zeb::StockRecord record;
  int counter = 0;
  (void)zeb::read_own_stock_file(zeb::dos_text_from_bytes(bytes), calendar, record, counter);
  (void)zeb::read_own_stock_file(bytes, calendar, record, counter);
  const std::string text = zeb::format_own_stock_file(record, calendar);
  zeb::StockRecord again;
  if (!zeb::read_own_stock_file(text, calendar, again, counter)) __builtin_trap();
  if (zeb::format_own_stock_file(again, calendar) != text) __builtin_trap();
  return 0;
}
