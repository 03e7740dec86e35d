// The start-list argument both programs take on their command line: a DOS
// path of at most 30 characters, or a path in the host's own form taken
// whole; a leading "*" runs the program without the user and is no part of
// the path.
#pragma once

#include <string>
#include <string_view>

#include "core/files/run_state.h"

namespace zeb {

struct StartListArgument {
  std::string path;  // empty: the default start list
  bool interactive = true;
};

// "*" alone runs the default start list without the user.
StartListArgument parse_start_list_argument(std::string_view argument);

// Takes the argument into the run: the start-list entry (unless it names
// none) and the interactive flag.
void apply_start_list_argument(CoreState& state, std::string_view argument);

}  // namespace zeb
