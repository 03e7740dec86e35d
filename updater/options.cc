/*
 * Turns the updater's arguments into an UpdaterOptions and holds the usage and help texts.
 * parse_updater_options builds a table of handlers, adds those for the CSV value forms and hands
 * it to parse_command_line; each handler writes its value straight into the caller's struct. The
 * options are checked against each other only once the whole line is read, so their order on it
 * does not matter to these checks. A false return can leave the struct partly filled.
 * csv_import_options later picks out what the CSV import needs.
 */
#include "updater/options.h"

namespace zeb {

namespace {

// --date-order, --decimal-comma and --suffix: how --import-csv reads the
// values and symbols of its files.
void add_csv_form_options(std::vector<ValueOption>& own, UpdaterOptions& options) {
  // Keeps only the first name given, for the error text of the later check: "--suffix .us
  // --decimal-comma" without files is reported as --suffix. The handlers outlive this function, so
  // each holds its own copy of this lambda; the options it refers to must stay alive until parsing
  // is over.
  auto seen = [&options](std::string_view name) {
    if (options.csv_form_option.empty()) options.csv_form_option = name;
  };
  own.push_back({"--date-order", [&options, seen](const std::string& v, std::string& e) {
                   seen("--date-order");
                   // The match is exact, so "MDY" is refused. The default is assigned too, not
                   // skipped, so that mdy takes effect even if the field held dmy before.
                   if (v == "mdy") options.csv_forms.date_order = DateOrder::kMonthFirst;
                   else if (v == "dmy") options.csv_forms.date_order = DateOrder::kDayFirst;
                   else {
                     e = "--date-order: '" + v + "' is not mdy (month first, the default) or dmy (day first)";
                     return false;
                   }
                   return true;
                 }});
  own.push_back({"--decimal-comma",
                 [&options, seen](const std::string&, std::string&) {
                   seen("--decimal-comma");
                   options.csv_forms.decimal_comma = true;
                   return true;
                 },
                 ValueOption::Takes::kNone});
  own.push_back({"--suffix", [&options, seen](const std::string& v, std::string& e) {
                   seen("--suffix");
                   // An empty ending or a lone dot would leave nothing to recognise at the end of
                   // a symbol. Other values are kept as typed: "us" and ".us" both pass here and
                   // stay different strings.
                   if (v.empty() || v == ".") {
                     e = "--suffix: name the ending, as in --suffix .us";
                     return false;
                   }
                   options.csv_suffix = v;
                   return true;
                 }});
}

}  // namespace

CsvImportOptions csv_import_options(const UpdaterOptions& options) {
  // Filled by position, so the order must follow the members of CsvImportOptions. The file list is
  // not among them; main hands it to the import separately.
  return {options.adjusted, options.csv_forms, options.csv_suffix};
}

bool parse_updater_options(const std::vector<std::string_view>& args, UpdaterOptions& options,
                           std::string& error) {
  std::vector<ValueOption> own = {
      {"--set-date",
       [&](const std::string& v, std::string& e) {
         FullDate date;
         // Parsed into a local first, so that a refused date leaves set_date as it was.
         if (!parse_date(v, date, DateForms::kCalendarDay)) {
           e = "--set-date: '" + v + "' is not a date YYYY-MM-DD from 1940 to 2039";
           return false;
         }
         options.set_date = date;
         return true;
       }},
      {"--import-csv",
       [&](const std::string& v, std::string&) {
         // Appends instead of assigning, because the option takes many values and each call brings
         // one file.
         options.import_csv.push_back(v);
         return true;
       },
       ValueOption::Takes::kMany},
      {"--adjusted",
       [&](const std::string&, std::string&) {
         options.adjusted = true;
         return true;
       },
       ValueOption::Takes::kNone},
      {"--move-date",
       [&](const std::string&, std::string&) {
         options.move_date = true;
         return true;
       },
       ValueOption::Takes::kNone},
      {"--force",
       [&](const std::string&, std::string&) {
         options.force = true;
         return true;
       },
       ValueOption::Takes::kNone},
  };
  add_csv_form_options(own, options);
  // Errors in single options end the parse here. The checks below need the final values, and the
  // first one that fails supplies the message.
  if (!parse_command_line(args, options, own, error)) return false;
  if (options.adjusted && options.import_csv.empty()) {
    error = "option --adjusted goes with --import-csv";
    return false;
  }
  // The remembered name stands for all three form options: it is set even when the value given is
  // the default, so "--date-order mdy" without files is refused too.
  if (!options.csv_form_option.empty() && options.import_csv.empty()) {
    error = "option " + options.csv_form_option + " goes with --import-csv";
    return false;
  }
  if (options.move_date && options.import_csv.empty()) {
    error = "option --move-date goes with --import-csv";
    return false;
  }
  // --move-date is already known to come with files here, so either date option is enough. With
  // CSV files alone --force is refused, since no date is moved.
  if (options.force && !options.set_date && !options.move_date) {
    error = "option --force goes with --set-date or --move-date";
    return false;
  }
  // This also keeps --set-date and --move-date apart: without files --move-date has failed above,
  // and with files this check fails. main depends on that, because both options set
  // session.set_date there.
  if (options.set_date && !options.import_csv.empty()) {
    error = "options --set-date and --import-csv do not go together";
    return false;
  }
  return true;
}

std::string updater_usage() {
  // The help text starts with this synopsis, so a changed form is edited only here; the option's
  // description in updater_help needs its own edit.
  return "usage: updater [--root DIR] [[*]START-LIST]\n"
         "       updater [--root DIR] --set-date YYYY-MM-DD [--force] [START-LIST]\n"
         "       updater [--root DIR] --import-csv FILE... [--adjusted]\n"
         "               [--move-date [--force]] [--date-order mdy|dmy]\n"
         "               [--decimal-comma] [--suffix SUFFIX] [-- START-LIST]\n";
}

std::string updater_help() {
  // The adjacent literals become one string before the + applies, so each output line needs its
  // own newline escape, and a backslash meant for the user is written twice.
  return updater_usage() +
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
         "               file, and own stock files keep every day under its date:\n"
         "               the days passed over hold no data. A move that would drop\n"
         "               stored days (back over them, or so far on that none stays)\n"
         "               is refused, saying how many, unless --force is given\n"
         "  --import-csv FILE...\n"
         "               store the daily closes and volumes of CSV files (a header\n"
         "               line naming Date, Symbol or Ticker, Close and Volume; without\n"
         "               a Symbol column the file name gives it, as in IBM.csv) in the\n"
         "               stock files, for the days of the trading year up to the\n"
         "               system date; the date stays. The files are the arguments up\n"
         "               to the next option; a start list goes after \"--\".\n"
         "               Exit status 0: every row taken, 1: rows skipped (reported),\n"
         "               2: the stock files are not own stock files (key 20 is not R)\n"
         "  --adjusted   with --import-csv: the Adj Close column in place of Close\n"
         "  --date-order mdy|dmy\n"
         "               with --import-csv: dates such as 09/14/2000 are month first\n"
         "               (mdy, the default) or day first (dmy: 14/09/2000, 14.09.2000)\n"
         "  --decimal-comma\n"
         "               with --import-csv: closes such as 12,50 and 1.234,50 (and\n"
         "               volumes such as 1.234.500)\n"
         "  --suffix SUFFIX\n"
         "               with --import-csv: the ending of the symbols that is not\n"
         "               part of them (.us of ek.us.txt, EK.US); a market's usual\n"
         "               ending is dropped without it when only the symbol before it\n"
         "               is in the stock list\n"
         "  --move-date  with --import-csv: first move the system date to the newest\n"
         "               day in the files, when it is later, as --set-date does\n"
         "  --force      with --set-date or --move-date: move the date even when\n"
         "               stored days are dropped\n"
         "  --help       show this text\n"
         "  --version    show the version\n";
}

}  // namespace zeb
