// "cmake --install BUILD --prefix DIR": the tree it makes holds the programs,
// the manual pages and a sample installation that the installed programs
// run on as they stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "core/base/atomic_file.h"

#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

TEST(InstallTree, HoldsProgramsPagesAndARunnableSample) {
  testing::ScratchDir scratch("install-tree");
  const fs::path prefix = scratch.path() / "usr";
  ASSERT_EQ(testing::command_status(std::string("'") + ZEB_CMAKE_COMMAND + "' --install '" + ZEB_BINARY_DIR +
                                    "' --prefix '" + prefix.string() + "' >/dev/null"),
            0);

  for (const char* program : {"analyzer", "updater", "converter", "dump_record"}) {
    const fs::path p = prefix / "bin" / program;
    ASSERT_TRUE(fs::exists(p)) << p;
    EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_exec, fs::perms::none) << p;
  }
  for (const char* page :
       {"man1/analyzer.1", "man1/updater.1", "man1/converter.1", "man1/dump_record.1", "man5/zeb2.5"})
    EXPECT_TRUE(fs::exists(prefix / "share/man" / page)) << page;
  EXPECT_TRUE(fs::exists(prefix / "share/doc/zeb2/own-stock-file.md"));

  // Every link of the installed README and pages leads to a page installed
  // beside them.
  const fs::path docs = prefix / "share/doc/zeb2";
  ASSERT_TRUE(fs::exists(docs / "README.md"));
  for (const auto& entry : fs::directory_iterator(docs)) {
    std::string text;
    ASSERT_TRUE(read_file(entry.path(), text)) << entry.path();
    static const std::regex link(R"(\]\(([^)#:]+\.md)(#[^)]*)?\))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(fs::exists(docs / (*it)[1].str())) << entry.path().filename() << " links to " << (*it)[1];
    }
  }
  std::string readme;
  ASSERT_TRUE(read_file(docs / "README.md", readme));
  EXPECT_NE(readme.find("([export.md](export.md))"), std::string::npos);

  // The sample with its generated files: help files, stock list, stock
  // files, earnings file; the help source stays out.
  const fs::path sample = prefix / "share/zeb2/sample";
  for (const char* file : {"ZEB2/START.ZEB", "ZEB2/PARMS.ZEB", "ZEB2/TABLE.ZEB", "ZEB2/C01.ZEB",
                           "ZEB2/ZEBHELP.MSG", "ZEB2/ZEBHELP.NDX", "ZEB2/STOCKS.LST", "ZEB2/EPS.ZEB",
                           "ZEB2/DATA/IBM.DAT", "ZEB2/ASP/DJNR2.ASP", "PCPLUS/PCPLUS.LOG"})
    EXPECT_TRUE(fs::exists(sample / file)) << file;
  EXPECT_FALSE(fs::exists(sample / "help.txt"));

  // The installed updater runs the daily update on a copy of the installed
  // sample, and the installed dump_record shows the new day.
  const fs::path root = scratch.path() / "root";
  fs::copy(sample, root, fs::copy_options::recursive);
  const std::string bin = (prefix / "bin").string();
  EXPECT_EQ(testing::command_status("TERM=dumb '" + bin + "/updater' --root '" + root.string() +
                                    "' '*\\ZEB2\\START.ZEB' </dev/null >/dev/null 2>&1"),
            0);
  const std::string ibm =
      testing::command_output("'" + bin + "/dump_record' --root '" + root.string() + "' IBM");
  EXPECT_NE(ibm.find("09/12/00 124.38"), std::string::npos);

  if (testing::command_status("command -v man >/dev/null 2>&1") == 0) {
    EXPECT_EQ(testing::command_output("man -M '" + (prefix / "share/man").string() + "' -w 5 zeb2"),
              (prefix / "share/man/man5/zeb2.5").string() + "\n");
  }
}

}  // namespace
}  // namespace zeb
