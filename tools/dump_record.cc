// dump_record: prints one stock record as text, headless: its symbol, name,
// flag byte, earnings block and every slot's date, close and volume.
//
//   dump_record --root DIR [START_LIST] STOCK   a stock of an installation
//                                               (number, symbol, or 0 / INDEX)
//   dump_record [--root DIR] --file PATH        an own stock file directly
//
// The installation's start list and parameter file give the stock list, the
// data directory and the calendar; a file read directly uses the calendar
// of DIR when one is given.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/dos_text.h"
#include "core/base/version.h"
#include "core/files/command_line.h"
#include "core/files/parameter_file.h"
#include "core/files/run_state.h"
#include "core/files/start_list.h"
#include "core/market/calendar.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"
#include "core/market/stock_file_move.h"

namespace {

constexpr const char* kUsage =
    "usage: dump_record --root DIR [START_LIST] STOCK\n"
    "       dump_record [--root DIR] --file PATH\n";

int usage(std::string_view error) {
  return zeb::report_command_line_error(stderr, "dump_record", error, kUsage);
}

// --help is asked for: the text goes to standard output and the run succeeds.
int help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\nPrints one stock record: symbol, name, flag byte, earnings block and\n"
      "every slot's date, close and volume.\n\n"
      "  STOCK        a stock number, a symbol (any case), or 0 or INDEX for\n"
      "               the index average\n"
      "  START_LIST   the start list inside DIR (default \\ZEB2\\START.ZEB)\n"
      "  --root DIR   the directory that stands for the root of the drive\n"
      "  --file PATH  an own stock file read directly; with --root, read with\n"
      "               that installation's calendar\n"
      "  --help       show this text\n"
      "  --version    show the version\n",
      stdout);
  return 0;
}

// Changes only the ASCII letters a to z, whatever the locale; digits, signs and bytes above 127
// stay as they are. Both sides of a comparison must go through it.
std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "dump_record: %s\n", message.c_str());
  return 1;
}

void print_record(const zeb::CalendarState& calendar, const zeb::StockRecord& r) {
  std::printf("symbol   %s\n", r.symbol().c_str());
  std::string name = r.name();
  // printf's %s stops at the first NUL, so a NUL inside the name would hide whatever follows it;
  // as blanks the whole name prints.
  for (char& c : name)
    if (c == '\0') c = ' ';
  std::printf("name     %s\n", name.c_str());
  // A zero flag byte prints as a blank between the quotes, which keeps NUL bytes out of the text
  // output.
  std::printf("flag     '%c'\n", r.flag() ? r.flag() : ' ');
  std::printf("earnings");
  for (int i = 0; i < zeb::kEarningsElements; ++i) std::printf(" %d", r.earnings(i));
  std::printf("\n");
  std::printf("slot date     close volume\n");
  // Rows come in slot order, not by date: the slots are a ring over the trading days, and the
  // slots after the current day can hold the older days.
  for (int slot = 0; slot < zeb::kTradingDays; ++slot) {
    zeb::CalendarDate date = zeb::slot_date(calendar, slot);
    int32_t cents = r.price_cents(slot);
    // The sign is printed apart because integer division loses it for amounts under a dollar: -45
    // cents gives 0 dollars and 45 cents, so the "-" in front is what makes it -0.45.
    std::printf("%3d %02d/%02d/%02d %s%d.%02d %d\n", slot, date.month, date.day, date.year,
                cents < 0 ? "-" : "", std::abs(cents) / 100, std::abs(cents) % 100, r.volume(slot));
  }
}

// The calendar of an installation: its parameter file (without one, the
// defaults), set up as start-up does. A move of the stock files that a
// killed run left half done is completed first, as the programs' start-up
// does, so that no stock shows another layout's days.
void read_calendar(zeb::CoreState& core) {
  bool completed = false;
  if (zeb::Status s = zeb::recover_stock_file_move(core, completed); !s)
    std::fprintf(stderr, "dump_record: %s\n", s.message().c_str());
  else if (completed)
    std::fprintf(stderr, "dump_record: the stock file move of an interrupted run was completed\n");
  if (zeb::Status s = zeb::read_parameter_file(core); !s)
    std::fprintf(stderr, "dump_record: %s; the default calendar is used\n", s.to_string().c_str());
  zeb::set_up_calendar(core.calendar);
}

