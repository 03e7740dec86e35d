// Script generation: writes the communications program's quote-fetching
// script from three templates (head, a block repeated for groups of
// symbols, tail) and the stock list. The templates are copied as text; only
// the symbol markers "$$S1" and "$$S2" of the block are replaced.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/run_state.h"
#include "updater/import_report.h"
#include "updater/update_settings.h"

namespace zeb {

// Where the generator finds the stocks' symbols.
struct ScriptSymbols {
  int stock_count = 0;
  // The symbol field of stock n (1..stock_count) as the stock record holds it.
  std::function<std::string(int stock)> symbol_field;
};

// The state one run of the generator carries from pass to pass.
struct ScriptPassState {
  int last_written = 0;       // last stock whose symbol was written (0 before the first)
  int markers = 0;            // markers replaced in the current pass
  bool reached_last = false;  // the current pass wrote (or skipped) the last stock
  std::string last_symbol;    // the symbol written last ("$$S2" repeats it)
  bool reported = false;      // the current pass reported a line (a skipped symbol)
};

// A symbol as the script gets it: the field up to its first blank (or
// zero), at most 7 characters.
std::string script_symbol(std::string_view field);

// True when `symbol` could end a string or a statement of the script
// language (a double quote, a semicolon, an escape "^" or "`", or a control character); such a
// symbol is never written into a script.
bool unsafe_script_symbol(std::string_view symbol);

// Copies one pass of the block template to `out`, replacing its markers.
// Each refused symbol is reported on `sink` as a "*** " line and its stock
// is passed over.
void expand_block(std::string_view block, const ScriptSymbols& symbols, ScriptPassState& state,
                  std::string& out, ReportSink& sink);

// The files of a generation: the three templates and the script written.
struct ScriptFiles {
  std::filesystem::path head, block, tail, output;
  // The system file table entries as the report lines show them (blank-padded).
  std::string head_name, block_name, tail_name, output_name;
};

// The four files of the system file table (entries 5 to 8) inside the drive root.
ScriptFiles script_files(const CoreState& core);

// Runs the whole generation, reporting on `sink`; afterwards
// settings.next_stock is above the number of stocks, so the next button
// press closes the run window. The script is replaced atomically.
void generate_script(const ScriptFiles& files, const ScriptSymbols& symbols, UpdateSettings& settings,
                     ReportSink& sink);

}  // namespace zeb
