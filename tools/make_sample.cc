// make_sample ROOT: builds the sample installation's stock data inside the
// drive root ROOT from the Dow Jones closes in ROOT/data: the stock list, one
// own stock file per stock (closes with generated volumes, earnings and
// target prices), the earnings file, and the calendar of the parameter file
// (year 2000, current trading day 180, so that the later slots still hold
// the autumn of 1999). Everything generated is the same on every run.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/files/parameter_file.h"
#include "core/files/run_state.h"
#include "core/files/start_list.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"

namespace {

constexpr const char* kCsvName = "dj30-closes-1999-2000.csv";
constexpr int kCurrentYear = 0;   // 2000
constexpr int kCurrentDay = 180;  // Monday, 11 September 2000
// First Mondays: 4 January 1999, 3 January 2000, 1 January 2001.
constexpr int kStartPrev = 4, kStartCur = 3, kStartNext = 1;
constexpr int kEarningsStartCode = 1297;  // fiscal year 0 ends December 1997

const std::map<std::string, std::string> kNames = {
    {"AA", "ALCOA INC"},
    {"AXP", "AMERICAN EXPRESS"},
    {"T", "AT&T CORP"},
    {"BA", "BOEING CO"},
    {"CAT", "CATERPILLAR INC"},
    {"C", "CITIGROUP INC"},
    {"KO", "COCA-COLA CO"},
    {"DD", "DU PONT"},
    {"EK", "EASTMAN KODAK"},
    {"XOM", "EXXON MOBIL"},
    {"GE", "GENERAL ELECTRIC"},
    {"GM", "GENERAL MOTORS"},
    {"HWP", "HEWLETT-PACKARD"},
    {"HD", "HOME DEPOT"},
    {"HON", "HONEYWELL INTL"},
    {"INTC", "INTEL CORP"},
    {"IBM", "INTL BUSINESS MACH"},
    {"IP", "INTL PAPER"},
    {"JPM", "J P MORGAN CHASE"},
    {"JNJ", "JOHNSON & JOHNSON"},
    {"MCD", "MCDONALDS CORP"},
    {"MRK", "MERCK & CO"},
    {"MSFT", "MICROSOFT CORP"},
    {"MMM", "MINNESOTA MINING"},
    {"MO", "PHILIP MORRIS COS"},
    {"PG", "PROCTER & GAMBLE"},
    {"SBC", "SBC COMMUNICATIONS"},
    {"UTX", "UNITED TECHNOLOGIES"},
    {"WMT", "WAL-MART STORES"},
    {"DIS", "WALT DISNEY CO"},
};

struct Series {
  std::string symbol;
  std::vector<int> cents;  // per CSV row; 0 where the row has no close
};

struct Csv {
  std::vector<int> years, months, days;
  std::vector<Series> stocks;
};

bool read_csv(const std::filesystem::path& path, Csv& csv) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line)) return false;
  std::stringstream header(line);
  std::string cell;
  std::getline(header, cell, ',');  // DATE
  while (std::getline(header, cell, ',')) csv.stocks.push_back({cell, {}});
  while (std::getline(in, line)) {
    if (line.size() < 10) continue;
    csv.years.push_back(std::atoi(line.substr(0, 4).c_str()));
    csv.months.push_back(std::atoi(line.substr(5, 2).c_str()));
    csv.days.push_back(std::atoi(line.substr(8, 2).c_str()));
    std::stringstream row(line);
    std::getline(row, cell, ',');
    for (Series& s : csv.stocks) {
      double close = 0;
      if (std::getline(row, cell, ',') && !cell.empty()) close = std::atof(cell.c_str());
      s.cents.push_back(static_cast<int>(close * 100 + 0.5));
    }
  }
  return !csv.years.empty();
}

// The slot of a date under the ring convention of year 2000, day 180, or -1.
int slot_of(int year, int month, int day) {
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  int q = before[month - 1] + day;
  int offset;
  bool current;
  if (year == 2000) {
    if (q < kStartCur) return -1;
    offset = q + (month > 2 ? 1 : 0) - kStartCur;
    current = true;
  } else if (year == 1999) {
    offset = q - kStartPrev;
    current = false;
  } else {
    return -1;
  }
  if (offset < 0) return -1;
  int slot = (offset / 7) * 5 + offset % 7;
  if (slot > 259) return -1;
  if (current ? slot > kCurrentDay : slot <= kCurrentDay) return -1;
  return slot;
}

