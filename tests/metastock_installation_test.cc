// A real MetaStock data folder read as an installation of format M through
// the stock cache, with the stock list the converter writes from its MASTER:
// every stock's closes and volumes of trading year 2011 against the records
// an independent decoder dumped from the same files (stocks whose data file
// is not in the folder stay empty).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "converter/master_file.h"
#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/market/binary_stock_file.h"
#include "core/market/calendar.h"
#include "core/market/stock_cache.h"
#include "core/market/stock_cache_files.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(ZEB_TEST_DATA) / "metastock";

std::vector<std::vector<std::string>> read_csv(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    std::string cell;
    while (std::getline(s, cell, ',')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

struct Day {
  int32_t cents = 0;
  int64_t volume = 0;  // hundredths until the stock's unit is known
};

// Volumes are whole units when fewer priced days have hundredths than not,
// else they stay in hundredths (a file in hundreds of shares); then limited
// to what a slot holds. Returns how many were limited.
int settle_volumes(std::map<int, Day>& days) {
  int with_hundredths = 0, whole = 0;
  for (const auto& [slot, d] : days) {
    if (d.cents <= 0) continue;
    (d.volume % 100 != 0 ? with_hundredths : whole)++;
  }
  int held = 0;
  for (auto& [slot, d] : days) {
    if (with_hundredths < whole) d.volume /= 100;
    held += d.volume > 21474835;
    d.volume = std::min<int64_t>(d.volume, 21474835);
  }
  return held;
}

TEST(MetaStockInstallationTest, ClosesAndVolumesOf2011MatchTheDump) {
  if (!fs::exists(kFolder / "MASTER")) GTEST_SKIP() << "no MetaStock folder in tests/data";
  const fs::path root = testing::fresh_temp_dir("metastock-installation");
  fs::create_directory_symlink(fs::absolute(kFolder), root / "MS");
  std::string master;
  ASSERT_TRUE(read_file(kFolder / "MASTER", master));
  converter::MasterConversion list = converter::convert_master(master);
  ASSERT_GT(list.records_read, 0);
  ASSERT_TRUE(write_dos_text(root / "MS.LST", list.stock_list));

  CoreState core;
  core.dos = DosFileSystem(root);
  core.files[SystemFile::kStockList] = "\\MS.LST";
  core.files[SystemFile::kDataDirectory] = "\\MS\\";
  core.run.format = StockFileFormat::kM;
  core.calendar.year = 11;
  core.calendar.start_prev = core.calendar.start_cur = core.calendar.start_next = 0;
  core.calendar.current_day = 259;
  set_up_calendar(core.calendar);
  core.startup_finished = true;

  // The dump's rows by file number and slot; a later row of a slot replaces an earlier one.
  std::map<int, std::map<int, Day>> expected;
  for (const auto& row : read_csv(kFolder / "records-2010-12-to-2012-01.csv")) {
    ASSERT_GE(row.size(), 8u);
    BinaryDate date{std::stoi(row[2].substr(2, 2)), std::stoi(row[2].substr(5, 2)),
                    std::stoi(row[2].substr(8, 2))};
    int slot = slot_of_date(core.calendar, date);
    if (slot < 0) continue;
    Day d;
    d.cents = static_cast<int32_t>(std::lround(std::stod(row[6]) * 100));
    d.volume = std::llround(std::stod(row[7]) * 100);
    expected[std::stoi(row[0])][slot] = d;
  }
  ASSERT_FALSE(expected.empty());
  std::map<int, int> held;  // by file number
  for (auto& [file, days] : expected) held[file] = settle_volumes(days);
  ASSERT_GT(held[189], 0);  // BRD: 122509816 shares on 14 February 2011
  core.log.open_in_memory();

  StockCache cache;
  cache.set_files(make_installation_stock_files());
  cache.use_conventional(52, 52);
  ASSERT_TRUE(cache.reload(core, 1));
  cache.mark_list_read();
  ASSERT_EQ(cache.stock_count(), list.records_read);

  std::vector<int> compared;  // files with dumped rows, as met in the walk
  ASSERT_TRUE(for_each_stock(core, cache, 1, cache.stock_count(), [&](int n, const StockRecord& r) {
    int file = r.earnings(0);
    SCOPED_TRACE("stock " + std::to_string(n) + " file " + std::to_string(file));
    static const std::map<int, Day> kNone;
    auto found = expected.find(file);
    const auto& days = found == expected.end() ? kNone : found->second;
    for (int slot = 0; slot < kTradingDays; ++slot) {
      auto it = days.find(slot);
      Day want = it == days.end() ? Day() : it->second;
      if (r.price_cents(slot) != want.cents || r.volume(slot) != want.volume) {
        ADD_FAILURE() << "slot " << slot << ": " << r.price_cents(slot) << "/" << r.volume(slot)
                      << " instead of " << want.cents << "/" << want.volume;
        return false;
      }
    }
    if (!days.empty()) compared.push_back(file);
    return true;
  }));
  // Every dumped file was reached through the stock list.
  std::sort(compared.begin(), compared.end());
  std::vector<int> dumped;
  for (const auto& [file, days] : expected) dumped.push_back(file);
  EXPECT_EQ(compared, dumped);
  // A volume held at the largest is never a silent cap: the log names the
  // stock, once.
  const std::string line = "Volume above 21474835 for stock BRD (\\MS\\F189.DAT) on " +
                           std::to_string(held[189]) + " days: held at 21474835";
  const std::string& log = core.log.memory();
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find("Volume above", log.find(line) + 1), std::string::npos) << log;
  fs::remove_all(root);
}

}  // namespace
}  // namespace zeb
