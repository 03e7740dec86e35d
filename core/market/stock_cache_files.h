// The stock files of an installation as the stock cache reads and writes
// them: the stock list of the run's layout, the own stock files (format R,
// and the index average's "INDEX.DAT" in every format) and the read-only
// binary files of formats P, T and M.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/files/run_state.h"
#include "core/base/status.h"
#include "core/market/stock_cache.h"

namespace zeb {

// Whether a stock file read once is read again when its window comes back.
// Kept, the read's result is used again while the kernel reports no change
// to the file (see core/base/directory_watch.h): a cache smaller than the
// stock list then walks it at the speed of memory. Where changes cannot be
// watched, every load reads its file, as kReadEveryTime always does.
enum class KeepReads { kWhileUnchanged, kReadEveryTime };

std::unique_ptr<StockFiles> make_installation_stock_files(KeepReads keep = KeepReads::kWhileUnchanged);

// The DOS name of the own stock file that stock `number` (0: the index
// average, "INDEX.DAT") with this record is written to; empty for a symbol
// that would name a file outside the data directory.
std::string written_stock_file_name(const CoreState& core, int number, const StockRecord& record);

// Reads an own stock file named by a DOS path or a host path as typed into
// a record prepared for its symbol (tools that look at one file).
Status read_own_stock_file_at(CoreState& core, std::string_view path, StockRecord& record);

}  // namespace zeb
