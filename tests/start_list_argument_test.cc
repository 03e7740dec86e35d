#include "core/files/start_list_argument.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

TEST(StartListArgument, StarRunsWithoutTheUserAndKeepsTheDefaultWhenAlone) {
  struct Case {
    const char* argument;
    const char* start_list;  // after applying over the default
    bool interactive;
  } cases[] = {
      {"\\ZEB2\\DAILY.ZEB", "\\ZEB2\\DAILY.ZEB", true},
      {"*\\ZEB2\\DAILY.ZEB", "\\ZEB2\\DAILY.ZEB", false},
      {"*", "\\ZEB2\\START.ZEB", false},
      {"", "\\ZEB2\\START.ZEB", true},
      // 30 characters are read, the "*" among them.
      {"*123456789012345678901234567890", "12345678901234567890123456789", false},
      {"123456789012345678901234567890XYZ", "123456789012345678901234567890", true},
      // A path in the host's own form is taken whole, however long.
      {"*./installations/second/ZEB2/START.ZEB", "./installations/second/ZEB2/START.ZEB", false},
      {"/srv/zeb/installations/second/ZEB2/START.ZEB", "/srv/zeb/installations/second/ZEB2/START.ZEB", true},
  };
  for (const auto& c : cases) {
    CoreState core;
    core.files[SystemFile::kStartList] = "\\ZEB2\\START.ZEB";
    apply_start_list_argument(core, c.argument);
    EXPECT_EQ(core.files[SystemFile::kStartList], c.start_list) << c.argument;
    EXPECT_EQ(core.run.interactive, c.interactive) << c.argument;
  }
}

}  // namespace
}  // namespace zeb
