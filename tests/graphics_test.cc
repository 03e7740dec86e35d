/*
 * Checks the life of a Graphics object: drivers are registered, init_graph picks a mode and sizes
 * the frame, present hands the frame to the presenter, and text mode or close_graph ends the
 * display. The presenters are tried in turn: one that only counts calls, one that writes numbered
 * PNG files, and an SDL window where SDL2 is built in. The framebuffer's clipping, its palette and
 * the PNG encoding are checked directly, without a driver. Registration has to come first, since a
 * driver whose family is unknown to the Graphics object is refused.
 */
#include "core/gfx/graphics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/atomic_file.h"
#include "core/gfx/png_writer.h"
#include "tests/support/graph_fixture.h"
#include "tests/support/temp_dir.h"

namespace zeb::gfx {
namespace {

// Counts the calls that reach a presenter and ignores the frames, so a test can tell whether a
// mode switch was passed on or swallowed.
class CountingPresenter : public Presenter {
 public:
  int entered = 0, presented = 0, left = 0;
  void enter_graphics(const Framebuffer&) override { ++entered; }
  void present(const Framebuffer&) override { ++presented; }
  void leave_graphics() override { ++left; }
};

// The helper returns void because ASSERT_GE needs that; a failed assertion leaves only the helper,
// and the test itself goes on.
void register_all(Graphics& g) {
  for (DriverFamily f : {DriverFamily::kEgaVga, DriverFamily::kCga, DriverFamily::kHercules})
    ASSERT_GE(register_driver(g, f), 0);
}

TEST(GraphicsTest, DriversAndModesGiveTheirSizesOrResultCodes) {
  struct Case {
    Driver driver;
    int mode;
    Result result;
    int width, height;
  } cases[] = {
      {Driver::kCga, 4, Result::kOk, 640, 200},
      {Driver::kEga, 1, Result::kOk, 640, 350},
      {Driver::kEgaMono, 0, Result::kOk, 640, 350},
      {Driver::kVga, 2, Result::kOk, 640, 480},
      {Driver::kHercules, 0, Result::kOk, 720, 348},
      {Driver::kVga, 7, Result::kInvalidMode, 0, 0},
      {static_cast<Driver>(4), 0, Result::kInvalidDriver, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh object for each case keeps an earlier success from hiding a failed start.
    Graphics g;
    register_all(g);
    EXPECT_EQ(init_graph(g, c.driver, c.mode, ""), c.result) << int(c.driver) << "/" << c.mode;
    EXPECT_EQ(graph_result(g), c.result);
    if (c.result != Result::kOk) {
      EXPECT_FALSE(g.started);
      // The sizes of a refused case are mere fillers, so they are not compared.
      continue;
    }
    EXPECT_TRUE(g.in_graphics);
    EXPECT_EQ(g.frame.width, c.width);
    EXPECT_EQ(g.frame.height, c.height);
  }
}

TEST(GraphicsTest, UnregisteredDriverIsNotFound) {
  Graphics g;
  ASSERT_GE(register_driver(g, DriverFamily::kEgaVga), 0);
  // A failed start is not final: the next init_graph on the same object succeeds with a driver
  // that is registered.
  EXPECT_EQ(init_graph(g, Driver::kHercules, 0, ""), Result::kDriverNotFound);
  EXPECT_EQ(init_graph(g, Driver::kVga, 2, ""), Result::kOk);
  // The same int carries both outcomes: 0 or more for a registered family, otherwise the number of
  // a Result.
  EXPECT_EQ(register_driver(g, static_cast<DriverFamily>(5)), int(Result::kInvalidDriver));
}

TEST(GraphicsTest, ModeSwitchesReachThePresenterOnce) {
  Graphics g;
  auto presenter = std::make_unique<CountingPresenter>();
  // The reference is taken before the pointer moves into g and is read after close_graph, so the
  // counts rely on g keeping its presenter after closing.
  CountingPresenter& p = *presenter;
  g.presenter = std::move(presenter);
  register_all(g);
  ASSERT_EQ(init_graph(g, Driver::kVga, 2, ""), Result::kOk);
  g.frame.set(3, 4, 9);
  present(g);
  restore_text_mode(g);
  restore_text_mode(g);  // already in text mode: nothing to do
  present(g);            // nothing shows in text mode
  EXPECT_EQ(set_graph_mode(g, 2), Result::kOk);
  EXPECT_EQ(g.frame.at(3, 4), 0) << "a mode switch clears the screen";
  close_graph(g);
  // Entered by init_graph and set_graph_mode; left by the first restore_text_mode and by
  // close_graph. Only the present before text mode counts.
  EXPECT_EQ(p.entered, 2);
  EXPECT_EQ(p.presented, 1);
  EXPECT_EQ(p.left, 2);
  // After close_graph a new init_graph is needed, whereas restore_text_mode still allowed
  // set_graph_mode above.
  EXPECT_EQ(set_graph_mode(g, 2), Result::kNoInit);
}

TEST(GraphicsTest, FramebufferClipsAndMapsThroughThePalette) {
  Framebuffer f;
  f.resize(4, 2);
  f.set(-1, 0, 5);
  // Without the clip at the right edge this would be offset 1 * 4 + 4 = 8, just past the eight
  // pixels.
  f.set(4, 1, 5);
  f.set(1, 1, 0x1f);
  EXPECT_EQ(f.at(1, 1), 15);
  EXPECT_EQ(f.at(9, 9), 0);
  f.palette[15] = 63;
  f.palette[0] = 0;
  std::vector<uint32_t> rgb = f.to_rgb();
  // Pixels lie row by row, so (1, 1) is entry 1 * 4 + 1 = 5. Its index 15 goes through palette
  // entry 63 to white.
  EXPECT_EQ(rgb[5], 0xFFFFFFu);
  EXPECT_EQ(rgb[0], 0u);
  // Bits 0 to 2 add AA to blue, green and red, and bits 3 to 5 add 55 to the same three. So 20 = 4
  // + 16 is red AA with green 55, and 57 = 1 + 8 + 16 + 32 gives 55, 55, FF.
  EXPECT_EQ(ega_colour_rgb(20), 0xAA5500u);  // brown
  EXPECT_EQ(ega_colour_rgb(1), 0x0000AAu);
  EXPECT_EQ(ega_colour_rgb(57), 0x5555FFu);
}

TEST(GraphicsTest, StartUpTryReportsTheDisplaysModeAndEndsInTextMode) {
  struct Case {
    Driver driver;
    int mode;
    bool enter_mode;
    StartTry result;
    const char* message;
  } cases[] = {
      {Driver::kVga, 2, true, StartTry::kOk, ""},
      {Driver::kHercules, 0, false, StartTry::kOk, ""},
      {Driver::kEgaMono, 7, true, StartTry::kStartFailed, "**** GRAPHICS DRIVER INITIALIZATION ERROR"},
  };
  for (const Case& c : cases) {
    Graphics g;
    EXPECT_EQ(try_graphics_start(g, c.driver, c.mode, c.enter_mode), c.result) << c.message;
    EXPECT_EQ(start_try_message(c.result), c.message);
    EXPECT_FALSE(g.in_graphics) << c.message;
    // The try registers the drivers by itself, and they stay registered even when the start fails.
    for (bool registered : g.registered) EXPECT_TRUE(registered);
  }
  EXPECT_EQ(start_try_message(StartTry::kRegisterFailed), "**** GRAPHICS DRIVER INITIALIZATION FAILED");
}

// Each frame takes the first free number, so that a later run (a presenter
// of its own) keeps what an earlier run wrote.
TEST(GraphicsTest, PngPresenterWritesNumberedFiles) {
  namespace fs = std::filesystem;
  fs::path dir = zeb::testing::fresh_temp_dir("gfxpng");
  // Number 2 is taken beforehand, so the first run has to step over it: its two frames become 001
  // and 003, and the second run's single frame becomes 004.
  ASSERT_TRUE(write_file_atomic(dir / "GRAPH002.PNG", "EARLIER RUN"));
  for (int run = 0; run < 2; ++run) {
    Graphics g;
    g.presenter = make_png_presenter(dir.string());
    register_all(g);
    ASSERT_EQ(init_graph(g, Driver::kCga, 4, ""), Result::kOk);
    present(g);
    if (run == 0) present(g);
    close_graph(g);
    if (run == 0) {
      // The record of the last written frame outlives close_graph.
      ASSERT_TRUE(g.presenter->written_frame());
      EXPECT_EQ(g.presenter->written_frame()->path, (dir / "GRAPH003.PNG").string());
      EXPECT_TRUE(g.presenter->written_frame()->written);
    }
  }
  std::string bytes;
  ASSERT_TRUE(read_file(dir / "GRAPH002.PNG", bytes));
  EXPECT_EQ(bytes, "EARLIER RUN");
  for (const char* name : {"GRAPH001.PNG", "GRAPH003.PNG", "GRAPH004.PNG"}) {
    ASSERT_TRUE(read_file(dir / name, bytes)) << name;
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
    // Width and height in the header, big-endian.
    EXPECT_EQ(static_cast<unsigned char>(bytes[18]), 640 >> 8);
    EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 200);
  }
  EXPECT_FALSE(fs::exists(dir / "GRAPH005.PNG"));
  Graphics g;
  EXPECT_FALSE(write_png(dir / "NODIR" / "X.PNG", g.frame));
  fs::remove_all(dir);
}

// The PNG is a 4-bit palette image whose pixels decode to the frame's
// colours: every index, a palette that shows two indexes alike, an odd
// width (the last byte of a row half used) and a full VGA screen.
TEST(GraphicsTest, PngIsAFourBitPaletteImageOfTheFramesPixels) {
  namespace fs = std::filesystem;
  const fs::path dir = zeb::testing::fresh_temp_dir("gfxpngpixels");
  struct Case {
    int width, height;
  } cases[] = {{5, 3}, {1, 1}, {640, 480}, {720, 348}};
  for (const Case& c : cases) {
    Framebuffer f;
    f.resize(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) f.set(x, y, static_cast<uint8_t>((x * 7 + y * 3) % 16));
    // The step of 5 gives sixteen different colours, so a wrong index shows as a wrong colour.
    // Entry 9 would be 48 and is then set to entry 4's 23 to make two indexes look alike.
    for (size_t i = 0; i < f.palette.size(); ++i) f.palette[i] = static_cast<uint8_t>((i * 5 + 3) % 64);
    f.palette[9] = f.palette[4];
    const fs::path file = dir / "F.PNG";
    ASSERT_TRUE(write_png(file, f)) << c.width;
    std::string bytes;
    ASSERT_TRUE(read_file(file, bytes));
    // IHDR: bit depth 4, colour type 3 (palette); then PLTE of 16 entries.
    EXPECT_EQ(bytes[24], 4) << c.width;
    EXPECT_EQ(bytes[25], 3) << c.width;
    // The signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25, so the next chunk starts
    // at 33: its length is in bytes 33 to 36 and its name begins at 37. Sixteen entries of three
    // bytes make 48.
    EXPECT_EQ(bytes.substr(37, 4), "PLTE");
    EXPECT_EQ(static_cast<unsigned char>(bytes[36]), 48);
    const zeb::testing::ImageDifference d = zeb::testing::compare_with_png(f, file);
    EXPECT_TRUE(d.readable) << c.width;
    EXPECT_EQ(d.differing, 0) << c.width << ": " << d.describe();
  }
  Framebuffer empty;
  std::string out;
  // A frame without a size has no image to encode, and this is reported as a failure.
  EXPECT_FALSE(encode_png(empty, out));
  fs::remove_all(dir);
}

#ifdef ZEB_HAVE_SDL2
TEST(GraphicsTest, WindowPresenterShowsFramesOffscreen) {
  // SDL's dummy video driver needs no display; a frame of every mode goes
  // through the window and graphics mode is left and entered again.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The driver name must be in the environment before this call, because SDL chooses its video
  // driver when it is initialised.
  std::unique_ptr<Presenter> window = make_window_presenter();
  if (!window) GTEST_SKIP() << "SDL has no video driver here";
  Graphics g;
  g.presenter = std::move(window);
  register_all(g);
  const std::pair<Driver, int> modes[] = {{Driver::kCga, 4}, {Driver::kVga, 2}, {Driver::kHercules, 0}};
  for (auto [driver, mode] : modes) {
    ASSERT_EQ(init_graph(g, driver, mode, ""), Result::kOk);
    g.frame.set(1, 1, 14);
    present(g);
    // The second call draws into a window that is already open.
    present(g);
    close_graph(g);
  }
  // The environment belongs to the whole test process, so the setting is taken back for the tests
  // that follow.
  unsetenv("SDL_VIDEODRIVER");
}
#endif

}  // namespace
}  // namespace zeb::gfx
