// Help index and help message files from any bytes: the first half of the
// input is read as the index, the rest as the message file, and every key of
// the index is looked up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/files/help_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t half = size / 2;
  zeb::HelpIndex index = zeb::parse_help_index(all.substr(0, half));
  zeb::HelpFiles help;
  help.assign(std::string(all.substr(half)), index);
  for (const auto& e : index.entries) {
    if (e.key.size() > zeb::kHelpMaxKeyBytes) __builtin_trap();
    (void)help.lookup(e.key);
  }
  (void)help.lookup("H00");
  zeb::BuiltHelp built;
  if (zeb::build_help_files(all, built)) {
    zeb::HelpIndex rebuilt = zeb::parse_help_index(built.index_bytes);
    zeb::HelpFiles again;
    again.assign(built.message_bytes, rebuilt);
    for (const auto& e : rebuilt.entries) (void)again.lookup(e.key);
  }
  return 0;
}
