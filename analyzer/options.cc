#include "analyzer/options.h"

namespace zeb {
namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool option_value(const std::vector<std::string_view>& args, size_t& i, std::string_view name,
                  std::string& value, bool& matched, std::string& error) {
  std::string_view a = args[i];
  matched = false;
  if (a == name) {
    matched = true;
    if (i + 1 >= args.size()) {
      error = "option " + std::string(name) + " needs a value";
      return false;
    }
    value = std::string(args[++i]);
    return true;
  }
  if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
    matched = true;
    value = std::string(a.substr(name.size() + 1));
  }
  return true;
}

bool set_graphics(const std::string& value, AnalyzerOptions& options, std::string& error) {
  if (value == "auto" || value == "window" || value == "terminal" || value == "none") {
    options.graphics = value;
    return true;
  }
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
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (!options_done && a.size() > 1 && a[0] == '-') {
      if (a == "--") {
        options_done = true;
        continue;
      }
      if (a == "--help" || a == "-h") {
        options.help = true;
        continue;
      }
      if (a == "--version") {
        options.version = true;
        continue;
      }
      bool matched = false;
      if (!option_value(args, i, "--root", options.root, matched, error)) return false;
      if (matched) {
        options.has_root = true;
        continue;
      }
      std::string graphics;
      if (!option_value(args, i, "--graphics", graphics, matched, error)) return false;
      if (matched) {
        if (!set_graphics(graphics, options, error)) return false;
        continue;
      }
      if (!option_value(args, i, "--export", options.export_table, matched, error)) return false;
      if (matched) {
        options.has_export = true;
        continue;
      }
      if (!option_value(args, i, "--stock", options.export_stock, matched, error)) return false;
      if (matched) continue;
      if (!option_value(args, i, "--graph", options.graph_table, matched, error)) return false;
      if (matched) {
        options.has_graph = true;
        continue;
      }
      if (!option_value(args, i, "--png", options.graph_png, matched, error)) return false;
      if (matched) continue;
      if (!option_value(args, i, "--time-scale", options.time_scale, matched, error)) return false;
      if (matched) continue;
      if (!option_value(args, i, "--display-type", options.display_type, matched, error))
        return false;
      if (matched) continue;
      error = "unknown option '" + std::string(a) + "'";
      return false;
    }
    if (options.has_start_list) {
      error = "more than one start list given";
      return false;
    }
    options.has_start_list = true;
    options.start_list = std::string(a);
  }
  if (options.has_graph && options.graph_png.empty()) {
    error = "option --graph needs --png FILE";
    return false;
  }
  if (options.has_graph && options.has_export) {
    error = "options --graph and --export do not go together";
    return false;
  }
  return true;
}

std::string analyzer_usage() {
  return "usage: analyzer [--root DIR] [--graphics auto|window|terminal|png:DIR|none] "
         "[[*]START-LIST]\n"
         "       analyzer [--root DIR] --export TABLE [--stock STOCK] [START-LIST]\n"
         "       analyzer [--root DIR] --graph TABLE [--stock STOCK] --png FILE\n"
         "                [--time-scale N] [--display-type T] [START-LIST]";
}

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
         "                    the index average, or a symbol (default 1)\n"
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
