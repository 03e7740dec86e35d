/*
 * Turns a MASTER file into a stock list in one pass: the arguments are sorted into options and
 * paths, the whole input is read into memory, converted and checked, and the result is written
 * last. Nothing touches the output path until both checks on the input have passed. Once the
 * arguments are accepted, success and failure alike print the closing line on standard output, and
 * the exit code tells them apart.
 */
#include "converter/cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "converter/master_file.h"

namespace zeb::converter {

namespace {

constexpr const char* kUsageLine = "usage: converter [MASTER-file [stock-list]]\n";
constexpr const char* kHelp =
    "Converts a MetaStock MASTER file (default \"MASTER\") into a stock list of\n"
    "format M (default \"BASENAME\").\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

constexpr const char* kEnd = "\r\nEnd Of MetaStock File Conversion";

// Line feeds become CR LF, as DOS text mode writes them.
std::string dos_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool read_input(const std::string& path, std::string& bytes) {
  std::error_code ec;
  // Opening a directory for reading can succeed on Linux, so it is refused here. A missing path
  // gives false with `ec` set and then fails at the open below.
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool replace_file(const std::string& path, std::string_view bytes) {
  // The name stays in the target's directory because rename cannot cross file systems; the process
  // id keeps two simultaneous runs apart.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // `&& ok` comes last so that each call runs even after an earlier failure; otherwise a short
  // write would skip fclose and leak the handle. The fsync must precede the rename, or a crash
  // could leave `path` naming incomplete data.
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(::fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

int run_converter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> paths;
  for (const std::string& a : args) {
    if (a == "--help") {
      out << kUsageLine << kHelp;
      return kExitOk;
    }
    if (a == "--version") {
      out << "converter (ZEB/2) " << ZEB_VERSION << "\n";
      return kExitOk;
    }
    // A lone "-" has size 1 and so counts as a path.
    if (a.size() > 1 && a[0] == '-') {
      err << "converter: unknown option '" << a << "'\n" << kUsageLine;
      return kExitUsage;
    }
    paths.push_back(a);
  }
  if (paths.size() > 2) {
    err << "converter: too many arguments\n" << kUsageLine;
    return kExitUsage;
  }
  const std::string input = paths.size() > 0 ? paths[0] : kDefaultInput;
  const std::string output = paths.size() > 1 ? paths[1] : kDefaultOutput;

  // Failures go to standard error, the steps to standard output; the last
  // line ends with a line end so that the shell's prompt starts a line.
  std::string bytes;
  if (!read_input(input, bytes)) {
    err << "\r\nOpen Failed For Input File : " << input << std::flush;
    out << kEnd << "\r\n" << std::flush;
    return kExitFileFailed;
  }
  out << "\r\nProcessing MetaStock Input MASTER File : " << input << std::flush;
  const MasterConversion conversion = convert_master(bytes);
  // Tested before the format check, so an input without a complete header is reported as empty.
  if (!conversion.header_complete) {
    err << "\r\nInput File Empty : " << input << std::flush;
    out << kEnd << "\r\n" << std::flush;
    return kExitFileFailed;
  }
  if (const std::string problem = master_file_problem(bytes); !problem.empty()) {
    err << "\r\nconverter: " << input << ": not a MetaStock MASTER file: " << problem << std::flush;
    out << kEnd << "\r\n" << std::flush;
    return kExitFileFailed;
  }
  if (!replace_file(output, dos_text(conversion.stock_list))) {
    err << "\r\nOpen Failed For Output File : " << output << std::flush;
    out << kEnd << "\r\n" << std::flush;
    return kExitFileFailed;
  }
  out << "\r\nConverting Output To File              : " << output << kEnd << "\r\n" << std::flush;
  return kExitOk;
}

}  // namespace zeb::converter
