// Random keys on the analyzer's screens: a copy of the sample installation
// started as a real run on the memory backend, then the main screen driven
// by bounded random key sequences (with the option list, the table display,
// the function editor, MODIFY SYMBOL, the graph display and the system date
// screen they reach), then the shutdown saving everything. Afterwards the
// installation starts again, and every stock file and the table file read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "analyzer/engine/table_file.h"
#include "analyzer/screen_runs.h"
#include "analyzer/screens/main_screen.h"
#include "analyzer/session.h"
#include "analyzer/shutdown.h"
#include "analyzer/startup.h"
#include "analyzer/startup_steps.h"
#include "core/market/own_stock_file.h"
#include "core/screens/save_dialog.h"
#include "core/screens/text_frame_screen.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_terminal.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;
using namespace ui;

constexpr int kKeys[] = {kKeyEnter, kKeyEnter, kKeyEnter, kKeyTab,       kKeyShiftTab, kKeyUp,
                         kKeyDown,  kKeyDown,  kKeyLeft,  kKeyRight,     kKeyPgUp,     kKeyPgDn,
                         kKeyHome,  kKeyEnd,   '+',       '-',           kKeyF1,       kKeyF2,
                         kKeyF4,    kKeyF5,    kKeySpace, kKeyBackspace, kKeyDelete,   'Y',
                         'n',       '7',       '.',       '*',           '~'};

// Runs start-up and returns whether it succeeded.
bool start(Kit& kit, Session& s, const fs::path& root) {
  s.core.dos = DosFileSystem::from_option(root.string());
  TextFrameScreen screen(kit, s);
  run_startup(s, screen, analyzer_startup_hooks(&kit));
  return s.startup_status == 0;
}

int used_keys = 0;

void drive(const fs::path& root, unsigned seed, int keys) {
  auto backend = std::make_unique<MemoryBackend>();
  MemoryBackend* mem = backend.get();
  Kit kit(std::move(backend));
  Session s;
  ASSERT_TRUE(start(kit, s, root)) << seed;
  std::mt19937 random(seed);
  for (int i = 0; i < keys; ++i) {
    // Esc and the right button end the main screen: seldom, so that the
    // keys reach further.
    if (random() % 60 == 0) {
      mem->push_key(kKeyEsc);
    } else if (random() % 60 == 0) {
      mem->push_mouse(random() % 2 ? EventKind::kMouseLeft : EventKind::kMouseRight,
                      static_cast<int>(random() % 25), static_cast<int>(random() % 80));
    } else {
      mem->push_key(kKeys[random() % std::size(kKeys)]);
    }
  }
  run_main_screen(kit, s);
  used_keys += keys - static_cast<int>(mem->script_left());
  TextFrameScreen screen(kit, s);
  run_shutdown(
      s, screen, [](std::string_view) { return SaveAnswer::kSave; }, analyzer_shutdown_hooks());
}

void expect_installation_readable(const fs::path& root) {
  Kit kit(std::make_unique<MemoryBackend>());
  Session s;
  ASSERT_TRUE(start(kit, s, root));
  AnalysisTables tables(s.core.run.max_tables, s.core.run.max_columns);
  EXPECT_TRUE(read_table_file(root / "ZEB2" / "TABLE.ZEB", tables));
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(root / "ZEB2" / "DATA")) {
    if (e.path().extension() != ".DAT") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    StockRecord r;
    int counter = 0;
    EXPECT_TRUE(read_own_stock_file(text.str(), s.core.calendar, r, counter)) << e.path();
    ++files;
  }
  EXPECT_GE(files, 30);
}

TEST(AnalyzerRandomKeys, ScreensSurviveAnyKeysAndLeaveTheFilesReadable) {
  testing::ScratchDir dir("zeb_random_keys");
  const fs::path root = dir.path() / "inst";
  fs::copy(fs::path(ZEB_SOURCE_DIR) / "sample", root, fs::copy_options::recursive);
  const std::string tools = std::string(ZEB_BINARY_DIR) + "/tools/";
  ASSERT_EQ(testing::run_command(testing::quoted(tools + "make_help") + " " +
                                 testing::quoted((root / "help.txt").string()) + " " +
                                 testing::quoted((root / "ZEB2").string()) + " >/dev/null"),
            0);
  ASSERT_EQ(testing::run_command(testing::quoted(tools + "make_sample") + " " +
                                 testing::quoted(root.string()) + " >/dev/null"),
            0);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    drive(root, seed, 500);
    if (::testing::Test::HasFatalFailure()) return;
    expect_installation_readable(root);
  }
  // The sequences ran far into the screens, not just into the first Esc.
  EXPECT_GT(used_keys, 40 * 100);
}

}  // namespace
}  // namespace zeb
