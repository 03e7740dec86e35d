/*
 * Draws the graph screen of one table into the session's in-memory frame, for one stock or for
 * several, and saves each frame as a PNG. run_graph_export checks the time scale, display type and
 * directory before start-up, and the table and stocks after it, because those need the loaded
 * stock list. With several stocks the file names are settled first; then each frame is encoded
 * before the next drawing replaces it, and the bytes are written in batches. A file that fails is
 * counted and the run goes on.
 */
#include "analyzer/graph_export.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>

#include "analyzer/export.h"
#include "analyzer/screen_runs.h"
#include "analyzer/screens/graph_display.h"
#include "analyzer/session.h"
#include "core/base/atomic_file.h"
#include "core/base/text_format.h"
#include "core/gfx/display_type.h"
#include "core/gfx/png_writer.h"
#include "core/market/stock_records.h"

namespace zeb {
namespace {

// Files queued before their bytes are written and synced together.
constexpr size_t kFilesPerBatch = 64;

int fail(std::FILE* err, int status, const std::string& message) {
  std::fprintf(err, "analyzer: %s\n", message.c_str());
  return status;
}

// Admits only names that stay one plain file in the chosen directory: "AB.C" passes, "A/B" does
// not because the slash would lead into another directory, and a leading '.' rules out "..".
bool file_name_symbol(std::string_view s) {
  if (s.empty() || s.size() > 7 || s.front() == '.' || s.front() == '-') return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

// A symbol as a message shows it: bytes that are not printable as "?".
std::string shown_symbol(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  return s;
}

// The graph screen of the run's table for one stock, drawn as a run for
// that stock alone draws it; false for a comparison table.
bool draw_stock(Session& s, StockRecords& stocks, int table, int stock, const DisplayInfo& display) {
  // graph_run takes no table or stock, so both are set in the session first. The results are
  // cleared to keep values of the stock drawn before out of this graph.
  s.tables.current = table;
  s.current_stock = stock;
  std::fill(s.results.values.begin(), s.results.values.end(), 0);
  std::fill(s.results.stock_rows.begin(), s.results.stock_rows.end(), 0);
  gfx::set_graph_mode(s.graphics, display.mode);
  GraphRun run = graph_run(s, stocks);
  return draw_graph_screen(run);
}

}  // namespace

// symbols[i] belongs to stocks[i], so both lists need the same length. Symbols are compared in
// upper case because abc.PNG and ABC.PNG are one file where the file system ignores case. Stocks 3
// and 8 with those symbols both get number names; stock 3 listed twice counts as one carrier.
std::vector<GraphFileName> graph_file_names(const std::vector<int>& stocks,
                                            const std::vector<std::string>& symbols) {
  // Which stocks carry each symbol, in any case.
  std::map<std::string, std::vector<int>> carriers;
  for (size_t i = 0; i < stocks.size(); ++i) {
    std::vector<int>& numbers = carriers[ascii_upper(symbols[i])];
    if (std::find(numbers.begin(), numbers.end(), stocks[i]) == numbers.end()) numbers.push_back(stocks[i]);
  }
  std::vector<GraphFileName> names;
  for (size_t i = 0; i < stocks.size(); ++i) {
    GraphFileName f;
    if (!file_name_symbol(symbols[i])) f.why = GraphFileName::Why::kUnsafeSymbol;
    else if (carriers[ascii_upper(symbols[i])].size() > 1) f.why = GraphFileName::Why::kSharedSymbol;
    if (f.why == GraphFileName::Why::kSymbol) {
      f.name = symbols[i] + ".PNG";
    } else {
      char name[32];
      // Cannot clash with a symbol's file: this stem has at least 9 characters, as in STOCK0003,
      // and an accepted symbol has at most 7.
      std::snprintf(name, sizeof name, "STOCK%04d.PNG", stocks[i]);
      f.name = name;
    }
    names.push_back(f);
  }
  return names;
}

int run_graph_export(Session& s, const GraphExportRequest& r, std::FILE* err) {
  // -1 stands for an option that was not given and leaves the session's setting alone.
  int time_scale = -1, display_type = -1;
  if (!r.time_scale.empty() &&
      (!parse_whole_number(r.time_scale, time_scale) || time_scale < 0 || time_scale > 15))
    return fail(err, kExportBadArgument, "no time scale " + r.time_scale + " (0 to 15)");
  if (!r.display_type.empty() &&
      (!parse_whole_number(r.display_type, display_type) || !known_display_type(display_type)))
    return fail(err, kExportBadArgument, "no display type " + r.display_type + " (1, 6, 8, 9, 10 or 11)");
  const bool several = names_several_stocks(r.stock);
  std::error_code ec;
  // The error_code overloads report a path that cannot be examined as false instead of throwing.
  if (several && !std::filesystem::is_directory(r.png, ec))
    return fail(err, kExportBadArgument,
                "--png " + r.png + ": " +
                    (std::filesystem::exists(r.png, ec) ? "not a directory" : "no such directory") +
                    " (with several stocks --png names the directory of their graphs)");
  if (!run_headless_startup(s, err)) return kExportStartupFailed;

  StockRecords& stocks = s.stocks;
  ExportTarget target;
  std::string problem;
  if (!resolve_export_target(r.table, r.stock, s.tables.max_tables, stocks, target, problem))
    return fail(err, kExportBadArgument, problem);

  // Applied after start-up so that nothing it sets replaces them, and before display_info, which
  // reads the display type.
  if (display_type >= 0) s.core.run.display_type = display_type;
  if (time_scale >= 0) s.core.params.graph_time_scale = time_scale;
  const DisplayInfo display = display_info(s.core.run.display_type);
  s.graph_width_class = display.width_class;
  s.graph_height_unit = display.height_unit;
  gfx::init_graph(s.graphics, display.driver, display.mode, "");
  if (gfx::set_graph_mode(s.graphics, display.mode) != gfx::Result::kOk)
    return fail(err, kExportStartupFailed, "the graphics mode of the display type cannot be set");
  const std::string comparison = "table " + r.table + " holds a comparison function: it is shown as a table";

  if (!several) {
    if (!draw_stock(s, stocks, target.table, target.stocks.front(), display))
      return fail(err, kExportBadArgument, comparison);
    if (!gfx::write_png(r.png, s.graphics.frame))
      return fail(err, kExportStartupFailed, "cannot write " + r.png);
    return kExportOk;
  }

  // Several stocks: each once, in the order named, to a file of its own.
  std::vector<int> numbers;
  // Keeps the first mention of each stock: "5,3,5" becomes 5, 3. A repeat would write the same
  // file twice.
  for (int n : target.stocks)
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  std::vector<std::string> symbols;
  for (int n : numbers) symbols.push_back(stocks.symbol(n));
  const std::vector<GraphFileName> names = graph_file_names(numbers, symbols);
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (names[i].why == GraphFileName::Why::kSymbol) continue;
    std::fprintf(err, "analyzer: stock %d (symbol \"%s\") goes to %s: %s\n", numbers[i],
                 shown_symbol(symbols[i]).c_str(), names[i].name.c_str(),
                 names[i].why == GraphFileName::Why::kUnsafeSymbol
                     ? "its symbol is not a file name of its own"
                     : "another stock of the run has its symbol");
  }
  const std::filesystem::path dir(r.png);
  StockProgress progress(err);
  AtomicWriteBatch batch;
  std::vector<std::filesystem::path> queued;
  int failed = 0;
  // Result i of the batch is matched with queued[i], so a path is queued only together with its
  // batch entry and the list is emptied after each commit.
  const auto commit = [&] {
    const std::vector<Status> written = batch.commit();
    for (size_t i = 0; i < written.size(); ++i) {
      if (written[i].is_ok()) continue;
      ++failed;
      std::fprintf(err, "analyzer: cannot write %s: %s\n", queued[i].string().c_str(),
                   written[i].message().c_str());
    }
    queued.clear();
  };
  const int total = static_cast<int>(numbers.size());
  for (int i = 0; i < total; ++i) {
    if (!draw_stock(s, stocks, target.table, numbers[static_cast<size_t>(i)], display)) {
      // Files still queued are written before the run gives up.
      commit();
      return fail(err, kExportBadArgument, comparison);
    }
    std::string bytes;
    const std::filesystem::path file = dir / names[static_cast<size_t>(i)].name;
    if (!gfx::encode_png(s.graphics.frame, bytes)) {
      ++failed;
      std::fprintf(err, "analyzer: cannot write %s\n", file.string().c_str());
    } else {
      batch.add(file, std::move(bytes));
      queued.push_back(file);
    }
    // Bounds how many encoded images are held in memory. 150 stocks are committed after 64 and
    // 128, and the last 22 by the call after the loop.
    if (batch.size() >= kFilesPerBatch) commit();
    progress.done(i + 1, total);
  }
  commit();
  progress.finish();
  if (const std::string note = every_stock_note(r.stock, stocks); !note.empty())
    std::fprintf(err, "analyzer: %s\n", note.c_str());
  // One failed file is enough for a failing exit status, though the others have been written.
  return failed == 0 ? kExportOk : kExportStartupFailed;
}

}  // namespace zeb
