#include "core/market/stock_cache_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class InstallationFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void SetUp() override {
    root = testing::fresh_temp_dir("files");
    fs::create_directories(root / "ZEB2" / "DATA");
    core.dos = DosFileSystem(root);
    core.log.open_in_memory();
    core.files[SystemFile::kStockList] = "\\ZEB2\\STOCKS.LST";
    core.calendar.year = 0;
    core.calendar.current_day = 100;
  }
  void list(const std::string& symbols_lines) {
    ASSERT_TRUE(write_dos_text(root / "ZEB2" / "STOCKS.LST", symbols_lines));
  }
  void start(int size = 5) {
    cache.set_files(make_installation_stock_files());
    cache.use_conventional(size, 260);
    cache.current_stock = cache.requested_stock = 1;
    ASSERT_TRUE(cache.reload(core));
    cache.list_read_once = true;
  }

  fs::path root;
  CoreState core;
  StockCache cache;
};

TEST_F(InstallationFilesTest, WrittenRecordsReadBackAfterAReload) {
  list("IBM      DAT      1918  9-11-00\nGE       DAT      1918  9-11-00\n");
  start();
  ASSERT_TRUE(cache.get_stock(core, 2));
  cache.current().set_name("GENERAL ELECTRIC");
  cache.current().set_day(100, 12345, 678);
  cache.current().set_earnings(3, -5);
  ASSERT_TRUE(cache.write_current(core));
  EXPECT_TRUE(fs::exists(root / "ZEB2" / "DATA" / "GE.DAT"));
  StockRecord written = cache.current();

  ASSERT_TRUE(cache.reload(core));
  ASSERT_TRUE(cache.get_stock(core, 2));
  EXPECT_EQ(cache.current(), written);
}

TEST_F(InstallationFilesTest, TheIndexAverageLivesInTheDriveRoot) {
  list("IBM      DAT      1918  9-11-00\n");
  core.files[SystemFile::kDataDirectory] = "\\ELSEWHERE\\";
  start();
  ASSERT_TRUE(cache.get_stock(core, 0));
  cache.current().set_day(3, 10000, 100);
  ASSERT_TRUE(cache.write_current(core));
  EXPECT_TRUE(fs::exists(root / "INDEX.DAT"));
  cache.index_record() = StockRecord();
  ASSERT_TRUE(cache.read_index(core));
  EXPECT_EQ(cache.index_record().price_cents(3), 10000);
}

TEST_F(InstallationFilesTest, SymbolsThatWouldLeaveTheDataDirectoryAreRefused) {
  // A format T stock list names symbols freely.
  core.run.format = StockFileFormat::kT;
  list("SYMBOLS\n..\\X\nIBM\n");
  start();
  ASSERT_TRUE(cache.get_stock(core, 1));
  EXPECT_EQ(cache.current().price_cents(0), 0);
  EXPECT_NE(core.log.memory().find("\nRefused stock symbol ..\\X"), std::string::npos);

  core.run.format = StockFileFormat::kOwn;
  ASSERT_TRUE(cache.get_stock(core, 2));
  cache.current().set_symbol("..\\X");
  EXPECT_FALSE(cache.write_current(core));
  EXPECT_FALSE(fs::exists(root / "ZEB2" / "X.DAT"));
  EXPECT_NE(core.log.memory().find("\nRefused stock symbol ..\\X"), std::string::npos);
}

TEST_F(InstallationFilesTest, AFailedWriteKeepsTheOldFileAndTheRecord) {
  list("IBM      DAT      1918  9-11-00\n");
  start();
  // A directory where the file would go: the replacement cannot be renamed into place.
  fs::create_directories(root / "ZEB2" / "DATA" / "IBM.DAT" / "keep");
  ASSERT_TRUE(cache.get_stock(core, 1));
  cache.current().set_flag('*');
  const Status written = cache.write_current(core);
  EXPECT_FALSE(written);
  EXPECT_NE(written.message().find("IBM.DAT"), std::string::npos) << written.message();
  EXPECT_EQ(cache.current().flag(), '*');
  EXPECT_TRUE(fs::exists(root / "ZEB2" / "DATA" / "IBM.DAT" / "keep"));
}

TEST_F(InstallationFilesTest, MissingBinaryFilesAreLoggedAndLeaveEmptyRecords) {
  core.run.format = StockFileFormat::kP;
  list("IBM      PRO      1918  9-11-00\n");
  start();
  ASSERT_TRUE(cache.get_stock(core, 1));
  EXPECT_EQ(cache.current().symbol_trimmed(), "IBM");
  EXPECT_EQ(cache.current().price_cents(0), 0);
  EXPECT_NE(core.log.memory().find("\nOpen failed for file \\ZEB2\\DATA\\IBM.PRO"), std::string::npos);
}

TEST_F(InstallationFilesTest, MissingStockListFailsTheReload) {
  cache.set_files(make_installation_stock_files());
  cache.use_conventional(5, 260);
  const Status reloaded = cache.reload(core);
  EXPECT_TRUE(reloaded.is_not_found());
  EXPECT_NE(reloaded.message().find("STOCKS.LST"), std::string::npos) << reloaded.message();
}

}  // namespace
}  // namespace zeb
