// The stock files of an installation as the stock cache reads and writes
// them: the stock list of the run's layout, the own stock files (format R,
// and the index average's "INDEX.DAT" in every format) and the read-only
// binary files of formats P, T and M.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"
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

// Whether the data directory (system file table entry 13) is a directory
// that exists; a blank entry is the drive's current directory. A data
// directory that does not exist is not an installation's: every stock file
// would be missing. The status names the entry and why it cannot be used.
Status check_data_directory(const CoreState& core);

// The line a program without a screen gives on standard error (after its
// name) for a stock file that could not be read: "open failed for stock
// file X: its stock has no data", or for a file that broke off "stock file
// X could not be read (why): its stock has no data".
std::string unread_stock_file_text(const std::string& file, const Status& why);

// Reads an own stock file named by a DOS path or a host path as typed into
// a record prepared for its symbol (tools that look at one file).
Status read_own_stock_file_at(CoreState& core, std::string_view path, StockRecord& record);

}  // namespace zeb
