/*
 * Runs the CSV import for an updater session: it refuses installations whose stock files are not
 * in the own format, then feeds each file to one CsvImport and turns its result into the exit
 * status. ProgramOutput sends each message both to a stream and to the log.
 */
#include "updater/csv_run.h"

#include "core/market/cache_stock_records.h"
#include "updater/csv_import.h"
#include "updater/run_window.h"
#include "updater/startup.h"

namespace zeb {

namespace {

class ProgramOutput final : public CsvImportOutput {
 public:
  ProgramOutput(Log& log, std::FILE* out, std::FILE* err) : log_(log), out_(out), err_(err) {}
  void problem(std::string_view text) override {
    // A string_view need not end in a null character, so the length goes along as the precision.
    std::fprintf(err_, "updater: %.*s\n", static_cast<int>(text.size()), text.data());
    log_.printf("\n*** %.*s", static_cast<int>(text.size()), text.data());
  }
  void progress(std::string_view text) override {
    std::fprintf(out_, "%.*s\n", static_cast<int>(text.size()), text.data());
    log_.printf("\n>>> %.*s", static_cast<int>(text.size()), text.data());
  }

 private:
  Log& log_;
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace

int run_csv_import(UpdaterSession& s, const std::vector<std::string>& files, const CsvImportOptions& options,
                   std::FILE* out, std::FILE* err) {
  // Checked before anything is set up, so a refused run reads no CSV file.
  if (s.core.run.format != StockFileFormat::kOwn) {
    std::fprintf(err,
                 "updater: --import-csv writes own stock files (start-list key 20 = R); the "
                 "stock files of this installation are another program's, read only\n");
    return 2;
  }
  ReportArea area(nullptr, &s.core.log, [] { return false; });
  RunWindowSink sink(area, nullptr);
  ProgramOutput output(s.core.log, out, err);
  CacheStockRecords stocks(s.core, s.cache);
  CsvImport import(s.core, stocks, sink, output, options);
  for (const std::string& file : files) import.add_file(file);
  return import.finish().exit_status();
}

}  // namespace zeb
