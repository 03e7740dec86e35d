// make_installation SAMPLE ROOT [STOCKS]: builds a large installation for
// timing the headless jobs inside the drive root ROOT: the sample's system
// files (SAMPLE is the source tree's sample/ folder), a start list for own
// stock files with the whole stock list in an expanded-memory cache, STOCKS
// (default 1040) own stock files with a full year of prices and volumes, an
// index average that is current, and a Dow Jones capture log of the next
// trading day that quotes every stock. Everything generated is the same on
// every run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/dos_text.h"
#include "core/files/parameter_file.h"
#include "core/files/run_state.h"
#include "core/files/start_list.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_cache_startup.h"

namespace {

namespace fs = std::filesystem;

constexpr int kYear = 0;          // 2000
constexpr int kCurrentDay = 180;  // Monday, 11 September 2000; the capture is of the 12th
constexpr int kMaxStocks = 1040;
// First Mondays: 4 January 1999, 3 January 2000, 1 January 2001; 2000 leaps.
constexpr zeb::CalendarState kCalendar{.year = kYear,
                                       .start_prev = 4,
                                       .start_cur = 3,
                                       .start_next = 1,
                                       .leap_prev = 0,
                                       .leap_cur = 1,
                                       .leap_next = 0,
                                       .current_day = kCurrentDay,
                                       .week_shift = 0};

// Four letters, distinct for every stock number below 26^4.
std::string symbol_of(int n) {
  std::string s;
  for (int i = 0; i < 4; ++i, n /= 26) s.insert(s.begin(), static_cast<char>('A' + n % 26));
  return s;
}

struct Random {
  uint32_t state;
  explicit Random(uint32_t seed) : state(seed * 2654435761u + 1) {}
  int below(int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
  }
};

// A year of closes (a random walk in cents) and volumes in hundreds of shares.
zeb::StockRecord make_record(int n, int& last_cents) {
  zeb::StockRecord r;
  const std::string symbol = symbol_of(n);
  zeb::prepare_record(r, symbol, kYear);
  r.set_name("COMPANY " + symbol);
  Random random(static_cast<uint32_t>(n));
  int cents = 1000 + random.below(9000);
  const int level = 2000 + random.below(60000);
  // Oldest day first: the day after the current one, round to the current day.
  for (int i = 1; i <= zeb::kTradingDays; ++i) {
    const int slot = (kCurrentDay + i) % zeb::kTradingDays;
    cents = std::max(100, cents + random.below(201) - 100);
    r.set_day(slot, cents, level * (70 + random.below(60)) / 100);
  }
  for (int q = 0; q < 16; ++q) r.set_earnings(q, static_cast<int16_t>(cents / 60 + random.below(21) - 10));
  r.set_earnings(zeb::kTargetDollars1, static_cast<int16_t>(cents * 115 / 10000));
  last_cents = cents;
  return r;
}

std::string stock_list_text(int stocks) {
  std::string text = "\n Volume in drive C is ZEB2\n Directory of C:\\ZEB2\\DATA\n\n";
  for (int n = 0; n < stocks; ++n) {
    char line[80];
    std::snprintf(line, sizeof line, "%-8s DAT      1918  9-11-00   6:00p\n", symbol_of(n).c_str());
    text += line;
  }
  text += "       " + std::to_string(stocks) + " file(s)      " + std::to_string(stocks * 1918) + " bytes\n";
  return text;
}

std::string money(int cents) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", cents / 100, cents % 100);
  return text;
}

// Current quotes of 12 September 2000 for every stock, as Dow Jones sent them.
std::string capture_text(const std::vector<int>& closes) {
  std::string text =
      "DOW JONES NEWS/RETRIEVAL\nCOPYRIGHT (C) 2000 DOW JONES & COMPANY, INC.\n\nENTER QUERY\n//CQ\n\n"
      "DOW JONES CURRENT QUOTES  09/12/00\n"
      "STOCK     DATE        OPEN     HIGH      LOW     CLOSE     VOLUME(100S)\n";
  for (size_t n = 0; n < closes.size(); ++n) {
    Random random(static_cast<uint32_t>(n) + 7919);
    const int close = std::max(100, closes[n] + random.below(201) - 100);
    const int volume = 1000 + random.below(99000);
    char line[128];
    std::snprintf(line, sizeof line, "%-10s09/12/00 %8s %8s %8s %8s   %3d,%03d\n",
                  symbol_of(static_cast<int>(n)).c_str(), money(close + 20).c_str(),
                  money(close + 50).c_str(), money(close - 40).c_str(), money(close).c_str(), volume / 1000,
                  volume % 1000);
    text += line;
  }
  text += "\nENTER QUERY\nDISC\nDOW JONES NEWS/RETRIEVAL SESSION ENDED\n";
  return text;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "make_installation: %s\n", message.c_str());
  return 1;
}

