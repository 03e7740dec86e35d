// Builds the help message file and the help index file from a help source
// text: blocks headed by a line "@KEY" (an optional title after a blank),
// the lines below a header being the text shown by F4 for that key.
//   make_help SOURCE OUTDIR            writes OUTDIR/ZEBHELP.MSG and OUTDIR/ZEBHELP.NDX
//   make_help SOURCE MESSAGES INDEX    writes the two files named
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/base/atomic_file.h"
#include "core/files/help_files.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_help SOURCE OUTDIR | make_help SOURCE MESSAGES INDEX\n");
    return 2;
  }
  fs::path messages, index;
  if (argc == 3) {
    messages = fs::path(argv[2]) / "ZEBHELP.MSG";
    index = fs::path(argv[2]) / "ZEBHELP.NDX";
  } else {
    messages = argv[2];
    index = argv[3];
  }
  std::string source;
  if (zeb::Status s = zeb::read_file(argv[1], source); !s) {
    std::fprintf(stderr, "make_help: %s: %s\n", argv[1], s.to_string().c_str());
    return 1;
  }
  zeb::BuiltHelp built;
  if (zeb::Status s = zeb::build_help_files(source, built); !s) {
    std::fprintf(stderr, "make_help: %s: %s\n", argv[1], s.message().c_str());
    return 1;
  }
  for (const auto& [path, bytes] :
       {std::pair{messages, built.message_bytes}, std::pair{index, built.index_bytes}}) {
    if (zeb::Status s = zeb::write_file_atomic(path, bytes); !s) {
      std::fprintf(stderr, "make_help: %s: %s\n", path.string().c_str(), s.to_string().c_str());
      return 1;
    }
  }
  zeb::HelpIndex check = zeb::parse_help_index(built.index_bytes);
  std::printf("make_help: %zu help keys\n", check.entries.size());
  return 0;
}
