// Real MetaStock data: the converter's stock list of a 215-security folder,
// and its data files decoded into trading year 2011 against an independent
// dump of their records.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "converter/cli.h"
#include "converter/master_file.h"
#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/market/binary_stock_file.h"
#include "core/market/stock_list.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

// Tests the path from MASTER to a decoded stock record. The converter turns MASTER into a stock
// list, whose entries supply the symbol, file number and field count that the decoder needs for
// each data file. The expected closes and volumes are worked out here from a CSV dump with plain
// date arithmetic, so a mistake in the calendar or decoder is not copied into them. The tests
// share only the read-only folder, whose path ends in a slash because file names are appended
// directly.
const std::string kDir = std::string(ZEB_TEST_DATA) + "/metastock/";

// A failed read marks the test failed but does not stop it, since gtest's ASSERT macros cannot be
// used in a function that returns a value.
std::string bytes_of(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(read_file(kDir + name, bytes)) << name;
  return bytes;
}

struct DumpRecord {
  int file_number;
  std::chrono::sys_days date;
  double close, volume;
};

// Skips the heading, then takes cell 0 as the file number, cell 2 as a yyyy-mm-dd date, cell 6 as
// the close and cell 7 as the volume.
std::vector<DumpRecord> dump() {
  std::ifstream in(kDir + "records-2010-12-to-2012-01.csv");
  std::string line;
  std::getline(in, line);
  std::vector<DumpRecord> out;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string part; std::getline(ss, part, ',');) f.push_back(part);
    // Guards f[7] below; a row whose eighth cell is empty also splits into seven cells and is
    // skipped.
    if (f.size() < 8) continue;
    using namespace std::chrono;
    const int y = std::stoi(f[2].substr(0, 4));
    const unsigned m = static_cast<unsigned>(std::stoi(f[2].substr(5, 2)));
    const unsigned d = static_cast<unsigned>(std::stoi(f[2].substr(8, 2)));
    out.push_back({std::stoi(f[0]), sys_days(year(y) / month(m) / day(d)), std::stod(f[6]), std::stod(f[7])});
  }
  return out;
}

std::vector<StockListEntry> converted_list() {
  const converter::MasterConversion c = converter::convert_master(bytes_of("MASTER"));
  EXPECT_TRUE(c.header_complete);
  // As the stock cache reads it: the file in DOS text mode.
  return parse_stock_list(dos_text_from_bytes(dos_bytes_from_text(c.stock_list)), StockFileFormat::kM);
}

TEST(MetaStockDataTest, MasterConvertsIntoTheStockListOfEverySecurity) {
  const std::vector<StockListEntry> list = converted_list();
  ASSERT_EQ(list.size(), 215u);
  EXPECT_EQ(list[0], (StockListEntry{"DDD    ", "3D Resources Ltd", 128, 7}));
  EXPECT_EQ(list[2], (StockListEntry{"ARH    ", "A'asian Resource", 15, 7}));
  std::map<int, std::string> by_file;
  for (const StockListEntry& e : list) {
    EXPECT_EQ(e.field_count, 7) << e.symbol;
    // emplace refuses a key already present, so a repeated file number fails here; the decoding
    // test looks entries up by that number.
    EXPECT_TRUE(by_file.emplace(e.file_number, e.symbol).second) << "file " << e.file_number << " twice";
  }
  EXPECT_EQ(by_file[12], "AKM    ");
  EXPECT_EQ(by_file[189], "BRD    ");
}

TEST(MetaStockDataTest, ConverterWritesTheStockListFile) {
  const std::filesystem::path dir = testing::fresh_temp_dir("metastock-data");
  const std::filesystem::path out = dir / "BASENAME";
  std::ostringstream messages, errors;
  ASSERT_EQ(converter::run_converter({kDir + "MASTER", out.string()}, messages, errors), converter::kExitOk);
  std::string bytes;
  ASSERT_TRUE(read_file(out, bytes));
  std::filesystem::remove_all(dir);
  size_t lines = 0;
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 215u);
  EXPECT_EQ(bytes.substr(0, 39), "3D Resources Ltd DDD            7 128\r\n");
  EXPECT_EQ(parse_stock_list(dos_text_from_bytes(bytes), StockFileFormat::kM).size(), 215u);
}