// Writes without the atomic writer's sync: a scratch installation is
// rebuilt, not recovered.
zeb::Status write_text(const fs::path& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return zeb::Status::io_error(path.string());
  const std::string bytes = zeb::dos_bytes_from_text(text);
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok ? zeb::Status::ok() : zeb::Status::io_error(path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_installation SAMPLE ROOT [STOCKS]\n");
    return 2;
  }
  const fs::path sample = argv[1], root = argv[2];
  const int stocks = argc == 4 ? std::atoi(argv[3]) : kMaxStocks;
  if (stocks < 1 || stocks > kMaxStocks) return fail("STOCKS is 1 to 1040");
  // Nothing is made under ROOT unless SAMPLE is the sample installation.
  if (!fs::is_regular_file(sample / "ZEB2" / "START.ZEB"))
    return fail("SAMPLE is not the sample installation (no ZEB2/START.ZEB in it)");
  std::error_code ec;
  fs::create_directories(root / "ZEB2" / "DATA", ec);
  if (!ec) fs::create_directories(root / "PCPLUS", ec);
  if (ec) return fail("cannot make the installation's folders: " + ec.message());
  for (const char* name : {"TABLE.ZEB", "PARMS.ZEB", "C01.ZEB", "C02.ZEB", "C03.ZEB"}) {
    fs::copy_file(sample / "ZEB2" / name, root / "ZEB2" / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return fail("cannot copy " + std::string(name) + ": " + ec.message());
  }
  std::string start;
  if (!zeb::read_dos_text(sample / "ZEB2" / "START.ZEB", start))
    return fail("cannot read the sample's START.ZEB");
  // Later lines override: own stock files, every stock in expanded memory.
  start += "#20=R\n#24=1040\n#25=Y\n#28=" + std::to_string(stocks) + "\n#30=N\n";
  zeb::Status s = write_text(root / "ZEB2" / "START.ZEB", start);

  zeb::CoreState core;
  core.dos = zeb::DosFileSystem(root);
  core.calendar = kCalendar;

  std::vector<int> closes;
  for (int n = 0; s && n < stocks; ++n) {
    int last = 0;
    const zeb::StockRecord r = make_record(n, last);
    closes.push_back(last);
    s = write_text(root / "ZEB2" / "DATA" / (symbol_of(n) + ".DAT"),
                   zeb::format_own_stock_file(r, core.calendar));
  }
  if (s) {
    // An index average already brought up to date for the current day.
    zeb::StockRecord index;
    zeb::prepare_record(index, "", kYear, true);
    zeb::name_index_record(index);
    for (int d = 0; d < zeb::kTradingDays; ++d) index.set_day(d, 10000 + d, 100);
    index.set_earnings(zeb::kLastUpdateDay, kCurrentDay);
    s = write_text(root / "INDEX.DAT", zeb::format_own_stock_file(index, core.calendar));
  }
  if (s) s = write_text(root / "ZEB2" / "STOCKS.LST", stock_list_text(stocks));
  if (s) s = write_text(root / "PCPLUS" / "PCPLUS.LOG", capture_text(closes));
  if (!s) return fail(s.to_string());

  std::string parameters;
  if (zeb::read_dos_text(root / "ZEB2" / "PARMS.ZEB", parameters))
    zeb::apply_parameter_file(parameters, core.calendar, core.params);
  core.calendar = kCalendar;  // the other values of the sample's parameter file stay
  s = write_text(root / "ZEB2" / "PARMS.ZEB", zeb::format_parameter_file(core.calendar, core.params));
  if (!s) return fail(s.to_string());
  std::printf("make_installation: %d stocks in %s\n", stocks, root.string().c_str());
  return 0;
}
