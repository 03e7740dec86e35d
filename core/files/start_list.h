// The start list: the small text file named on the command line that gives
// the paths of every other system file and the run options. Lines of the
// form "#NN=value" set one key each; every other line is a comment.
#pragma once

#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"

namespace zeb {

// Applies the start-list lines of `text` (as DOS text mode delivers it) to
// the file table and the run settings. Later lines override earlier ones.
void apply_start_list(std::string_view text, SystemFileTable& files, RunSettings& run);

// Reads the start list named by the table's start-list entry (a DOS path or
// a host path as typed) and applies it. A file that cannot be opened
// changes nothing; its status names the file.
Status read_start_list(CoreState& state);

// The memory limits applied once the start list has been read: without
// expanded memory the stock cache holds at most 65 stocks; with it the
// symbol table grows to the cache size.
void limit_cache_size(RunSettings& run);

// The stock cache size that a requested size rounds down to.
int round_cache_size(int requested);

}  // namespace zeb
