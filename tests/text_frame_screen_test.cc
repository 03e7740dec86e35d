// The start-up window on the in-memory screen: where its texts land and in
// which attribute, in colour and in monochrome.
#include "core/screens/text_frame_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "analyzer/startup.h"
#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Keeps the screen as it is at every pause (the failure message shows then).
class SnapshotScreen : public TextFrameScreen {
 public:
  SnapshotScreen(ui::Kit& kit, Session& session) : TextFrameScreen(kit, session), kit_(kit) {}
  void pause(int ms) override {
    shots.push_back(kit_.screen());
    TextFrameScreen::pause(ms);
  }
  std::vector<ui::CellGrid> shots;

 private:
  ui::Kit& kit_;
};

TEST(TextFrameScreenTest, FailureTextsInTheStartUpWindow) {
  struct Case {
    const char* start_list;
    uint8_t title_attribute;
  } cases[] = {{"#22=V\r\n", 15}, {"#22=V\r\n#23=2\r\n", 7}};
  for (const Case& c : cases) {
    const fs::path root = testing::fresh_temp_dir("frame");
    fs::create_directories(root / "ZEB2" / "DATA");
    ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "START.ZEB", c.start_list));
    ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "PARMS.ZEB", "x|'&$  \r\ny    ! \r\n"));
    ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "C01.ZEB", ""));
    ASSERT_TRUE(write_file_atomic(root / "ZEB2" / "C02.ZEB", ""));
    auto session = std::make_unique<Session>();
    session->core.dos = DosFileSystem(root);
    ui::Kit kit(std::make_unique<ui::MemoryBackend>());
    SnapshotScreen screen(kit, *session);
    // The table file fails: by then the attributes are set.
    StartupHooks hooks;
    hooks.read_tables = [](Session& s) { return StartupFailure::open(s.core, SystemFile::kTables); };
    run_startup(*session, screen, hooks);
    ASSERT_EQ(screen.shots.size(), 1u) << c.start_list;
    const ui::CellGrid& shot = screen.shots[0];
    EXPECT_NE(shot.row_text(10).find("  INITIALIZATION IN PROGRESS  "), std::string::npos);
    // Inside the frame (rows 11..13, columns 7..72): row 1 column 7 the
    // status, row 2 column 2 the message and column 34 the file.
    EXPECT_EQ(shot.text_at(12, 14, 27), "READING FUNCTION FILE      ");
    EXPECT_EQ(shot.text_at(13, 9, 31), "**** OPEN FAILED FOR FILE ====>");
    EXPECT_EQ(shot.text_at(13, 41, 16), "\\ZEB2\\TABLE.ZEB ");
    EXPECT_EQ(shot.at(13, 9).attr, c.title_attribute) << c.start_list;
    EXPECT_EQ(session->startup_status, Session::kStartupFailed);
    // The window is gone afterwards.
    EXPECT_EQ(kit.screen().row_text(10).find("INITIALIZATION"), std::string::npos);
    fs::remove_all(root);
  }
}

}  // namespace
}  // namespace zeb
