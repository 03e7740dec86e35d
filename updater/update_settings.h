// The update settings the start-up fixes and the import, the quote writer
// and the script generation read: what the run does (the update mode), the
// days it updates and how it runs (step or non-stop).
#pragma once

namespace zeb {

// What the run window does and how the capture log is read. The values are
// those the run window and the data-source choice map to.
enum class UpdateMode : int {
  kDowJonesDaily = 0,  // also data source OTHER, daily
  kHistorical = 2,     // Dow Jones layout; also GENIE, PRODIGY, OTHER
  kGenieDaily = 3,
  kCompuServeDaily = 4,
  kCompuServeHistorical = 5,
  kProdigyDaily = 6,
  kHoliday = 9,
  kScript = 10,
};

inline bool is_historical(UpdateMode m) {
  return m == UpdateMode::kHistorical || m == UpdateMode::kCompuServeHistorical;
}

enum class RunMode { kStep, kNonStop, kFinished };

// Fixed by the start-up; next_stock and run_mode change as the work goes on.
struct UpdateSettings {
  UpdateMode mode = UpdateMode::kDowJonesDaily;
  int first_day = 0;          // update range; daily: both the current trading day
  int last_day = 0;           // historical: current + 1 .. current (brought into 0..259)
  bool share_volume = false;  // captured volumes count single shares
  RunMode run_mode = RunMode::kStep;
  int next_stock = 1;       // first stock of the cache window handled next
  bool interactive = true;  // false for a "*" run: never pauses, no CLOSE lines
};

}  // namespace zeb