// Accepts one to six digits and nothing else, so the sum stays at 999999 or less and cannot
// overflow an int. "0042" gives 42; "-1" and "12A" are refused. On refusal value is left alone,
// and main relies on that to keep its -1.
bool parse_number(std::string_view text, int& value) {
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  value = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string root, file;
  std::vector<std::string_view> rest;
  bool options_done = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (options_done || a.size() < 2 || a[0] != '-') {
      rest.push_back(a);
    } else if (a == "--") {
      options_done = true;
    } else if (a == "--root" || a == "--file") {
      if (i + 1 >= args.size()) return usage("option " + std::string(a) + " needs a value");
      (a == "--root" ? root : file) = args[++i];
    } else if (a == "--help" || a == "-h") {
      return help();
    } else if (a == "--version") {
      std::printf("dump_record (ZEB/2) %s\n", zeb::kVersion);
      return 0;
    } else {
      return usage("unknown option '" + std::string(a) + "'");
    }
  }

  zeb::CoreState core;
  core.dos = zeb::DosFileSystem::from_option(root);
  auto files = zeb::make_installation_stock_files(zeb::KeepReads::kReadEveryTime);

  if (!file.empty()) {
    if (!rest.empty()) return usage("--file takes no stock");
    if (!root.empty()) {
      if (zeb::read_start_list(core)) read_calendar(core);
    }
    zeb::StockRecord record;
    zeb::Status s = zeb::read_own_stock_file_at(core, file, record);
    if (!s) return fail(s.to_string());
    print_record(core.calendar, record);
    return 0;
  }

  if (root.empty()) return usage("--root DIR is needed to find a stock");
  if (rest.empty()) return usage("no stock given");
  if (rest.size() > 2) return usage("more than a start list and a stock given");
  if (rest.size() == 2) core.files[zeb::SystemFile::kStartList] = std::string(rest[0]);
  std::string_view stock = rest.back();
  if (zeb::Status s = zeb::read_start_list(core); !s) return fail("start list: " + s.to_string());
  if (zeb::Status s = zeb::check_data_directory(core); !s) return fail(s.message());
  read_calendar(core);
  core.run.expanded_memory = false;
  zeb::limit_cache_size(core.run);
  core.startup_finished = true;

  zeb::StockCache cache;
  cache.set_files(std::shared_ptr<zeb::StockFiles>(std::move(files)));
  // Only the stock asked for matters here (see below), not the others of its window.
  std::map<int, std::string> unread;
  cache.set_unread_report([&](int n, const std::string& name, const zeb::Status& why) {
    unread[n] = zeb::unread_stock_file_text(name, why);
  });
  cache.use_conventional(core.run.cache_size, core.run.symbol_capacity);
  if (zeb::Status s = cache.reload(core, 1); !s) return fail("stock list: " + s.to_string());
  cache.mark_list_read();

  int number = -1;
  // Symbols are matched in any case, as the export takes them.
  if (upper(stock) == "INDEX" || stock == "0") {
    number = 0;
  } else if (!parse_number(stock, number)) {
    for (int n = 1; n <= cache.stock_count() && number < 0; ++n)
      if (cache.get_symbol(core, n) && upper(cache.symbol_buffer()) == upper(stock)) number = n;
  }
  if (number < 0 || number > cache.stock_count()) return fail("no stock " + std::string(stock));
  if (number == 0) {
    cache.index_record().set_symbol(zeb::kIndexSymbol);
    cache.index_record().set_name(zeb::kIndexName);
    if (zeb::Status s = cache.read_index(core); !s) return fail("index average: " + s.to_string());
  } else if (zeb::Status s = cache.get_stock(core, number); !s) {
    return fail("cannot fetch stock " + std::string(stock) + ": " + s.to_string());
  } else if (cache.file_unread(number)) {
    // An empty record printed for a stock whose file could not be read
    // would look like a stock without data.
    return fail(unread[number]);
  }
  std::printf("stock    %d\n", number);
  print_record(core.calendar, number == 0 ? cache.index_record() : cache.current());
  return 0;
}
