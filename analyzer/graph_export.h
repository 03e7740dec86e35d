// Headless graphs: `analyzer --graph TABLE --stock STOCK --png FILE
// [--time-scale N] [--display-type T]` draws one graph screen for one stock
// after the normal start-up, without a terminal, and writes it as a PNG
// file; with several stocks (`--stock all`, or a list) --png names a
// directory and each stock's screen goes to a file of its own there.
// Nothing else is written but the index average start-up keeps up to date.
// Exit statuses as the export's.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zeb {

struct Session;

struct GraphExportRequest {
  std::string table;         // 1-based
  std::string stock = "1";   // number, 0 for the index average, symbol, "all" or a list
  std::string png;           // host path of the PNG file (of the directory for several stocks)
  std::string time_scale;    // 0..15; empty: the parameter file's
  std::string display_type;  // 1, 6, 8, 9, 10, 11; empty: the start list's
};

int run_graph_export(Session& session, const GraphExportRequest& request, std::FILE* err);

// The file of one stock's graph in a run over several stocks.
struct GraphFileName {
  std::string name;
  enum class Why { kSymbol, kUnsafeSymbol, kSharedSymbol } why = Why::kSymbol;
};

// The files of a run's graphs, one per stock (stock numbers and their
// symbols, in the same order): SYMBOL.PNG where the symbol is a file name
// of its own: 1 to 7 letters, digits, ".", "-" and "_", not beginning with
// "." or "-", and no other stock of the run has it in any case. Otherwise
// the stock's number names the file, STOCKnnnn.PNG: no symbol, at most 7
// characters, gives such a name, so a symbol never decides which other
// file is written.
std::vector<GraphFileName> graph_file_names(const std::vector<int>& stocks,
                                            const std::vector<std::string>& symbols);

}  // namespace zeb