// A small deterministic generator, one stream per stock.
struct Random {
  uint32_t state;
  explicit Random(const std::string& seed) : state(2166136261u) {
    for (char c : seed) state = (state ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  int below(int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
  }
};

zeb::StockRecord make_record(const Series& s, const Csv& csv) {
  zeb::StockRecord r;
  auto name = kNames.find(s.symbol);
  zeb::prepare_record(r, s.symbol, kCurrentYear);
  r.set_name(name == kNames.end() ? s.symbol : name->second);
  Random random(s.symbol);
  // Volumes in hundreds of shares: a level of its own per stock, busier on big moves.
  const int level = 20000 + random.below(60000);
  int previous = 0, last = 0, first = 0;
  for (size_t i = 0; i < csv.years.size(); ++i) {
    int cents = s.cents[i];
    if (cents <= 0) continue;
    if (!first) first = cents;
    int move = previous ? std::abs(cents - previous) * 1000 / previous : 0;  // tenths of a percent
    previous = cents;
    int volume = level * (70 + random.below(60)) / 100 * (100 + 8 * std::min(move, 100)) / 100;
    int slot = slot_of(csv.years[i], csv.months[i], csv.days[i]);
    if (slot < 0) continue;
    r.set_day(slot, cents, volume);
    last = cents;
  }
  // Quarterly earnings near a fifteenth of the price a year, growing slowly.
  for (int q = 0; q < 16; ++q) {
    int eps = first / 60 * (100 + 2 * q) / 100 + random.below(21) - 10;
    if (random.below(25) == 0) eps = -eps / 3;  // now and then a loss
    r.set_earnings(q, static_cast<int16_t>(std::clamp(eps, -999, 999)));
  }
  r.set_earnings(zeb::kEarningsStartCode, kEarningsStartCode);
  int target1 = last * 115 / 100, target2 = last * 90 / 100;
  r.set_earnings(zeb::kTargetDollars1, static_cast<int16_t>(target1 / 100));
  r.set_earnings(zeb::kTargetDollars2, static_cast<int16_t>(target2 / 100));
  r.set_earnings(zeb::kTargetCents, static_cast<int16_t>(target1 % 100 * 100 + target2 % 100));
  return r;
}

// The stock list as a directory listing of the data directory.
std::string stock_list_text(const Csv& csv) {
  std::string text = "\n Volume in drive C is ZEB2\n Directory of C:\\ZEB2\\DATA\n\n";
  for (const Series& s : csv.stocks) {
    char line[80];
    std::snprintf(line, sizeof line, "%-8s DAT      1918  9-11-00   6:00p\n", s.symbol.c_str());
    text += line;
  }
  text += "       " + std::to_string(csv.stocks.size()) + " file(s)      57540 bytes\n";
  return text;
}

std::string earnings_field(int cents) {
  char field[16];
  std::snprintf(field, sizeof field, "%c%d.%02d  ", cents < 0 ? '-' : ' ', std::abs(cents) / 100,
                std::abs(cents) % 100);
  return field;
}

// One block per stock: separator, symbol line, separator, four year lines.
std::string earnings_text(const std::vector<zeb::StockRecord>& records) {
  std::string text;
  for (const zeb::StockRecord& r : records) {
    std::string symbol_line = r.symbol();
    symbol_line.resize(42, ' ');
    symbol_line += r.name();
    text += std::string(61, '-') + "\n" + symbol_line + "\n" + std::string(61, '-') + "\n";
    for (int year = 0; year < 4; ++year) {
      char head[16];
      std::snprintf(head, sizeof head, "12/%02d  ", (97 + year) % 100);
      std::string line = year == 0 ? head : std::string(7, ' ');
      for (int k = 0; k < 4; ++k) line += earnings_field(r.earnings(4 * year + k));
      text += line + "\n";
    }
  }
  return text;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "make_sample: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample ROOT\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  Csv csv;
  if (!read_csv(root / "data" / kCsvName, csv)) return fail("cannot read data/" + std::string(kCsvName));

  zeb::CoreState core;
  core.dos = zeb::DosFileSystem(root);
  core.files[zeb::SystemFile::kStockList] = "\\ZEB2\\STOCKS.LST";
  // Without a start list the defaults hold.
  if (zeb::Status s = zeb::read_start_list(core); !s && !s.is_not_found()) return fail(s.to_string());
  core.run.format = zeb::StockFileFormat::kOwn;
  core.calendar.year = kCurrentYear;
  core.calendar.start_prev = kStartPrev;
  core.calendar.start_cur = kStartCur;
  core.calendar.start_next = kStartNext;
  core.calendar.leap_prev = 0;
  core.calendar.leap_cur = 1;
  core.calendar.leap_next = 0;
  core.calendar.current_day = kCurrentDay;

  std::vector<zeb::StockRecord> records;
  for (const Series& s : csv.stocks) records.push_back(make_record(s, csv));

  std::filesystem::create_directories(core.host_path(zeb::SystemFile::kDataDirectory));
  auto files = zeb::make_installation_stock_files(zeb::KeepReads::kReadEveryTime);
  for (size_t i = 0; i < records.size(); ++i) {
    zeb::Status s = files->save(core, static_cast<int>(i + 1), records[i]);
    if (!s) return fail(s.to_string());
  }
  zeb::Status s = zeb::write_dos_text(core.host_path(zeb::SystemFile::kStockList), stock_list_text(csv));
  if (s) s = zeb::write_dos_text(core.host_path(zeb::SystemFile::kEarnings), earnings_text(records));
  if (!s) return fail(s.to_string());

  // The calendar goes into the parameter file; its other values stay.
  std::string parameters;
  std::filesystem::path parameter_path = core.host_path(zeb::SystemFile::kParameters);
  zeb::CalendarState calendar = core.calendar;
  if (zeb::read_dos_text(parameter_path, parameters)) {
    zeb::apply_parameter_file(parameters, core.calendar, core.params);
  }
  core.calendar = calendar;
  s = zeb::write_dos_text(parameter_path, zeb::format_parameter_file(core.calendar, core.params));
  if (!s) return fail(s.to_string());
  // A stale index average would not be recomputed for the same day.
  std::filesystem::remove(core.dos.host_path("INDEX.DAT"));
  std::printf("make_sample: %zu stocks in %s\n", records.size(), root.string().c_str());
  return 0;
}
