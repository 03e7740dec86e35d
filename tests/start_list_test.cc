/*
 * Checks how the text of a start list turns into file paths and run settings. Most tests go
 * through apply, which lays a text over default-built tables, so an ignored line shows up as an
 * unchanged default. Lines take effect in order, and some results depend on what earlier lines
 * set. The cache size is rounded as its line is read and limited in a separate step once the whole
 * text is in. The last test reads a list from disk through the DOS file system.
 */
#include "core/files/start_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

struct Applied {
  SystemFileTable files;
  RunSettings run;
};

Applied apply(std::string_view text) {
  Applied a;
  apply_start_list(text, a.files, a.run);
  return a;
}

// A path ends at the first blank, so one that starts with a blank is empty, and an empty path is
// still stored in its entry.
TEST(StartListTest, PathKeysSetTheirEntries) {
  struct Case {
    const char* text;
    SystemFile entry;
    const char* expected;
  } cases[] = {
      {"#01=\\ZEB2\\STOCKS.LST\n", SystemFile::kStockList, "\\ZEB2\\STOCKS.LST"},
      {"#02=D:\\DATA\\\n", SystemFile::kDataDirectory, "D:\\DATA\\"},
      {"#03=P.ZEB\n", SystemFile::kParameters, "P.ZEB"},
      {"#04=T.ZEB\n", SystemFile::kTables, "T.ZEB"},
      {"#05=L.ZEB\n", SystemFile::kLog, "L.ZEB"},
      {"#06=E.ZEB\n", SystemFile::kEarnings, "E.ZEB"},
      {"#07=\\N\\\n", SystemFile::kNotesDirectory, "\\N\\"},
      {"#08=H.MSG\n", SystemFile::kHelpMessages, "H.MSG"},
      {"#09=H.NDX\n", SystemFile::kHelpIndex, "H.NDX"},
      {"#11=A.ZEB\n", SystemFile::kColoursOther, "A.ZEB"},
      {"#12=B.ZEB\n", SystemFile::kColoursEgaVga, "B.ZEB"},
      {"#13=C.ZEB\n", SystemFile::kColoursPalette, "C.ZEB"},
      {"#14=CAP.LOG\n", SystemFile::kCaptureLog, "CAP.LOG"},
      {"#15=1.ASP\n", SystemFile::kScriptInput1, "1.ASP"},
      {"#16=2.ASP\n", SystemFile::kScriptInput2, "2.ASP"},
      {"#17=3.ASP\n", SystemFile::kScriptInput3, "3.ASP"},
      {"#18=O.ASP\n", SystemFile::kScriptOutput, "O.ASP"},
      // A path followed by words keeps the path alone.
      {"#05=\\ZEB2\\RUN.LOG  the log of the run\n", SystemFile::kLog, "\\ZEB2\\RUN.LOG"},
      // 31 or more characters keep the first 30.
      {"#01=\\A234567890123456789012345678901234\n", SystemFile::kStockList,
       "\\A2345678901234567890123456789"},
      {"#05=\n", SystemFile::kLog, ""},
      {"#05= \\LATE.LOG\n", SystemFile::kLog, ""},
      // Later lines override earlier ones.
      {"#03=FIRST\n#03=SECOND\n", SystemFile::kParameters, "SECOND"},
      // The last line without a line end is not read.
      {"#03=FIRST\n#03=SECOND", SystemFile::kParameters, "FIRST"},
      // Not start-list lines: one digit, no "=" in column 3, key 10 and 19.
      {"#3=X\n", SystemFile::kParameters, "\\ZEB2\\PARMS.ZEB"},
      {"#03 X\n", SystemFile::kParameters, "\\ZEB2\\PARMS.ZEB"},
      {" #03=X\n", SystemFile::kParameters, "\\ZEB2\\PARMS.ZEB"},
      {"#10=X\n#19=X\n", SystemFile::kStartList, "\\ZEB2\\START.ZEB"},
  };
  for (const Case& c : cases) {
    Applied a = apply(c.text);
    EXPECT_EQ(a.files[c.entry], c.expected) << c.text;
    EXPECT_LE(a.files[c.entry].size(), size_t(kPathFieldLength));
  }
}

