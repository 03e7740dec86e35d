// Fuzz target for the capture-log import: the first byte picks the update
// mode, the share-volume flag and the cache size, the rest is the capture
// log. Every layout must read any bytes without a crash or an out-of-bounds
// access, and leave each stock's days within what a record holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/log.h"
#include "core/market/memory_stock_records.h"
#include "updater/capture_import.h"

namespace {

using NullSink = zeb::SilentReportSink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const zeb::UpdateMode kModes[] = {
      zeb::UpdateMode::kDowJonesDaily,        zeb::UpdateMode::kHistorical,
      zeb::UpdateMode::kGenieDaily,           zeb::UpdateMode::kCompuServeDaily,
      zeb::UpdateMode::kCompuServeHistorical, zeb::UpdateMode::kProdigyDaily,
  };
  const uint8_t control = data[0];
  std::vector<zeb::StockRecord> records(1);  // the index average, then the stocks
  for (const char* s : {"IBM", "GM", "C", "CAT", "KO", "XON", "AA"}) {
    zeb::StockRecord r;
    r.set_symbol(s);
    r.set_name("");
    records.push_back(r);
  }
  records[6].set_flag('$');
  zeb::MemoryStockRecords store(records, 1 + (control >> 6));
  zeb::CalendarState cal;
  cal.year = 92;
  cal.start_prev = 7;
  cal.start_cur = 6;
  cal.start_next = 4;
  cal.leap_cur = 1;
  cal.current_day = (control & 0x08) ? 0 : 7;
  zeb::UpdateSettings settings;
  settings.mode = kModes[(control & 0x07) % 6];
  settings.share_volume = control & 0x10;
  settings.interactive = control & 0x20;
  settings.run_mode = zeb::RunMode::kStep;
  if (zeb::is_historical(settings.mode)) {
    settings.first_day = cal.current_day + 1;
    settings.last_day = cal.current_day;
  } else {
    settings.first_day = settings.last_day = cal.current_day;
  }
  NullSink sink;
  zeb::ImportState state;
  zeb::load_capture_text(state, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  // An interactive import echoes capture lines into the log.
  zeb::Log log;
  log.open_in_memory();
  zeb::ImportContext ctx{settings, cal, store, sink, &log, {}};
  // Each call ends at a pause after a line in error, a window or a stock, so
  // an import that has not ended after more calls than the passes over the
  // log have lines makes no progress.
  const size_t most_calls = 8 * (size + 2);
  size_t calls = 0;
  while (zeb::run_import(state, ctx) != zeb::ImportResult::kDone)
    if (++calls > most_calls) __builtin_trap();
  for (int s = 1; s <= store.count(); ++s) {
    for (int d = 0; d < zeb::kTradingDays; ++d) {
      const zeb::StockRecord& r = store.record(s);
      if (r.price_cents(d) < 0 || r.price_cents(d) > zeb::kMaxPrice || r.volume(d) < 0 ||
          r.volume(d) > zeb::kMaxVolume)
        __builtin_trap();
    }
  }
  return 0;
}
