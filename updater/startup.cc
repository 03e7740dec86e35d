#include "updater/startup.h"

#include <algorithm>
#include <cstdio>

#include "core/market/calendar.h"
#include "core/files/colour_file.h"
#include "core/screens/colour_screen.h"
#include "core/gfx/display_type.h"
#include "core/base/dos_text.h"
#include "core/files/help_files.h"
#include "core/screens/key_hook.h"
#include "core/market/own_stock_file.h"
#include "core/screens/palette.h"
#include "core/files/parameter_file.h"
#include "core/files/run_log.h"
#include "core/files/start_list.h"
#include "core/files/start_list_argument.h"
#include "core/market/stock_cache_startup.h"
#include "core/screens/system_date_screen.h"
#include "core/ui/kit.h"
#include "updater/set_date.h"

namespace zeb {

UpdaterCommandLine parse_updater_command_line(const std::vector<std::string>& args) {
  UpdaterCommandLine cl;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!options_done && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        options_done = true;
      } else if (a == "--help" || a == "-h") {
        cl.help = true;
      } else if (a == "--version") {
        cl.version = true;
      } else if (a == "--root") {
        if (i + 1 >= args.size()) {
          cl.error = "option --root needs a value";
          return cl;
        }
        cl.root = args[++i];
      } else if (a.rfind("--root=", 0) == 0) {
        cl.root = a.substr(7);
      } else if (a == "--set-date" || a.rfind("--set-date=", 0) == 0) {
        std::string value;
        if (a == "--set-date") {
          if (i + 1 >= args.size()) {
            cl.error = "option --set-date needs a date (YYYY-MM-DD)";
            return cl;
          }
          value = args[++i];
        } else {
          value = a.substr(11);
        }
        if (!parse_full_date(value, cl.date)) {
          cl.error = "--set-date: '" + value + "' is not a date YYYY-MM-DD from 1940 to 2039";
          return cl;
        }
        cl.set_date = true;
      } else {
        cl.error = "unknown option '" + a + "'";
        return cl;
      }
      continue;
    }
    if (cl.start_list_given) {
      cl.error = "more than one start list given";
      return cl;
    }
    cl.start_list_given = true;
    const StartListArgument argument = parse_start_list_argument(a);
    cl.interactive = argument.interactive;
    if (!argument.path.empty()) cl.start_list = argument.path;
  }
  if (cl.set_date) cl.interactive = false;  // moves the date and ends, asking nothing
  return cl;
}

std::string updater_usage() {
  return "usage: updater [--root DIR] [[*]START-LIST]\n"
         "       updater [--root DIR] --set-date YYYY-MM-DD [START-LIST]\n"
         "\n"
         "Brings the stock files up to date from the capture log of a communications\n"
         "program, marks market holidays and writes the quote-fetching script.\n"
         "\n"
         "  START-LIST   the start list, a DOS path inside the drive root\n"
         "               (default \\ZEB2\\START.ZEB, at most 30 characters) or a host\n"
         "               path, taken whole as typed. A leading '*' runs a daily update\n"
         "               with the data source chosen last, without asking anything\n"
         "               (for batch files and cron); '*' alone does so with the\n"
         "               default start list.\n"
         "  --root DIR   the directory that stands for the root of the drive\n"
         "               (default: $ZEB_ROOT, else the current directory)\n"
         "  --set-date YYYY-MM-DD\n"
         "               move the system date to that trading day (a weekend to the\n"
         "               Friday before) as INCREASE DAY or DECREASE DAY pressed that\n"
         "               many times would, importing nothing; writes the parameter\n"
         "               file and, after a week shift, the own stock files\n"
         "  --help       show this text\n"
         "  --version    show the version\n";
}

bool needs_data_source(TimeFrameItem item) {
  return item == TimeFrameItem::kDaily || item == TimeFrameItem::kHistorical;
}

bool daily_time_frame(TimeFrameItem item) {
  return item == TimeFrameItem::kDaily || item == TimeFrameItem::kHoliday;
}

