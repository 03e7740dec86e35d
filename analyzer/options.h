// The analyzer's command line: the options, and the one positional argument
// that names the start list ("*" in front for a run without the user).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/files/command_line.h"

namespace zeb {

// The options both programs take, and the analyzer's own.
struct AnalyzerOptions : CommandLine {
  std::string graphics = "auto";  // --graphics auto|window|terminal|png|none
  std::string graphics_dir;       // --graphics png:DIR
  bool has_export = false;
  std::string export_table;        // --export TABLE (1-based)
  std::string export_stock = "1";  // --stock STOCK (number, 0 for the index average, or symbol)
  bool has_graph = false;
  std::string graph_table;   // --graph TABLE (1-based)
  std::string graph_png;     // --png FILE
  std::string time_scale;    // --time-scale N (0..15), empty: the parameter file's
  std::string display_type;  // --display-type T (1, 6, 8, 9, 10, 11), empty: the start list's
};

// Parses argv[1..]. On a bad option returns false with `error` set.
bool parse_analyzer_options(const std::vector<std::string_view>& args, AnalyzerOptions& options,
                            std::string& error);

// The usage line shown on a bad option, and the --help text.
std::string analyzer_usage();
std::string analyzer_help();

}  // namespace zeb
