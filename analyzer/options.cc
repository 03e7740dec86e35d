/*
 * Turns the argument list into an AnalyzerOptions and supplies the usage and help texts. The
 * parser describes the analyzer's own options in a table, hands it to the shared
 * parse_command_line together with the options object, and then refuses combinations that do not
 * go together. Those checks run after the whole line has been read, so the order in which options
 * were typed does not matter to them. A refusal sets the error text and returns false, and by then
 * the options object may already be partly filled in.
 */
#include "analyzer/options.h"

namespace zeb {
namespace {

// Stores a --graphics value only once it is recognised, so a bad one leaves the earlier setting in
// place.
bool set_graphics(const std::string& value, AnalyzerOptions& options, std::string& error) {
  if (value == "auto" || value == "window" || value == "terminal" || value == "none") {
    options.graphics = value;
    return true;
  }
  // The size test refuses a bare "png:" without a directory. "png:out" is split into the kind
  // "png" and the directory "out"; plain "png" falls through to the error.
  if (value.rfind("png:", 0) == 0 && value.size() > 4) {
    options.graphics = "png";
    options.graphics_dir = value.substr(4);
    return true;
  }
  error = "unknown graphics output '" + value + "'";
  return false;
}

}  // namespace

bool parse_analyzer_options(const std::vector<std::string_view>& args, AnalyzerOptions& options,
                            std::string& error) {
  // The stock has the default "1", so its text cannot tell whether --stock was typed; this flag
  // can.
  bool stock_given = false;
  // The entries write straight into options and stock_given through references and pointers, so
  // the list must not outlive this call.
  const std::vector<ValueOption> own = {
      {"--graphics", [&](const std::string& v, std::string& e) { return set_graphics(v, options, e); }},
      text_option("--export", options.export_table, &options.has_export),
      text_option("--stock", options.export_stock, &stock_given),
      text_option("--graph", options.graph_table, &options.has_graph),
      text_option("--png", options.graph_png),
      text_option("--time-scale", options.time_scale),
      text_option("--display-type", options.display_type),
  };
  if (!parse_command_line(args, options, own, error)) return false;
  // An empty --png value counts as not given, here and in the table below.
  if (options.has_graph && options.graph_png.empty()) {
    error = "option --graph needs --png FILE";
    return false;
  }
  if (options.has_graph && options.has_export) {
    error = "options --graph and --export do not go together";
    return false;
  }
  // An option of a headless run given without that run would be dropped.
  const std::pair<const char*, bool> graph_only[] = {{"--png", !options.graph_png.empty()},
                                                     {"--time-scale", !options.time_scale.empty()},
                                                     {"--display-type", !options.display_type.empty()}};
  // The first misplaced option in table order is the one reported. An export is refused too:
  // --export 2 --png a.png ends with "option --png goes with --graph".
  for (const auto& [name, given] : graph_only) {
    if (given && !options.has_graph) {
      error = std::string("option ") + name + " goes with --graph";
      return false;
    }
  }
  // Unlike the three options above, --stock serves both headless runs, so either one is enough.
  if (stock_given && !options.has_export && !options.has_graph) {
    error = "option --stock goes with --export or --graph";
    return false;
  }
  return true;
}

std::string analyzer_usage() {
  return "usage: analyzer [--root DIR] [--graphics auto|window|terminal|png:DIR|none] "
         "[[*]START-LIST]\n"
         "       analyzer [--root DIR] --export TABLE [--stock STOCK] [START-LIST]\n"
         "       analyzer [--root DIR] --graph TABLE [--stock STOCK] --png FILE|DIR\n"
         "                [--time-scale N] [--display-type T] [START-LIST]";
}

// Starts with the usage text, so a change to the forms above shows up in both. The defaults told
// here are plain text and have to be kept in step with the code, such as stock 1 and graphics auto
// in AnalyzerOptions.
std::string analyzer_help() {
  return analyzer_usage() +
         "\n\n"
         "Evaluates analysis tables over the stock files named by the start list and\n"
         "shows them as tables and graphs.\n\n"
         "  START-LIST        the start list, a DOS path inside the drive root\n"
         "                    (default \\ZEB2\\START.ZEB; at most 30 characters are\n"
         "                    read) or a host path, used whole as typed. A leading\n"
         "                    '*' runs without asking anything (for batch files).\n"
         "  --root DIR        the directory that stands for the root of the drive\n"
         "                    (default: $ZEB_ROOT, else the current directory)\n"
         "  --graphics KIND   where graphs go: window (SDL2), terminal (sixel, kitty\n"
         "                    or Unicode symbols through libchafa), png:DIR (one PNG\n"
         "                    file per graph), none, or auto (window when a display\n"
         "                    is available, else the terminal, else none)\n"
         "  --export TABLE    evaluate table TABLE (from 1) without a terminal and\n"
         "                    write it to standard output as CSV\n"
         "  --stock STOCK     the stock of the export or graph: a stock number, 0 for\n"
         "                    the index average, or a symbol (default 1); 'all' for\n"
         "                    every stock of the stock list, or a list such as\n"
         "                    1,5,IBM: one CSV whose rows begin with the stock's\n"
         "                    number and symbol, or one PNG per stock in the\n"
         "                    directory --png names (SYMBOL.PNG, else STOCKnnnn.PNG)\n"
         "  --graph TABLE     draw the graph screen of table TABLE (from 1) without a\n"
         "                    terminal and write it to the PNG file of --png FILE\n"
         "  --time-scale N    the graph's time scale, 0 to 15 (default: the\n"
         "                    parameter file's)\n"
         "  --display-type T  the graph's display type, 1, 6, 8, 9, 10 or 11\n"
         "                    (default: the start list's)\n"
         "  --help            show this text\n"
         "  --version         show the version\n";
}

}  // namespace zeb
