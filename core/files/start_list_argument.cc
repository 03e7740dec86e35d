#include "core/files/start_list_argument.h"

#include <algorithm>

#include "core/base/dos_path.h"

namespace zeb {

StartListArgument parse_start_list_argument(std::string_view argument) {
  StartListArgument a;
  // A DOS path is a 30-character field; a path in the host's own form is
  // opened as typed, however long, and the entry and the log show it whole.
  const bool starred = !argument.empty() && argument.front() == '*';
  if (!is_host_form(starred ? argument.substr(1) : argument))
    argument = argument.substr(0, std::min<size_t>(argument.size(), kPathFieldLength));
  if (starred) {
    a.interactive = false;
    argument.remove_prefix(1);
  }
  a.path = std::string(argument);
  return a;
}

void apply_start_list_argument(CoreState& state, std::string_view argument) {
  const StartListArgument a = parse_start_list_argument(argument);
  if (!a.interactive) state.run.interactive = false;
  if (!a.path.empty()) state.files[SystemFile::kStartList] = a.path;
}

}  // namespace zeb
