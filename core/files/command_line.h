// The command line both programs take: --root DIR, --help, --version, "--"
// and one positional argument, the start list as typed ("*" in front for a
// run without the user; see start_list_argument.h). A program adds its own
// options that take a value ("--name VALUE" or "--name=VALUE").
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/dos_path.h"

namespace zeb {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool has_root = false;
  std::string root;  // --root DIR
  bool has_start_list = false;
  std::string start_list;  // the argument as typed (before "*" is removed)
};

// An option of one program that takes a value. `take` returns false with
// `error` set when the value is refused.
struct ValueOption {
  enum class Takes {
    kOne,   // "--name VALUE" or "--name=VALUE"
    kNone,  // a switch: "--name" alone; `take` gets an empty value
    kMany,  // "--name V1 V2 ...": every following argument up to the next
            // one beginning with "-" (an option, or "--" before the start
            // list); at least one. `take` gets each in turn.
  };
  std::string_view name;
  std::function<bool(const std::string& value, std::string& error)> take;
  Takes takes = Takes::kOne;
};

// An option whose value is kept as given in `field`; `seen` (when given)
// is set when the option is there.
inline ValueOption text_option(std::string_view name, std::string& field, bool* seen = nullptr) {
  return {name, [&field, seen](const std::string& value, std::string&) {
            field = value;
            if (seen) *seen = true;
            return true;
          }};
}

// Parses argv[1..] into `line`, handing the program's own options to `own`.
// On a bad command line returns false with `error` naming what was wrong.
bool parse_command_line(const std::vector<std::string_view>& args, CommandLine& line,
                        const std::vector<ValueOption>& own, std::string& error);

// Every program's answer to a bad command line: "PROGRAM: ERROR" on one
// line, then the usage synopsis, on `err`. Returns the exit code 2.
inline constexpr int kExitUsage = 2;
int report_command_line_error(std::FILE* err, std::string_view program, std::string_view error,
                              std::string_view usage);

// What a program does first with its command line, once parsed (`parsed`
// false with `error` for a bad one): a bad one is reported on standard
// error (exit 2); --help and --version are answered on standard output
// (exit 0); a drive root that is not there is refused with "PROGRAM: why"
// on standard error (exit 1). Otherwise `dos` is the command line's drive
// root and nothing is returned: the program goes on.
std::optional<int> settle_command_line(std::string_view program, bool parsed, std::string_view error,
                                       const CommandLine& line, std::string_view usage, std::string_view help,
                                       DosFileSystem& dos);

}  // namespace zeb
