#include "updater/options.h"

namespace zeb {

bool parse_updater_options(const std::vector<std::string_view>& args, UpdaterOptions& options,
                           std::string& error) {
  const std::vector<ValueOption> own = {
      {"--set-date", [&](const std::string& v, std::string& e) {
         FullDate date;
         if (!parse_full_date(v, date)) {
           e = "--set-date: '" + v + "' is not a date YYYY-MM-DD from 1940 to 2039";
           return false;
         }
         options.set_date = date;
         return true;
       }},
  };
  return parse_command_line(args, options, own, error);
}

std::string updater_usage() {
  return "usage: updater [--root DIR] [[*]START-LIST]\n"
         "       updater [--root DIR] --set-date YYYY-MM-DD [START-LIST]\n";
}

std::string updater_help() {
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
         "               file and, after a week shift, the own stock files\n"
         "  --help       show this text\n"
         "  --version    show the version\n";
}

}  // namespace zeb
