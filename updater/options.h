// The updater's command line: the options both programs take, the start
// list, and the updater's own options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/command_line.h"
#include "core/market/calendar.h"
#include "updater/csv_import.h"

namespace zeb {

struct UpdaterOptions : CommandLine {
  std::optional<FullDate> set_date;     // --set-date YYYY-MM-DD
  std::vector<std::string> import_csv;  // --import-csv FILE...
  bool adjusted = false;                // --adjusted: the Adj Close column
  // How --import-csv reads values and symbols: --date-order, --decimal-comma
  // and --suffix (the option named first, when given, for the check that
  // they go with --import-csv).
  CsvValueForms csv_forms;
  std::string csv_suffix;
  std::string csv_form_option;
  bool move_date = false;  // --move-date: with --import-csv, the date to the newest day
  bool force = false;      // --force: a date move may drop stored days
};

// What --import-csv is to read, from the command line.
CsvImportOptions csv_import_options(const UpdaterOptions& options);

// Parses argv[1..]. On a bad command line returns false with `error` set.
bool parse_updater_options(const std::vector<std::string_view>& args, UpdaterOptions& options,
                           std::string& error);

// The usage synopsis, and the --help text that begins with it.
std::string updater_usage();
std::string updater_help();

}  // namespace zeb
