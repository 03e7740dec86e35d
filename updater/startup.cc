#include "updater/startup.h"

#include <algorithm>

#include "core/base/dos_text.h"
#include "core/files/colour_file.h"
#include "core/files/parameter_file.h"
#include "core/files/run_log.h"
#include "core/market/cache_stock_records.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_cache_startup.h"
#include "core/screens/colour_screen.h"
#include "core/screens/key_hook.h"
#include "core/screens/program_shutdown.h"
#include "core/screens/system_date_screen.h"
#include "core/screens/text_frame_screen.h"
#include "core/ui/kit.h"
#include "updater/set_date.h"

namespace zeb {

bool needs_data_source(TimeFrameItem item) {
  return item == TimeFrameItem::kDaily || item == TimeFrameItem::kHistorical;
}

bool daily_time_frame(TimeFrameItem item) {
  return item == TimeFrameItem::kDaily || item == TimeFrameItem::kHoliday;
}

UpdateSettings update_settings_for(TimeFrameItem item, int source, int current_day, bool interactive) {
  UpdateSettings s;
  s.interactive = interactive;
  bool daily = daily_time_frame(item);
  if (daily) {
    s.first_day = current_day;
    s.last_day = current_day;
  } else {
    // The whole circle of 260 trading days that ends with the current one.
    s.first_day = current_day + 1;
    s.last_day = current_day;
  }
  if (item == TimeFrameItem::kHoliday) {
    s.mode = UpdateMode::kHoliday;
    return s;
  }
  if (item == TimeFrameItem::kScript) {
    s.mode = UpdateMode::kScript;
    return s;
  }
  struct Row {
    UpdateMode daily_mode;
    bool daily_shares;
    UpdateMode historical_mode;
    bool historical_shares;
  };
  static constexpr Row kRows[] = {
      {UpdateMode::kDowJonesDaily, false, UpdateMode::kHistorical, false},             // DOW JONES
      {UpdateMode::kCompuServeDaily, false, UpdateMode::kCompuServeHistorical, true},  // COMPUSERVE
      {UpdateMode::kGenieDaily, false, UpdateMode::kHistorical, false},                // GENIE
      {UpdateMode::kProdigyDaily, true, UpdateMode::kHistorical, false},               // PRODIGY
      {UpdateMode::kDowJonesDaily, true, UpdateMode::kHistorical, true},               // OTHER
  };
  if (source < 1 || source > 5) source = 1;
  const Row& r = kRows[source - 1];
  s.mode = daily ? r.daily_mode : r.historical_mode;
  s.share_volume = daily ? r.daily_shares : r.historical_shares;
  return s;
}

void updater_cache_size(RunSettings& run) {
  if (!run.expanded_memory) {
    run.cache_size = 65;
  } else if (run.cache_size > run.symbol_capacity) {
    run.symbol_capacity = run.cache_size;
  }
}

namespace {

// The line standard error gives for a failed start-up.
std::string failure_reason(const CoreState& core, const StartupFailure& f) {
  switch (f.kind) {
    case StartupFailure::Kind::kOpen: {
      const char* what = "file";
      switch (f.file) {
        case SystemFile::kStartList: what = "start list"; break;
        case SystemFile::kParameters: what = "parameter file"; break;
        case SystemFile::kColoursOther:
        case SystemFile::kColoursEgaVga:
        case SystemFile::kColoursPalette: what = "colour file"; break;
        case SystemFile::kStockList: what = "stock list"; break;
        case SystemFile::kDataDirectory: what = "data directory"; break;
        case SystemFile::kCaptureLog: what = "capture log"; break;
        default: break;
      }
      return std::string("cannot open the ") + what + " \"" + core.files[f.file] + "\"";
    }
    case StartupFailure::Kind::kMemory: return "memory for the stock cache could not be allocated";
    case StartupFailure::Kind::kMessage: return "expanded memory blocks could not be allocated";
    case StartupFailure::Kind::kNone:
    case StartupFailure::Kind::kCancelled: break;
  }
  return {};
}

// A selection window: a list whose pick closes the window; the number of
// the item chosen, or 0 when the window was closed without a pick (Esc,
// the right mouse button).
int select_item(UpdaterSession& s, ui::Kit& kit, const ui::WindowSpec& spec, int width,
                const std::vector<std::string>& items, const char* help_key, int preselected) {
  auto window = kit.create_window(spec);
  if (!window) kit.fatal("OUT OF MEMORY");
  int chosen = preselected;
  window->add_list({.row = 1,
                    .col = 5,
                    .width = width,
                    .rows = static_cast<int>(items.size()),
                    .items = items,
                    .bound = &chosen,
                    .help_key = help_key,
                    .ends = true,
                    .on_pick = [&s](ui::ListBox&) { s.screen.screen_number = ScreenNumber::kRunWindow; }});
  const ui::Ending ending =
      run_screen(kit, *window, s.screen, ScreenKind::kForm, [&s] { s.core.memory.measure(); });
  if (ending.closed()) return 0;
  return chosen < 1 || chosen > static_cast<int>(items.size()) ? preselected : chosen;
}

// False when the user closed a selection window without choosing.
bool choose_update(UpdaterSession& s, ui::Kit& kit) {
  CoreState& core = s.core;
  int frame = 1;
  if (core.run.interactive) {
    s.screen.screen_number = ScreenNumber::kRunWindow;
    frame =
        select_item(s, kit, {.top = 8, .left = 24, .bottom = 17, .right = 54, .title = " SELECT TIME FRAME "},
                    17, time_frame_items(), "UP4", 1);
    if (frame == 0) return false;
  }
  const auto item = static_cast<TimeFrameItem>(frame);
  int source = core.params.data_source;
  if (needs_data_source(item) && core.run.interactive) {
    source =
        select_item(s, kit, {.top = 7, .left = 24, .bottom = 17, .right = 54, .title = " SELECT FILE TYPE "},
                    16, data_source_items(), "UP5", 1);
    if (source == 0) return false;
    if (source != core.params.data_source) {
      core.params.data_source = source;
      core.params.changed = true;
    }
  }
  s.settings = update_settings_for(item, source, core.calendar.current_day, core.run.interactive);
  return true;
}

// A daily update without the user reads the capture log: one that cannot be
// read ends the run before anything is written, the date kept, so that the
// next run updates the same day.
StartupFailure check_capture_log(UpdaterSession& s) {
  if (s.core.run.interactive || s.settings.mode == UpdateMode::kHoliday ||
      s.settings.mode == UpdateMode::kScript)
    return StartupFailure::none();
  std::filesystem::path path;
  Status read = s.core.resolve(SystemFile::kCaptureLog, path);
  std::string text;
  if (read) read = read_dos_text(path, text);
  if (read) return StartupFailure::none();
  s.core.log.printf("\n*** Quote File Could Not Be Opened: %s ",
                    s.core.files[SystemFile::kCaptureLog].c_str());
  return StartupFailure::open(s.core, SystemFile::kCaptureLog, std::move(read));
}

// Names the index average, reads its file and loads the first cache window.
StartupFailure load_first_window(UpdaterSession& s, const UpdaterEnvironment& env) {
  CoreState& core = s.core;
  s.cache.set_files(env.stock_files);
  StockRecord& index = s.cache.index_record();
  prepare_record(index, "", core.calendar.year, true);
  name_index_record(index);
  // The updater never computes the index average: an index file that is
  // missing or broken leaves the record prepared, named again here.
  if (!s.cache.read_index(core)) name_index_record(index);
  s.settings.next_stock = 1;
  bool list_read = false;
  Status loaded = s.cache.reload(core, 1, list_read);
  if (!list_read) return StartupFailure::open(core, SystemFile::kStockList, std::move(loaded));
  return StartupFailure::none();
}

StartupSteps updater_steps(UpdaterSession& s, ui::Kit& kit, const UpdaterEnvironment& env) {
  StartupSteps steps;
  steps.log_banner = kUpdaterLogBanner;
  steps.show_log_status = false;
  steps.memory_lines = s.core.run.interactive;
  steps.log_year_only = true;
  steps.size_cache = updater_cache_size;
  steps.colour_screen = [&s, &kit] { open_colour_screen_for_shown(kit, s.core, s.screen); };
  steps.before_loading = [&s, &kit] {
    s.calendar_at_start = s.core.calendar;
    if (s.set_date) {
      // --move-date moves the date only when the files reach past it.
      if (s.set_date_forward_only && !(current_full_date(s.core.calendar) < *s.set_date))
        return StartupFailure::none();
      StartupFailure moved = move_to_set_date(s, *s.set_date);
      return moved.failed() ? moved : move_stock_files_to_date(s);
    }
    if (s.csv_import) return StartupFailure::none();  // the date stays where it is
    // The system date screen in every run; without the user it moves the
    // date one trading day on by itself.
    SystemDateContext date{s.core, s.screen, &kit, nullptr, &s.last_graph_day};
    run_system_date_screen(date);
    if (!choose_update(s, kit)) return StartupFailure::cancelled();
    return check_capture_log(s);
  };
  steps.allocate_cache = [&s] {
    return allocate_stock_cache(s.core, s.cache, MemoryLimits::from_environment(),
                                ExpandedMemory::from_environment());
  };
  steps.load_stocks = [&s, &env] { return load_first_window(s, env); };
  steps.enter_graphics_mode = false;  // the updater draws nothing
  return steps;
}

class UpdaterStockFiles final : public StockFiles {
 public:
  explicit UpdaterStockFiles(std::shared_ptr<StockFiles> base) : base_(std::move(base)) {}
  Status read_stock_list(CoreState& core, std::vector<StockListEntry>& entries) override {
    return base_->read_stock_list(core, entries);
  }
  std::string file_name(const CoreState& core, int number, const StockListEntry& entry) override {
    return base_->file_name(core, number, entry);
  }
  Status load(CoreState& core, int number, const StockListEntry& entry, StockRecord& record) override {
    return base_->load(core, number, entry, record);
  }
  void start_window(const CoreState& core, int first_stock) override {
    base_->start_window(core, first_stock);
  }
  bool last_load_realigned() const override { return base_->last_load_realigned(); }
  Status save(CoreState& core, int number, const StockRecord& record) override {
    std::filesystem::path path;
    Status s = save_path(core, number, record, path);
    if (s) s = write_dos_text(path, file_text(core, record));
    return s;
  }
  Status queue_save(CoreState& core, int number, const StockRecord& record,
                    AtomicWriteBatch& batch) override {
    std::filesystem::path path;
    Status s = save_path(core, number, record, path);
    if (s) batch.add(std::move(path), dos_bytes_from_text(file_text(core, record)));
    return s;
  }

