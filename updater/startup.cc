#include "updater/startup.h"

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
    // The first 30 characters are the path; a leading "*" is no part of it.
    std::string path = a.substr(0, kPathFieldLength);
    if (!path.empty() && path[0] == '*') {
      cl.interactive = false;
      path.erase(0, 1);
    }
    cl.start_list = path;
  }
  return cl;
}

std::string updater_usage() {
  return "usage: updater [--root DIR] [[*]START-LIST]\n"
         "\n"
         "Brings the stock files up to date from the capture log of a communications\n"
         "program, marks market holidays and writes the quote-fetching script.\n"
         "\n"
         "  START-LIST   the start list, a DOS path inside the drive root\n"
         "               (default \\ZEB2\\START.ZEB) or a host path as typed; at most\n"
         "               30 characters are read. A leading '*' runs a daily update\n"
         "               with the data source chosen last, without asking anything\n"
         "               (for batch files and cron).\n"
         "  --root DIR   the directory that stands for the root of the drive\n"
         "               (default: $ZEB_ROOT, else the current directory)\n"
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

}  // namespace zeb
