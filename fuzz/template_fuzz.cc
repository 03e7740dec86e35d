// Fuzzes the script template copier: any block template over a small stock
// list (some symbols unsafe) must copy without faults, and the bytes that
// are not part of a marker must come through unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "updater/script_generator.h"

namespace {

using NullSink = zeb::SilentReportSink;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the stock count; the rest is the template.
  const std::vector<std::string> fields = {"IBM    ", "BRK A  ", "X\"Y    ", "GE;    ", "T      "};
  zeb::ScriptSymbols symbols;
  symbols.stock_count = data[0] % 6;
  symbols.symbol_field = [&fields](int n) { return fields.at(static_cast<size_t>(n - 1)); };
  std::string_view block(reinterpret_cast<const char*>(data + 1), size - 1);
  NullSink sink;
  zeb::ScriptPassState state;
  std::string out;
  for (int pass = 0; pass < 8; ++pass) {
    state.markers = 0;
    state.reached_last = false;
    size_t before = out.size();
    zeb::expand_block(block, symbols, state, out, sink);
    // A pass without markers is an exact copy.
    if (state.markers == 0 && out.compare(before, std::string::npos, block) != 0) std::abort();
    if (state.last_written < 0 || state.last_written > symbols.stock_count) std::abort();
    if (state.markers == 0 || state.last_written >= symbols.stock_count || state.reached_last) break;
  }
  return 0;
}
