// The README's MetaStock flow on a fresh copy of the sample: a MetaStock
// folder copied to \METASTK\, its stock list written by the converter to
// the name the sample's METASTK.ZEB gives, the system date of that start
// list moved to the data's last day, and the analyzer's export showing the
// folder's closes; the sample's own start list keeps its date and stocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "tests/support/command.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(ZEB_TEST_DATA) / "metastock";

std::string bin(const std::string& program) {
  return "'" + (fs::path(ZEB_BINARY_DIR) / program).string() + "'";
}

// The MASTER of the folder cut down to the records of the data files the
// repository holds (records are 53 bytes, the first one the count).
std::string master_of_present_files(const std::string& master) {
  std::string out(53, '\0');
  int count = 0;
  for (size_t k = 1; 53 * (k + 1) <= master.size(); ++k) {
    const unsigned char file = static_cast<unsigned char>(master[53 * k]);
    if (!fs::exists(kFolder / ("F" + std::to_string(file) + ".DAT"))) continue;
    out += master.substr(53 * k, 53);
    ++count;
  }
  out[0] = static_cast<char>(count);
  return out;
}

TEST(MetaStockSample, TheReadmeFlowFromAFreshSampleCopy) {
  std::string master;
  if (!read_file(kFolder / "MASTER", master)) GTEST_SKIP() << "no MetaStock folder in tests/data";
  testing::ScratchDir scratch("metastock-sample");
  const fs::path root = scratch.path() / "root";
  fs::copy(fs::path(ZEB_SOURCE_DIR) / "sample", root, fs::copy_options::recursive);
  ASSERT_EQ(testing::command_status(bin("tools/make_sample") + " '" + root.string() + "' >/dev/null"), 0);
  ASSERT_TRUE(fs::exists(root / "ZEB2" / "METASTK.ZEB"));
  std::string sample_parameters;
  ASSERT_TRUE(read_file(root / "ZEB2" / "PARMS.ZEB", sample_parameters));

  // The folder, where METASTK.ZEB looks for it.
  const fs::path folder = root / "METASTK";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(kFolder))
    if (entry.path().extension() == ".DAT") fs::copy_file(entry.path(), folder / entry.path().filename());
  ASSERT_TRUE(write_file_atomic(folder / "MASTER", master_of_present_files(master)));

  const std::string quiet = " </dev/null >'" + (scratch.path() / "out").string() + "' 2>&1";
  ASSERT_EQ(testing::command_status("cd '" + root.string() + "' && " + bin("converter/converter") +
                                    " METASTK/MASTER ZEB2/METASTK.LST" + quiet),
            0);
  const std::string moved =
      testing::command_output("TERM=dumb " + bin("updater/updater") + " --root '" + root.string() +
                              "' --set-date 2011-12-30 '\\ZEB2\\METASTK.ZEB' 2>&1");
  EXPECT_EQ(moved.rfind("System date = 12/30/2011", 0), 0u) << moved;

  // AKM (Aspire Mining) closed at 0.37 on 30 December 2011.
  const std::string csv =
      testing::command_output(bin("analyzer/analyzer") + " --root '" + root.string() +
                              "' --export 1 --stock AKM '\\ZEB2\\METASTK.ZEB' 2>/dev/null");
  std::stringstream in(csv);
  std::string line, last_day;
  while (std::getline(in, line))
    if (line.find(",12/30/11,") != std::string::npos) last_day = line;
  EXPECT_NE(last_day.find(",12/30/11,0.37,"), std::string::npos) << csv.substr(0, 400);

  // The sample's own installation is where it was.
  std::string parameters;
  ASSERT_TRUE(read_file(root / "ZEB2" / "PARMS.ZEB", parameters));
  EXPECT_EQ(parameters, sample_parameters);
  EXPECT_NE(testing::command_output(bin("tools/dump_record") + " --root '" + root.string() + "' IBM")
                .find("180 09/11/00 "),
            std::string::npos);
}

}  // namespace
}  // namespace zeb
