// The README and the format pages count trading days as the screens, the
// log and the export show them (11 September 2000, the sample's current
// day, is day 181, "LAST UPDATE : 09/11 = DAY 181"), and say in one place
// that the parameter file stores the day less one.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> documents() {
  std::vector<fs::path> files = {fs::path(ZEB_SOURCE_DIR) / "README.md"};
  for (const auto& entry : fs::directory_iterator(fs::path(ZEB_SOURCE_DIR) / "doc"))
    if (entry.path().extension() == ".md") files.push_back(entry.path());
  return files;
}

TEST(DocsDayCount, TheSamplesDayIsCountedAsTheScreensShowIt) {
  // Three-digit day numbers: the sample's current day, not "day 1" of a year.
  const std::regex day(R"(day\s+(\d{3}))", std::regex::icase);
  int mentions = 0;
  int less_one = 0;
  for (const fs::path& file : documents()) {
    std::string text;
    ASSERT_TRUE(read_file(file, text)) << file;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), day); it != std::sregex_iterator(); ++it) {
      const size_t at = static_cast<size_t>(it->position());
      const std::string around = text.substr(at >= 80 ? at - 80 : 0, 200);
      if (around.find("11 September") == std::string::npos && around.find("09/11") == std::string::npos)
        continue;
      // A stored value beside it says so ("stored as 180").
      if (text.substr(at >= 10 ? at - 10 : 0, 10).find("stored") != std::string::npos) continue;
      ++mentions;
      EXPECT_EQ((*it)[1].str(), "181") << file.filename() << ": ..." << around << "...";
    }
    for (size_t at = text.find("less one"); at != std::string::npos; at = text.find("less one", at + 1))
      ++less_one;
  }
  EXPECT_GT(mentions, 0);
  EXPECT_EQ(less_one, 1);
}

}  // namespace
}  // namespace zeb
