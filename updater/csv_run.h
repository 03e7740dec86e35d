// The CSV import as the updater program runs it, after a start-up that did
// not move the system date: problems on standard error, progress on
// standard output, both in the log ("*** " and ">>> " lines), and the
// storing's report lines in the log as the run window logs them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "updater/csv_import.h"

namespace zeb {

struct UpdaterSession;

// The exit status: 0 every row taken, 1 something skipped or a file that
// could not be read, 2 nothing could be done (an installation whose stock
// files are read-only).
int run_csv_import(UpdaterSession& session, const std::vector<std::string>& files,
                   const CsvImportOptions& options, std::FILE* out, std::FILE* err);

}  // namespace zeb