// Numbers are brought into range, not rejected: 250 tables become 100 and 5 become 10. A one-digit
// "#27" value is worked out with the blank behind it, which counts as 32 - 48 = -16. So "#27=5"
// gives 50 - 16 = 34, held at 28, and "#27=1" gives 10 - 16 = -6, raised to 10.
TEST(StartListTest, SettingKeysAndTheirClamping) {
  // Each case applies its text, then checks one setting.
  struct Case {
    // The cache line also sets the stocks per page, at most 260, until a later "#31" line replaces
    // it: 520 gives 260, and then "#31=12" gives 12. The display type depends on order too, since
    // "#22=V" after "#22=E" and "#23=0" puts 10 in place of 6.
    const char* text;
    // A pointer to member lets one table check different settings; the loop below applies it to
    // the result with .* for each case.
    int RunSettings::*field;
    int expected;
  } cases[] = {
      {"#21=7\n", &RunSettings::printer_port, 1},
      {"#21=1\n", &RunSettings::printer_port, 0},
      {"#22=v\n", &RunSettings::display_type, 10},
      {"#22=E\n", &RunSettings::display_type, 8},
      {"#22=c\n", &RunSettings::display_type, 1},
      {"#22=H\n", &RunSettings::display_type, 11},
      {"#22=X\n", &RunSettings::display_type, 9},
      {"#22=V\n#23=2\n", &RunSettings::display_type, 9},
      {"#22=E\n#23=0\n", &RunSettings::display_type, 6},
      {"#22=E\n#23=0\n#22=V\n", &RunSettings::display_type, 10},
      {"#22=H\n#23=0\n", &RunSettings::display_type, 11},
      {"#24=100\n", &RunSettings::cache_size, 65},
      {"#24=9\n", &RunSettings::cache_size, 5},
      {"#24=13\n", &RunSettings::cache_size, 13},
      {"#24=51\n", &RunSettings::cache_size, 26},
      {"#24=52\n", &RunSettings::cache_size, 52},
      {"#24=259\n", &RunSettings::cache_size, 130},
      {"#24=999\n", &RunSettings::cache_size, 520},
      {"#24=2000\n", &RunSettings::cache_size, 1040},
      {"#24=1040\n", &RunSettings::cache_size, 1040},
      {"#24=1039\n", &RunSettings::cache_size, 520},
      {"#24=520 9\n", &RunSettings::cache_size, 520},  // a blank ends the digits
      {"#24=1 4\n", &RunSettings::cache_size, 5},
      {"#24=1040\n", &RunSettings::stocks_per_page, 260},
      {"#24=130\n", &RunSettings::stocks_per_page, 130},
      {"#24=520\n", &RunSettings::stocks_per_page, 260},
      {"#24=520\n#31=12\n", &RunSettings::stocks_per_page, 12},
      {"#26=5\n", &RunSettings::max_tables, 10},
      {"#26=250\n", &RunSettings::max_tables, 100},
      {"#26=42\n", &RunSettings::max_tables, 42},
      {"#27=35\n", &RunSettings::max_columns, 28},
      {"#27=5\n", &RunSettings::max_columns, 28},  // "5" and a blank: 5 * 10 - 16
      {"#27=1\n", &RunSettings::max_columns, 10},  // 1 * 10 - 16
      {"#27=15\n", &RunSettings::max_columns, 15},
      {"#28=0\n", &RunSettings::index_stock_count, 0},
      {"#28=30\n", &RunSettings::index_stock_count, 30},
      {"#29=999\n", &RunSettings::scan_stock_count, 999},
      {"#29=zzz\n", &RunSettings::scan_stock_count, 999},  // non-digits stay in range
      {"#28=-5\n", &RunSettings::index_stock_count, 0},
      {"#31=300\n", &RunSettings::stocks_per_page, 260},
      {"#31=7\n", &RunSettings::stocks_per_page, 7},
      {"#31=!\n", &RunSettings::stocks_per_page, 0},
      {"#32=5\n#99=1\n#00=X\n", &RunSettings::max_tables, 60},
  };
  for (const Case& c : cases) {
    Applied a = apply(c.text);
    EXPECT_EQ(a.run.*c.field, c.expected) << c.text;
  }
}

