// Headless graphs: `analyzer --graph TABLE --stock STOCK --png FILE
// [--time-scale N] [--display-type T]` draws one graph screen for one stock
// after the normal start-up, without a terminal, and writes it as a PNG
// file. Nothing else is written but the index average start-up keeps up to
// date. Exit statuses as the export's.
#pragma once

#include <cstdio>
#include <string>

namespace zeb {

struct Session;

struct GraphExportRequest {
  std::string table;         // 1-based
  std::string stock = "1";   // number, 0 for the index average, or symbol
  std::string png;           // host path of the PNG file
  std::string time_scale;    // 0..15; empty: the parameter file's
  std::string display_type;  // 1, 6, 8, 9, 10, 11; empty: the start list's
};

int run_graph_export(Session& session, const GraphExportRequest& request, std::FILE* err);

}  // namespace zeb
