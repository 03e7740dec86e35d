// The manual pages in man/: each formats without a warning from man, and
// each names every option its program's --help lists, so a new option
// cannot be left out of its page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/command.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

bool have_man() { return testing::command_status("command -v man >/dev/null 2>&1") == 0; }

std::set<std::string> long_options(const std::string& text) {
  std::set<std::string> out;
  static const std::regex option("--[a-z][a-z-]*[a-z]");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

struct Page {
  const char* file;
  const char* program;  // its --help lists the options; none for section 5
};
const Page kPages[] = {
    {"analyzer.1", "analyzer/analyzer"},
    {"updater.1", "updater/updater"},
    {"converter.1", "converter/converter"},
    {"dump_record.1", "tools/dump_record"},
    {"zeb2.5", nullptr},
};

TEST(ManPages, FormatWithoutWarnings) {
  if (!have_man()) GTEST_SKIP() << "man is not installed";
  for (const Page& page : kPages) {
    const fs::path path = fs::path(ZEB_SOURCE_DIR) / "man" / page.file;
    ASSERT_TRUE(fs::exists(path)) << path;
    const std::string quoted = "'" + path.string() + "'";
    const std::string out =
        testing::command_output("MANWIDTH=80 man --warnings -E UTF-8 -l " + quoted + " 2>&1 >/dev/null");
    EXPECT_EQ(out, "") << page.file;
    const std::string text =
        testing::command_output("MANWIDTH=80 man -E UTF-8 -l " + quoted + " 2>/dev/null");
    EXPECT_NE(text.find("NAME"), std::string::npos) << page.file;
  }
}

TEST(ManPages, NameEveryOptionOfTheirProgram) {
  for (const Page& page : kPages) {
    if (!page.program) continue;
    const fs::path program = fs::path(ZEB_BINARY_DIR) / page.program;
    const std::set<std::string> options =
        long_options(testing::command_output("'" + program.string() + "' --help"));
    ASSERT_TRUE(options.count("--help")) << page.program;
    std::string source;
    ASSERT_TRUE(read_file(fs::path(ZEB_SOURCE_DIR) / "man" / page.file, source));
    // Roff writes a hyphen that must stay one as "\-".
    source = std::regex_replace(source, std::regex(R"(\\-)"), "-");
    for (const std::string& option : options)
      EXPECT_NE(source.find(option), std::string::npos) << page.file << " lacks " << option;
  }
}

}  // namespace
}  // namespace zeb
