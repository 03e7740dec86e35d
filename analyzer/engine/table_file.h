// The table file: every analysis table as text lines of value characters
// ("t" table lines, "p" extension lines, "c" column lines), read at start-up
// and written at shutdown when the tables changed.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "analyzer/engine/analysis_tables.h"
#include "core/base/status.h"

namespace zeb {

// Clears the tables, then reads the lines of `text` (as DOS text mode
// delivered them) into them. Survives any bytes.
void parse_table_file(std::string_view text, AnalysisTables& tables);
// The text of the table file for `tables` (line feeds; DOS text mode adds
// the carriage returns when writing).
std::string format_table_file(const AnalysisTables& tables);

// Clear and read the table file. A file that cannot be opened leaves the
// tables cleared and returns not_found (the caller sets open failed).
Status read_table_file(const std::filesystem::path& path, AnalysisTables& tables);
// Clears the modified flag and replaces the file atomically. On failure
// returns an error and the file is unchanged.
Status write_table_file(const std::filesystem::path& path, AnalysisTables& tables);

}  // namespace zeb
