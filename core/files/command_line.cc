/*
 * Parses the arguments into a CommandLine and then acts on the result. Parsing tries the shared
 * options first and the program's own after them, and takes what is left as the single start list.
 * settle_command_line expects the outcome of that parse and either returns an exit code or sets
 * the drive root and lets the program go on.
 */
#include "core/files/command_line.h"

#include "core/base/version.h"

namespace zeb {
namespace {

// Takes the value of an option given as "--name VALUE" or "--name=VALUE";
// false when `args[i]` is not this option.
bool option_value(const std::vector<std::string_view>& args, size_t& i, std::string_view name,
                  std::string& value, std::string& error) {
  // True means the option was recognised, not that it has a value: a missing value also returns
  // true, with error set, so callers check error as well.
  std::string_view a = args[i];
  if (a == name) {
    if (i + 1 >= args.size()) {
      error = "option " + std::string(name) + " needs a value";
    } else {
      // Moving i on keeps the caller's loop from reading the value as an argument. The value is
      // taken even when it begins with "-".
      value = std::string(args[++i]);
    }
    return true;
  }
  // The character after the name must be "=", so "--rootdir" does not match "--root". "--root="
  // gives an empty value.
  if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
    value = std::string(a.substr(name.size() + 1));
    return true;
  }
  return false;
}

// A lone "-" is not an option and counts as a positional argument.
bool is_option(std::string_view a) { return a.size() > 1 && a[0] == '-'; }

}  // namespace

// The error string must be empty on entry, since a non-empty one is taken as a failure once an
// option matches. On failure, line keeps what was set before the bad argument.
bool parse_command_line(const std::vector<std::string_view>& args, CommandLine& line,
                        const std::vector<ValueOption>& own, std::string& error) {
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (!options_done && is_option(a)) {
      if (a == "--") {
        options_done = true;
        continue;
      }
      if (a == "--help" || a == "-h") {
        line.help = true;
        continue;
      }
      if (a == "--version") {
        line.version = true;
        continue;
      }
      std::string value;
      if (option_value(args, i, "--root", value, error)) {
        if (!error.empty()) return false;
        line.has_root = true;
        line.root = value;
        continue;
      }
      bool taken = false;
      for (const ValueOption& option : own) {
        if (option.takes == ValueOption::Takes::kNone) {
          // A switch must match exactly; "--name=VALUE" finds no match here and ends as an unknown
          // option.
          if (a != option.name) continue;
          if (!option.take(std::string(), error)) return false;
          taken = true;
          break;
        }
        const bool many = option.takes == ValueOption::Takes::kMany;
        // Checked ahead of option_value, which would accept a following option as the value.
        if (many && a == option.name && (i + 1 >= args.size() || is_option(args[i + 1]))) {
          error = "option " + std::string(option.name) + " needs a value";
          return false;
        }
        if (!option_value(args, i, option.name, value, error)) continue;
        if (!error.empty() || !option.take(value, error)) return false;
        // For "--name A B -- LIST", A was taken above, B is taken here and "--" stops the loop.
        // Values may also follow the "--name=A" form.
        while (many && i + 1 < args.size() && !is_option(args[i + 1])) {
          if (!option.take(std::string(args[++i]), error)) return false;
        }
        taken = true;
        break;
      }
      if (taken) continue;
      error = "unknown option '" + std::string(a) + "'";
      return false;
    }
    if (line.has_start_list) {
      error = "more than one start list given";
      return false;
    }
    line.has_start_list = true;
    line.start_list = std::string(a);
  }
  return true;
}

int report_command_line_error(std::FILE* err, std::string_view program, std::string_view error,
                              std::string_view usage) {
  // The precision bounds each string_view, which need not end in a zero.
  std::fprintf(err, "%.*s: %.*s\n%.*s", static_cast<int>(program.size()), program.data(),
               static_cast<int>(error.size()), error.data(), static_cast<int>(usage.size()), usage.data());
  if (usage.empty() || usage.back() != '\n') std::fputc('\n', err);
  return kExitUsage;
}

std::optional<int> settle_command_line(std::string_view program, bool parsed, std::string_view error,
                                       const CommandLine& line, std::string_view usage, std::string_view help,
                                       DosFileSystem& dos) {
  const int name = static_cast<int>(program.size());
  // A bad command line wins over --help and --version, and those are answered without looking at
  // the drive root.
  if (!parsed) return report_command_line_error(stderr, program, error, usage);
  if (line.help) {
    std::fwrite(help.data(), 1, help.size(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("%.*s (ZEB/2) %s\n", name, program.data(), kVersion);
    return 0;
  }
  dos = DosFileSystem::from_option(line.has_root ? line.root : "");
  // A drive root that is not there is refused before anything is tried in it.
  if (Status root = dos.check_root(); !root) {
    std::fprintf(stderr, "%.*s: %s\n", name, program.data(), root.message().c_str());
    return 1;
  }
  return std::nullopt;
}

}  // namespace zeb
