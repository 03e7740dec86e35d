/*
 * Splits the start list argument into an optional leading '*', which turns interactive running
 * off, and a path, then applies to the program state just the parts that were given.
 */
#include "core/start_list_argument.h"

#include <algorithm>

namespace zeb {

StartListArgument parse_start_list_argument(std::string_view argument) {
  StartListArgument a;
  // The cut comes before the star is removed, so the star counts towards the length limit.
  argument = argument.substr(0, std::min<size_t>(argument.size(), kPathFieldLength));
  if (!argument.empty() && argument.front() == '*') {
    a.interactive = false;
    argument.remove_prefix(1);
  }
  a.path = std::string(argument);
  return a;
}

void apply_start_list_argument(CoreState& state, std::string_view argument) {
  const StartListArgument a = parse_start_list_argument(argument);
  if (!a.interactive) state.run.interactive = false;
  // An argument of "*" alone turns interactive running off and keeps the path already set.
  if (!a.path.empty()) state.files[SystemFile::kStartList] = a.path;
}

}  // namespace zeb