TEST(StartListTest, FlagsFormatAndSymbolCapacity) {
  // A letter that is not known keeps the format set before, so Q leaves M in place, while r goes
  // back to the own format.
  EXPECT_EQ(apply("#20=p\n").run.format, StockFileFormat::kP);
  EXPECT_EQ(apply("#20=T\n").run.format, StockFileFormat::kT);
  EXPECT_EQ(apply("#20=M\n#20=Q\n").run.format, StockFileFormat::kM);
  EXPECT_EQ(apply("#20=M\n#20=r\n").run.format, StockFileFormat::kOwn);
  EXPECT_TRUE(apply("#23=6\n").run.palette_programming);
  EXPECT_FALSE(apply("#23=6\n").run.monochrome);
  EXPECT_TRUE(apply("#23=2\n").run.monochrome);
  EXPECT_TRUE(apply("#25=y\n").run.expanded_memory);
  EXPECT_FALSE(apply("#25=N\n").run.expanded_memory);
  EXPECT_TRUE(apply("#30=Y\n").run.date_screen_at_start);
  // With format M at the time of the cache line, a smaller cache also limits the symbol table.
  EXPECT_EQ(apply("#20=M\n#24=52\n").run.symbol_capacity, 52);
  // The cache line looks at the format when it is read, so a later "#20=M" comes too late and the
  // capacity stays at 260.
  EXPECT_EQ(apply("#24=52\n#20=M\n").run.symbol_capacity, 260);
}

TEST(StartListTest, CacheLimitsAfterReading) {
  struct Case {
    const char* text;
    int cache;
    int capacity;
  } cases[] = {
      {"#24=2000\n", 65, 260},  // 1040, then at most 65
      {"#24=2000\n#25=Y\n", 1040, 1040}, {"#24=9\n", 5, 260},
      {"#24=520\n#25=Y\n", 520, 520},    {"#24=130\n#25=Y\n", 130, 260},
  };
  for (const Case& c : cases) {
    Applied a = apply(c.text);
    // The limit has to wait for the whole text, because "#25=Y" may follow the cache line. Without
    // expanded memory the 1040 from the text drops to 65. With it the size stays, and the capacity
    // grows to match a cache above 260: 520 gives 520, but 130 leaves 260.
    limit_cache_size(a.run);
    EXPECT_EQ(a.run.cache_size, c.cache) << c.text;
    EXPECT_EQ(a.run.symbol_capacity, c.capacity) << c.text;
  }
}

TEST(StartListTest, RoundsCacheSizesDown) {
  // The sizes form a fixed ladder, and a request takes the highest step it reaches: 64 misses 65
  // and gives 52. Requests below 13, negative ones too, give the lowest step, 5, and large ones
  // stop at 1040.
  const std::pair<int, int> cases[] = {{-7, 5},  {12, 5},   {13, 13},   {25, 13},    {64, 52},
                                       {65, 65}, {129, 65}, {519, 260}, {1039, 520}, {5000, 1040}};
  for (auto [requested, size] : cases) EXPECT_EQ(round_cache_size(requested), size) << requested;
}

TEST(StartListTest, ReadsTheFileNamedByItsEntryOrFailsWithoutChange) {
  namespace fs = std::filesystem;
  fs::path root = testing::fresh_temp_dir("startlist");
  fs::create_directories(root / "zeb2");
  // The file is in lower case while the default entry is "\ZEB2\START.ZEB", so the lookup must
  // ignore case. The plain first line must be skipped.
  ASSERT_TRUE(write_file_atomic(root / "zeb2" / "start.zeb", "comment\r\n#26=20\r\n"));
  CoreState state;
  state.dos = DosFileSystem(root);
  ASSERT_TRUE(read_start_list(state));
  EXPECT_EQ(state.run.max_tables, 20);

  CoreState missing;
  missing.dos = DosFileSystem(root);
  missing.files[SystemFile::kStartList] = "\\ZEB2\\NONE.ZEB";
  // A missing list must leave the settings alone, hence the default of 60 tables, and the message
  // must name the file.
  const Status read = read_start_list(missing);
  EXPECT_TRUE(read.is_not_found());
  EXPECT_NE(read.message().find("NONE.ZEB"), std::string::npos) << read.message();
  EXPECT_EQ(missing.run.max_tables, 60);
  fs::remove_all(root);
}

}  // namespace
}  // namespace zeb
