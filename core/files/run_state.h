// The plain state every program of the package shares during a run: the
// system file table, the run settings from the start list, the calendar
// state and the parameter values, the colour table, the log, and how the
// start-up window shows progress. Programs own one CoreState and pass it by
// reference; nothing here is global.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/dos_path.h"
#include "core/base/log.h"
#include "core/base/memory_mark.h"

namespace zeb {

// The 18 entries of the system file table.
enum class SystemFile : int {
  kParameters = 0,
  kTables = 1,
  kStockList = 2,
  kLog = 3,
  kCaptureLog = 4,
  kScriptInput1 = 5,
  kScriptInput2 = 6,
  kScriptInput3 = 7,
  kScriptOutput = 8,
  kStartList = 9,
  kColoursOther = 10,
  kColoursEgaVga = 11,
  kColoursPalette = 12,
  kDataDirectory = 13,
  kEarnings = 14,
  kNotesDirectory = 15,
  kHelpMessages = 16,
  kHelpIndex = 17,
};
inline constexpr int kSystemFileCount = 18;
inline constexpr int kPathFieldLength = 30;

// Paths as stored: each at most 30 characters, ending at its first blank.
struct SystemFileTable {
  std::array<std::string, kSystemFileCount> paths = {
      "\\ZEB2\\PARMS.ZEB",      "\\ZEB2\\TABLE.ZEB",      "MASTER",
      "\\ZEB2\\LOG.ZEB",        "\\PCPLUS\\PCPLUS.LOG",   "\\ZEB2\\ASP\\DJNR1.ASP",
      "\\ZEB2\\ASP\\DJNR2.ASP", "\\ZEB2\\ASP\\DJNR3.ASP", "\\ZEB2\\ASP\\DJNR.ASP",
      "\\ZEB2\\START.ZEB",      "\\ZEB2\\C01.ZEB",        "\\ZEB2\\C02.ZEB",
      "\\ZEB2\\C03.ZEB",        "\\ZEB2\\DATA\\",         "\\ZEB2\\EPS.ZEB",
      "\\ZEB2\\NOTES\\",        "\\ZEB2\\ZEBHELP.MSG",    "\\ZEB2\\ZEBHELP.NDX"};

  const std::string& operator[](SystemFile f) const { return paths[static_cast<int>(f)]; }
  std::string& operator[](SystemFile f) { return paths[static_cast<int>(f)]; }
  // The entry blank-padded to 30 characters, as logs and screens show it
  // (a longer host path given for the start list stays whole).
  std::string padded(SystemFile f) const {
    std::string s = (*this)[f];
    if (s.size() < static_cast<size_t>(kPathFieldLength)) s.resize(kPathFieldLength, ' ');
    return s;
  }
};

enum class StockFileFormat : int16_t { kOwn = 0, kP = 4, kT = 6, kM = 7 };

// Run settings from the start list (defaults as an installation without
// start-list lines gets them).
struct RunSettings {
  StockFileFormat format = StockFileFormat::kOwn;
  int printer_port = 0;  // 0 first, 1 second
  int display_type = 9;  // 1, 6, 8, 9, 10, 11
  bool palette_programming = false;
  bool monochrome = false;
  int cache_size = 52;  // 5 .. 1040
  bool expanded_memory = false;
  int max_tables = 60;          // 10 .. 100
  int max_columns = 10;         // 10 .. 28
  int index_stock_count = 260;  // 0 .. 999
  int scan_stock_count = 260;   // 0 .. 999
  bool date_screen_at_start = false;
  int stocks_per_page = 0;    // 0 .. 260
  int symbol_capacity = 260;  // derived: symbol table size
  bool interactive = true;    // false for a "*" run
};

// Calendar state: carried by the parameter file between runs.
struct CalendarState {
  int year = 92;                                      // two digits
  int start_prev = 7, start_cur = 6, start_next = 4;  // year start days
  int leap_prev = 0, leap_cur = 0, leap_next = 0;     // leap flags
  int current_day = 0;                                // 0..259, last trading day holding data
  int week_shift = 0;                                 // 5 after a roll moved the year one week later
  bool operator==(const CalendarState&) const = default;
};

// The other values of the parameter file.
struct Parameters {
  int option_bits = 0;  // bits 0 and 2 carried, bit 1 a graph option
  int stock_file_counter = 0;
  int graph_pause = 0;
  int graph_pause_time = 0;  // tenths of a second, 0..99
  int data_source = 1;       // updater's last choice, 1..5
  int graph_time_scale = 0;  // 0..15
  bool changed = false;      // any parameter changed: written at shutdown
};

inline constexpr int kColourMaps = 26;
inline constexpr int kColourEntries = 16;

struct ColourTable {
  std::array<std::array<int16_t, kColourEntries>, kColourMaps> maps{};
  bool changed = false;
};

// How the start-up window shows a text: as a status (title attribute) or a
// label-attribute line.
enum class ProgressStyle { kTitle, kLabel };

// What loading reports while start-up runs; the start-up window formats it.
struct ProgressEvent {
  enum class Kind {
    kStockFile,   // a stock file is loaded into the cache: `stock`, `text` its file name
    kIndexStock,  // the index average takes in a stock: `stock`, `text` its symbol
    kNotice,      // a message that stays while start-up goes on: `text`
  };
  Kind kind = Kind::kNotice;
  int stock = 0;
  std::string text;
};
using ProgressSink = std::function<void(const ProgressEvent&)>;

struct CoreState {
  DosFileSystem dos;
  SystemFileTable files;
  RunSettings run;
  CalendarState calendar;
  Parameters params;
  ColourTable colours;
  Log log;
  MemoryMark memory;              // low-water mark for the log's "Memory Unused" lines
  bool startup_finished = false;  // from then on loading shows no progress lines
  bool log_year_only = false;     // the updater logs "Year/Day" without the year start days
  ProgressSink progress;          // empty when nothing shows progress

  // Resolves a system file table entry (or any DOS path) inside the drive root.
  std::filesystem::path host_path(SystemFile f) const { return dos.host_path(files[f]); }
  // The same, with the reason when the entry does not resolve.
  Status resolve(SystemFile f, std::filesystem::path& out) const { return dos.resolve(files[f], out); }
  void show_progress(const ProgressEvent& event) {
    if (progress && !startup_finished) progress(event);
  }
};

}  // namespace zeb