UpdateSettings update_settings_for(TimeFrameItem item, int source, int current_day,
                                   bool interactive) {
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
      {UpdateMode::kDowJonesDaily, false, UpdateMode::kHistorical, false},           // DOW JONES
      {UpdateMode::kCompuServeDaily, false, UpdateMode::kCompuServeHistorical, true}, // COMPUSERVE
      {UpdateMode::kGenieDaily, false, UpdateMode::kHistorical, false},              // GENIE
      {UpdateMode::kProdigyDaily, true, UpdateMode::kHistorical, false},             // PRODIGY
      {UpdateMode::kDowJonesDaily, true, UpdateMode::kHistorical, true},             // OTHER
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

// The start-up window "  INITIALIZATION IN PROGRESS  " and what start-up
// prints into it.
class StartupWindow {
 public:
  StartupWindow(ui::Kit& kit, const ScreenState& screen) : kit_(kit), screen_(screen) {}
  void open() {
    window_ = kit_.create_window(
        {.top = 10, .left = 6, .bottom = 14, .right = 73, .title = "  INITIALIZATION IN PROGRESS  "});
    if (!window_) kit_.fatal("OUT OF MEMORY");
  }
  void close() { window_.reset(); }
  void print(int row, int col, std::string_view text, ProgressStyle style) {
    if (!window_) return;
    window_->print(row, col, text,
                   style == ProgressStyle::kTitle ? screen_.attributes.title : screen_.attributes.label);
    kit_.refresh();
  }
  void status(std::string_view text) { print(1, 7, text, ProgressStyle::kTitle); }

 private:
  ui::Kit& kit_;
  const ScreenState& screen_;
  std::unique_ptr<ui::Window> window_;
};

// Shows a start-up failure for 6 seconds and marks the run as ended.
void fail(UpdaterSession& s, ui::Kit& kit, StartupWindow& w, std::string_view message,
          std::string_view file, std::string reason) {
  w.print(2, 2, message, ProgressStyle::kTitle);
  if (!file.empty()) w.print(2, 34, file, ProgressStyle::kTitle);
  kit.pause(kUpdaterFailurePauseMs);
  s.startup_failed = true;
  s.failure = std::move(reason);
}

void fail_open(UpdaterSession& s, ui::Kit& kit, StartupWindow& w, SystemFile entry,
               const char* what) {
  fail(s, kit, w, "**** OPEN FAILED FOR FILE ====>", s.core.files.padded(entry),
       std::string("cannot open the ") + what + " \"" + s.core.files[entry] + "\"");
}

// A selection window: a list whose pick closes the window; the number of
// the item chosen, or 0 when the window was closed without a pick (Esc,
// the right mouse button).
int select_item(UpdaterSession& s, ui::Kit& kit, const ui::WindowSpec& spec, int width,
                const std::vector<std::string>& items, const char* help_key, int preselected) {
  auto window = kit.create_window(spec);
  if (!window) kit.fatal("OUT OF MEMORY");
  int chosen = preselected;
  ui::ListBox& list = window->add_list(
      {.row = 1, .col = 5, .width = width, .rows = static_cast<int>(items.size()), .items = items,
       .bound = &chosen, .help_key = help_key, .on_pick = [&s](ui::ListBox& l) {
         l.commit();
         s.screen.screen_number = kScreenRunWindow;
         l.window().post(ui::WindowMessage::kEnd);
       }});
  window->focus(list);
  s.screen.screen_kind = kKindForm;
  kit.set_key_hook(make_key_hook(s.screen, [&s] { s.core.memory.measure(); }));
  kit.run(*window);
  s.screen.screen_kind = kKindNone;
  if (s.screen.screen_number == kScreenStartup) return 0;  // the key hook closed it
  return chosen < 1 || chosen > static_cast<int>(items.size()) ? preselected : chosen;
}

// False when the user closed a selection window without choosing.
bool choose_update(UpdaterSession& s, ui::Kit& kit) {
  CoreState& core = s.core;
  int frame = 1;
  if (core.run.interactive) {
    s.screen.screen_number = kScreenRunWindow;
    frame = select_item(s, kit,
                        {.top = 8, .left = 24, .bottom = 17, .right = 54, .title = " SELECT TIME FRAME "},
                        17, time_frame_items(), "UP4", 1);
    if (frame == 0) return false;
  }
  const auto item = static_cast<TimeFrameItem>(frame);
  int source = core.params.data_source;
  if (needs_data_source(item) && core.run.interactive) {
    source = select_item(s, kit,
                         {.top = 7, .left = 24, .bottom = 17, .right = 54, .title = " SELECT FILE TYPE "},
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

void name_index_average(StockCache& cache, int year) {
  StockRecord& index = cache.index_record();
  prepare_record(index, "", year, true);
  name_index_record(index);
}

// The graphics drivers are registered and the display's mode tried as the
// analyzer does, so that an installation shows the same messages; a
// failure is reported and the run goes on (the updater draws nothing).
void test_graphics(UpdaterSession& s, ui::Kit& kit, StartupWindow& w) {
  const DisplayInfo display = display_info(s.core.run.display_type);
  const std::string_view message =
      gfx::start_try_message(gfx::try_graphics_start(s.graphics, display.driver, display.mode, false));
  gfx::close_graph(s.graphics);
  if (!message.empty()) {
    w.print(2, 2, message, ProgressStyle::kTitle);
    kit.pause(kUpdaterFailurePauseMs);
  }
}

void steps(UpdaterSession& s, ui::Kit& kit, const UpdaterEnvironment& env, StartupWindow& w) {
  CoreState& core = s.core;
  w.open();
  core.progress = [&w](int row, int col, std::string_view text, ProgressStyle style) {
    w.print(row, col, text, style);
  };
  reset_colour_table(core.colours);

  w.status("READING START LIST         ");
  // An empty path (a bare "*" on the command line) names no file.
  if (core.files[SystemFile::kStartList].empty())
    core.open_failed = true;
  else
    read_start_list(core);
  if (core.open_failed) return fail_open(s, kit, w, SystemFile::kStartList, "start list");
  updater_cache_size(core.run);

  HelpFiles help;
  (void)help.open(core.host_path(SystemFile::kHelpMessages), core.host_path(SystemFile::kHelpIndex));
  kit.set_help(help_lookup(std::move(help)));
  core.log_year_only = true;
  open_run_log(core, kUpdaterLogBanner, core.run.interactive);

  w.status("READING PARAMETER FILE     ");
  read_parameter_file(core);
  if (core.open_failed) return fail_open(s, kit, w, SystemFile::kParameters, "parameter file");
  w.status("READING COLOR FILE         ");
  read_colour_file(core);
  if (core.open_failed) return fail_open(s, kit, w, colour_file_for(core.run), "colour file");

  set_up_calendar(core.calendar);
  if (monochrome_text_screens(core.run.monochrome)) {
    s.screen.set_monochrome();
    kit.set_monochrome(true);
  }
  install_colour_hot_key(kit, core, s.screen);

  // The system date screen in every run; without the user it moves the
  // date one trading day on by itself.
  w.close();
  if (s.set_date) {
    if (!move_to_set_date(s, *s.set_date)) return;
    s.last_graph_day = core.calendar.current_day;
  } else {
    SystemDateContext date{core, s.screen, &kit, nullptr, &s.last_graph_day};
    run_system_date_screen(date);
    if (!choose_update(s, kit)) {
      s.cancelled = true;
      return;
    }
  }
  w.open();

  const CacheStartup cache = allocate_stock_cache(core, s.cache, MemoryLimits::from_environment(),
                                                  ExpandedMemory::from_environment());
  switch (cache.outcome) {
    case CacheStartup::Outcome::kOk: break;
    case CacheStartup::Outcome::kMemory:
      w.print(1, 2, "     ALLOCATING MEMORY     ", ProgressStyle::kTitle);
      return fail(s, kit, w, cache.message, "", "memory for the stock cache could not be allocated");
    case CacheStartup::Outcome::kExpandedBlocks:
      return fail(s, kit, w, cache.message, "", "expanded memory blocks could not be allocated");
    case CacheStartup::Outcome::kOpenFailed:
      return fail_open(s, kit, w, cache.file, "file");
  }
  if (core.run.interactive) log_memory_unused(core);
  s.cache.set_files(env.stock_files);

  name_index_average(s.cache, core.calendar.year);
  (void)s.cache.read_index(core);
  s.settings.next_stock = 1;
  s.cache.set_window_first(1);
  s.cache.current_stock = s.cache.requested_stock = 1;
  if (!s.cache.reload(core).is_ok() || core.open_failed)
    return fail_open(s, kit, w, SystemFile::kStockList, "stock list");
  test_graphics(s, kit, w);
  w.close();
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
  Status save(CoreState& core, int number, const StockRecord& record) override {
    StockListEntry entry;
    entry.symbol = number == 0 ? std::string("INDEX") : record.symbol_trimmed();
    std::string name = base_->file_name(core, number, entry);
    if (name.empty()) return Status::invalid_argument("refused symbol " + entry.symbol);
    std::filesystem::path path;
    Status s = core.dos.resolve(name, path);
    if (s) s = write_dos_text(path, without_year_line(format_own_stock_file(record, core.calendar)));
    return s;
  }

 private:
  std::shared_ptr<StockFiles> base_;
};

}  // namespace

std::string without_year_line(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (text[pos] != 'C') out.append(text.substr(pos, next - pos));
    pos = next;
  }
  return out;
}

std::shared_ptr<StockFiles> updater_stock_files(std::shared_ptr<StockFiles> installation) {
  if (!installation) return nullptr;
  return std::make_shared<UpdaterStockFiles>(std::move(installation));
}

void run_updater_startup(UpdaterSession& s, ui::Kit& kit, const UpdaterEnvironment& env) {
  s.startup_failed = false;
  StartupWindow window(kit, s.screen);
  steps(s, kit, env, window);
  window.close();
  s.core.startup_finished = true;
  s.core.progress = nullptr;
  if (s.startup_failed || s.cancelled) return;
  if (s.set_date) {
    s.week_shift_status = shift_after_set_date(s);
    return;
  }

  // A roll that moved the trading year's start one week later: every own
  // stock file moves its data one week. Read-only formats keep the mark.
  if (s.core.calendar.week_shift > 0 && s.core.run.format == StockFileFormat::kOwn) {
    CacheWeekShiftStocks stocks(s.core, s.cache);
    SystemDateContext date{s.core, s.screen, &kit, &stocks, &s.last_graph_day};
    run_system_date_screen(date);
  }
}

void run_updater_shutdown(UpdaterSession& s, ui::Kit& kit, const UpdaterEnvironment& env) {
  CoreState& core = s.core;
  // A run without the user whose start-up failed did no update: the day it
  // moved on to is not kept, so that the next run updates that day.
  const bool keep_date = !(s.startup_failed && !core.run.interactive);
  if (core.params.changed && keep_date && write_parameter_file(core)) core.params.changed = false;
  if (core.colours.changed) (void)save_colour_file(core, env.save_dialog);
  s.cache.release();
  if (core.log.on()) {
    if (core.run.interactive)
      close_run_log(core);
    else
      core.log.close();
  }
  kit.stop();
}

}  // namespace zeb
