#include "updater/script_generator.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

#include "core/base/dos_text.h"

namespace zeb {
namespace {

constexpr int kSymbolLength = 7;
constexpr const char* kIndexSymbol = "INDEX";

// The pattern must hold exactly one %s here and one %d in the overload below. A result longer than
// 159 characters is cut.
std::string format(const char* pattern, const std::string& value) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, pattern, value.c_str());
  return buffer;
}

std::string format(const char* pattern, int value) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// The next stock a marker names, passing over stocks whose symbol may not
// go into a script. Returns the stock number (above the stock count when
// none is left) and its symbol.
int next_usable_stock(const ScriptSymbols& symbols, ScriptPassState& state, std::string& symbol,
                      ReportSink& sink) {
  int stock = state.last_written + 1;
  for (; stock <= symbols.stock_count; ++stock) {
    symbol = script_symbol(symbols.symbol_field ? symbols.symbol_field(stock) : std::string());
    if (!unsafe_script_symbol(symbol)) return stock;
    sink.report(format("*** Unsafe Symbol Skipped For Stock %d", stock));
    state.reported = true;
    state.last_written = stock;
    if (stock == symbols.stock_count) state.reached_last = true;
  }
  return stock;
}

void write_marker(char kind, const ScriptSymbols& symbols, ScriptPassState& state, std::string& out,
                  ReportSink& sink) {
  std::string symbol;
  int stock = next_usable_stock(symbols, state, symbol, sink);
  if (stock > symbols.stock_count) {
    if (kind == '1') {
      // Past the last stock "$$S1" names the index average and the
      // numbering starts again.
      symbol = kIndexSymbol;
      state.last_written = 0;
    } else {
      // "$$S2" never goes beyond the last stock: it repeats the last symbol.
      symbol = state.last_symbol.empty() ? std::string(kIndexSymbol) : state.last_symbol;
      state.last_written = symbols.stock_count;
    }
  } else {
    state.last_written = stock;
  }
  if (state.last_written == symbols.stock_count) state.reached_last = true;
  out += symbol;
  state.last_symbol = symbol;
  ++state.markers;
}

bool output_writable(const std::filesystem::path& output) {
  if (output.empty() || !output.has_filename()) return false;
  std::filesystem::path dir = output.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return false;
  if (std::filesystem::is_directory(output, ec)) return false;
  // The directory's permission counts, not that of an existing script, because the script is
  // replaced as a whole rather than rewritten in place.
  return ::access(dir.c_str(), W_OK) == 0;
}

// An empty path, which script_files returns for an empty table entry, fails like a file that
// cannot be opened.
bool read_template(const std::filesystem::path& path, std::string& text) {
  if (path.empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  return read_dos_text(path, text).is_ok();
}

}  // namespace

std::string script_symbol(std::string_view field) {
  std::string symbol;
  for (char c : field) {
    // The length is tested before the append, so an eighth character is dropped. A field that
    // begins with a blank gives an empty symbol, which unsafe_script_symbol accepts.
    if (c == ' ' || c == '\0' || static_cast<int>(symbol.size()) == kSymbolLength) break;
    symbol += c;
  }
  return symbol;
}

bool unsafe_script_symbol(std::string_view symbol) {
  for (char c : symbol) {
    auto u = static_cast<unsigned char>(c);
    // '^' and '`' escape characters inside a script string ("^M" is a
    // carriage return that would end the query early).
    if (c == '"' || c == ';' || c == '^' || c == '`' || u < 32 || u == 127) return true;
  }
  return false;
}

// "$$S3" is copied unchanged, and so is a marker cut short by the end of the block. "$$$S1" is no
// marker either: the third "$" breaks the match and is used up, so "S1" follows as plain text.
void expand_block(std::string_view block, const ScriptSymbols& symbols, ScriptPassState& state,
                  std::string& out, ReportSink& sink) {
  size_t i = 0;
  while (i < block.size()) {
    char c = block[i++];
    if (c != '$') {
      out += c;
      continue;
    }
    // A "$" starts a would-be marker; what was read of it is written as it
    // stands when it turns out to be none. The character that broke it is
    // not looked at again.
    std::string read = "$";
    if (i < block.size()) {
      read += block[i++];
      if (read.back() == '$' && i < block.size()) {
        read += block[i++];
        if (read.back() == 'S' && i < block.size()) {
          char kind = block[i++];
          if (kind == '1' || kind == '2') {
            write_marker(kind, symbols, state, out, sink);
            continue;
          }
          read += kind;
        }
      }
    }
    out += read;
  }
}

ScriptFiles script_files(const CoreState& core) {
  ScriptFiles f;
  auto resolve = [&](SystemFile entry) {
    const std::string& dos = core.files[entry];
    return dos.empty() ? std::filesystem::path() : core.dos.host_path(dos);
  };
  f.head = resolve(SystemFile::kScriptInput1);
  f.block = resolve(SystemFile::kScriptInput2);
  f.tail = resolve(SystemFile::kScriptInput3);
  f.output = resolve(SystemFile::kScriptOutput);
  f.head_name = core.files.padded(SystemFile::kScriptInput1);
  f.block_name = core.files.padded(SystemFile::kScriptInput2);
  f.tail_name = core.files.padded(SystemFile::kScriptInput3);
  f.output_name = core.files.padded(SystemFile::kScriptOutput);
  return f;
}

void generate_script(const ScriptFiles& files, const ScriptSymbols& symbols, UpdateSettings& settings,
                     ReportSink& sink) {
  sink.report(">>> ZEB Script Generation In Progess");
  sink.report(format(">>> Output Script File = %s ", files.output_name));
  std::string script;
  auto finish = [&](bool write) {
    if (write && !write_dos_text(files.output, script).is_ok())
      sink.report("*** Open Failed For Output Script File ");
    settings.next_stock = symbols.stock_count + 1;
  };
  if (!output_writable(files.output)) {
    sink.report("*** Open Failed For Output Script File ");
    finish(false);
    return;
  }

  sink.report(format(">>> Input Script File 1 = %s ", files.head_name));
  std::string head;
  if (!read_template(files.head, head)) {
    sink.report("*** Open Failed For Input Script File 1");
    finish(true);
    return;
  }
  script += head;

  ScriptPassState state;
  bool first_pass = true;
  for (;;) {
    state.markers = 0;
    state.reached_last = false;
    std::string block;
    bool opened = read_template(files.block, block);
    if (first_pass) sink.report(format(">>> Input Script File 2 = %s ", files.block_name));
    if (!opened) {
      sink.report("*** Open Failed For Input Script File 2");
      finish(true);
      return;
    }
    std::string progress = format("... Generating Script File For Symbol %d    ", state.last_written + 1);
    // Overprinting the previous row would hide a line the last pass reported.
    if (first_pass || state.reported) sink.report(progress);
    else sink.overprint(progress);
    first_pass = false;
    state.reported = false;
    expand_block(block, symbols, state, script, sink);
    if (state.markers == 0 || state.last_written >= symbols.stock_count) break;
    if (state.reached_last) {
      // The pass went past the last stock and started the list again: more
      // passes would repeat the list for ever.
      sink.report(">** Input Script File 2 Restarts The Stock List: Passes Stopped");
      break;
    }
  }

  sink.report(format(">>> Input Script File 3 = %s ", files.tail_name));
  std::string tail;
  if (!read_template(files.tail, tail)) {
    sink.report("*** Open Failed For Input Script File 3");
  } else {
    script += tail;
  }
  finish(true);
}

}  // namespace zeb
