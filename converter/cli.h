// The converter's command line and its console messages: reads a MASTER file
// and writes the stock list beside the data, replacing it in one step.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zeb::converter {

inline constexpr const char* kDefaultInput = "MASTER";
inline constexpr const char* kDefaultOutput = "BASENAME";

// Exit codes: 0 converted (or help/version shown), 1 the input or the output
// could not be used, 2 a wrong command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the converter on `args` (without the program name). Console messages
// go to `out`, failures and usage errors to `err`.
int run_converter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`; false (and `path` untouched) on failure.
bool replace_file(const std::string& path, std::string_view bytes);

}  // namespace zeb::converter