TEST(MetaStockDataTest, DataFilesFillTradingYear2011) {
  CalendarState cal;
  cal.year = 11;
  cal.start_prev = cal.start_cur = cal.start_next = 0;
  cal.current_day = 259;
  set_up_calendar(cal);
  ASSERT_EQ(cal.start_cur, 3);  // Monday 3 January 2011 is trading day 0

  std::map<int, StockListEntry> entries;
  for (const StockListEntry& e : converted_list()) entries[e.file_number] = e;
  const std::vector<DumpRecord> records = dump();
  using namespace std::chrono;
  const sys_days day0 = sys_days(year(2011) / January / 3);

  for (int file : {12, 53, 114, 189, 195}) {
    // The expected slots, straight from the dump: a weekday's slot counts
    // its weekdays from day 0, later records replacing earlier ones.
    std::array<int64_t, kTradingDays> close{}, volume{};
    for (const DumpRecord& r : records) {
      if (r.file_number != file) continue;
      const long offset = (r.date - day0).count();
      // Rows before day 0 must go before the division, which truncates toward zero: offset -1
      // would give slot -1.
      if (offset < 0) continue;
      // 10 February is offset 38, so 5 full weeks give 25 and the remainder 3 makes slot 28. This
      // needs weekday rows: a Saturday, offset 5, would share slot 5 with the next Monday.
      const long slot = offset / 7 * 5 + offset % 7;
      if (slot >= kTradingDays) continue;
      // Rounding matters because 0.29 * 100 is just under 29 in a double and a bare cast would
      // give 28. The cap is 32767.99 in cents.
      close[slot] = static_cast<int64_t>(std::min(std::round(r.close * 100), 3276799.0));
      volume[slot] = static_cast<int64_t>(std::round(r.volume * 100));
    }
    // These counts choose the file's unit. A dumped 1234.56 is held as 123456 and counts as a
    // fraction; if such priced days are fewer than the whole ones, 1234 is expected, otherwise,
    // ties included, 123456.
    int fractions = 0, whole = 0;
    for (int s = 0; s < kTradingDays; ++s)
      if (close[s] > 0) (volume[s] % 100 ? fractions : whole)++;

    StockRecord record;
    const StockListEntry& e = entries.at(file);
    const std::string name = binary_stock_file_name("", StockFileFormat::kM, e.symbol, e.file_number);
    // Starts at a value the count of limited days can never equal, so the last check fails unless
    // the decoder sets it.
    int held = -1;
    ASSERT_TRUE(
        decode_binary_stock_file(bytes_of(name), StockFileFormat::kM, e.field_count, cal, record, &held))
        << name;
    int filled = 0, beyond = 0;
    for (int s = 0; s < kTradingDays; ++s) {
      const int64_t unit = fractions < whole ? volume[s] / 100 : volume[s];
      // Every volume a slot holds (BRD's 13613699 of 10 February 2011), the
      // larger ones (BRD's 122509816 of 14 February) at the largest.
      const int64_t v = std::min<int64_t>(unit, 21474835);
      // Counted from the unlimited value, as v no longer shows which days were cut.
      beyond += unit > 21474835;
      ASSERT_EQ(record.price_cents(s), close[s]) << name << " slot " << s;
      ASSERT_EQ(record.volume(s), v) << name << " slot " << s;
      filled += close[s] > 0;
    }
    // Without this, an empty record would match an empty set of expected slots and pass.
    EXPECT_GT(filled, 0) << name;
    EXPECT_EQ(held, beyond) << name;
  }
}

}  // namespace
}  // namespace zeb