 private:
  Status save_path(CoreState& core, int number, const StockRecord& record, std::filesystem::path& path) {
    StockListEntry entry;
    entry.symbol = number == 0 ? std::string("INDEX") : record.symbol_trimmed();
    std::string name = base_->file_name(core, number, entry);
    if (name.empty()) return Status::invalid_argument("refused symbol " + entry.symbol);
    return core.dos.resolve(name, path);
  }
  static std::string file_text(const CoreState& core, const StockRecord& record) {
    return without_year_line(format_own_stock_file(record, core.calendar));
  }

  std::shared_ptr<StockFiles> base_;
};

}  // namespace

std::shared_ptr<StockFiles> updater_stock_files(std::shared_ptr<StockFiles> installation) {
  if (!installation) return nullptr;
  return std::make_shared<UpdaterStockFiles>(std::move(installation));
}

void run_updater_startup(UpdaterSession& s, ui::Kit& kit, const UpdaterEnvironment& env) {
  TextFrameScreen screen(kit, s);
  s.startup_failure = run_program_startup(s, screen, updater_steps(s, kit, env));
  if (s.startup_failure.failed()) {
    if (s.startup_failure.reason.empty())
      s.startup_failure.reason = failure_reason(s.core, s.startup_failure);
    return;
  }
  if (s.set_date) return;  // the stock files were moved before they were loaded

  // A roll that moved the trading year's start one week later: every own
  // stock file moves its data one week. Read-only formats keep the mark.
  // Until the run's work is done the parameter file holds the day the run
  // began with, in the moved calendar: a run killed during its import is
  // run again for the same day.
  if (s.core.calendar.week_shift > 0 && s.core.run.format == StockFileFormat::kOwn) {
    CacheStockRecords stocks(s.core, s.cache);
    SystemDateContext date{s.core, s.screen, &kit, &stocks, &s.last_graph_day};
    date.recording.year_line = false;
    date.recording.leave_at = current_full_date(s.calendar_at_start);
    run_system_date_screen(date);
    s.week_shift_status = date.shift_status;
  }
}

void run_updater_shutdown(UpdaterSession& s, ui::Kit& kit, const UpdaterEnvironment& env) {
  CoreState& core = s.core;
  // A run that did no update keeps no date: a run without the user whose
  // start-up failed, and a run whose selection window was left with Esc,
  // leave the parameter file as they found it, so that the next run
  // updates the day this one would have.
  // A week shift that could not be written leaves its record: the next
  // start completes it and writes the parameter file then.
  const bool keep_date =
      !(s.startup_failed() && !core.run.interactive) && !s.cancelled() && s.week_shift_status;
  // A run without the user ends its log without the closing lines.
  run_program_shutdown(s, env.save_dialog,
                       {.write_parameters = keep_date, .log_end_lines = core.run.interactive});
  // A parameter file that could not be written stays marked changed.
  s.parameters_not_written = keep_date && core.params.changed;
  // The moved stock files' record goes once the parameter file holds their
  // date; else the next start writes it from the record.
  if (s.date_move_recorded && keep_date && !s.parameters_not_written) remove_stock_file_move_record(core);
  kit.stop();
}

}  // namespace zeb
