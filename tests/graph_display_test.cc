// The graph display's keys through a scripted event source: closing keys,
// zoom, stock and table stepping (empty tables passed over), chained tables,
// the slide show, time scale, pause, earnings chart, print and the colour
// settings; and any key sequence ends.
#include "analyzer/screens/graph_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/ui/event.h"

#include "core/base/atomic_file.h"
#include "tests/support/graph_fixture.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

using gfx::InputEvent;
using Kind = gfx::InputEvent::Kind;
using zeb::testing::GraphFixture;

// What was on the screen at each frame: the table and the stock.
struct Shown {
  int table;
  int stock;
  gfx::Framebuffer frame;
};

class StatePresenter : public gfx::Presenter {
 public:
  StatePresenter(GraphFixture& f, std::vector<Shown>& shown) : f_(f), shown_(shown) {}
  void present(const gfx::Framebuffer& frame) override {
    shown_.push_back({f_.tables.current, f_.current_stock, frame});
  }

 private:
  GraphFixture& f_;
  std::vector<Shown>& shown_;
};

struct DisplayTest : ::testing::Test {
  GraphFixture f;
  std::vector<Shown> shown;
  DisplayTest() { f.graphics.presenter = std::make_unique<StatePresenter>(f, shown); }
  void price(int table, int c, int graph) { f.set(table, c, {20, 0, graph, 0, 0, 0, 260, 260}); }
  void volume(int table, int c, int graph) { f.set(table, c, {21, 0, graph, 0, 0, 0, 260, 260}); }
  int pixel(size_t frame, int x, int y) const { return shown.at(frame).frame.at(x, y); }
  // Whether frame `n` shows `text` on the caption's place (m + 2 = 74, the
  // band bottom 444 + 22) in graph colour 15.
  bool shows(size_t n, const std::string& text) const {
    return zeb::testing::frame_shows_text(shown.at(n).frame, 74, 466, text, 15);
  }
};

TEST_F(DisplayTest, ClosingKeys) {
  price(0, 0, 302);
  struct Case {
    InputEvent event;
    GraphDisplayEnd closing;
  } cases[] = {
      {InputEvent::key_press(27), GraphDisplayEnd::kEsc},
      {InputEvent::of(Kind::kRight), GraphDisplayEnd::kRightButton},
      {InputEvent::key_press(316), GraphDisplayEnd::kF2},
      {InputEvent::of(Kind::kClose), GraphDisplayEnd::kEsc},
  };
  for (const Case& c : cases) {
    f.input.script = {c.event};
    EXPECT_EQ(f.display(), c.closing);
    EXPECT_FALSE(f.graphics.in_graphics);
  }
  // Nothing switches a mode: the display never waits.
  EXPECT_TRUE(f.pauses.empty());
}

// A display that switches its mode, as a CRT monitor did, settles 200 ms in
// graphics mode and 300 ms back in text mode, on every way in and out.
TEST_F(DisplayTest, ModeSwitchWaitsOnlyForADisplayThatSwitches) {
  struct Switching : StatePresenter {
    using StatePresenter::StatePresenter;
    bool switches_mode() const override { return true; }
  };
  struct Case {
    const char* name;
    std::vector<int> keys;
    bool comparison;
    bool driver;
    std::vector<int> pauses;
  } cases[] = {
      {"esc", {27}, false, true, {200, 300}},
      {"colour settings and back", {319, 27}, false, true, {200, 200, 300}},
      {"comparison table", {}, true, true, {200, 300}},
      {"no driver", {}, false, false, {300}},
  };
  for (const Case& c : cases) {
    f.graphics.presenter = std::make_unique<Switching>(f, shown);
    f.graphics.registered.fill(c.driver);
    if (c.comparison) f.set(0, 0, {180});
    else price(0, 0, 302);
    f.input.script.clear();
    for (int k : c.keys) f.input.key(k);
    f.pauses.clear();
    f.display();
    EXPECT_EQ(f.pauses, c.pauses) << c.name;
  }
}

TEST_F(DisplayTest, ComparisonTablesAndMissingDriversReturnAtOnce) {
  f.set(0, 0, {180});
  EXPECT_EQ(f.display(), GraphDisplayEnd::kF2);
  EXPECT_TRUE(f.input.timeouts.empty());
  // A comparison column after a plotted one: the plots are left, F2 returned.
  price(0, 0, 302);
  f.set(0, 1, {181});
  EXPECT_EQ(f.display(), GraphDisplayEnd::kF2);
  EXPECT_TRUE(f.input.timeouts.empty());

  f.graphics.registered.fill(false);
  shown.clear();
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  EXPECT_TRUE(shown.empty());
}

TEST_F(DisplayTest, GraphicsModeFailureIsLogged) {
  price(0, 0, 302);
  f.graphics.started = false;  // registered, but the system never started
  f.core.log.open_in_memory();
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  EXPECT_TRUE(shown.empty());
  EXPECT_NE(f.core.log.memory().find("GRAPHICS INITIALIZATION ERROR = -1 9 2"), std::string::npos);
}

TEST_F(DisplayTest, ZoomOnAColumnAndBack) {
  price(0, 0, 302);   // band 2
  volume(0, 1, 203);  // band 3
  f.input.keys("2");  // zoom on column 2: band 3 fills the plot area
  f.input.keys("9");  // zoomed: back to all bands
  f.input.keys("9");  // column 9 has no graph: nothing
  f.input.keys("2");
  f.input.key(27);  // zoomed: back to all bands
  f.input.key(27);
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(pixel(0, 301, 148), 14);
  EXPECT_NE(pixel(1, 301, 148), 14);
  // Zoomed bars stand in the whole height: day 9's reaches the top rows.
  EXPECT_EQ(pixel(1, 90, 20), 2);
  EXPECT_EQ(pixel(2, 301, 148), 14);
  EXPECT_NE(pixel(3, 301, 148), 14);
  EXPECT_EQ(pixel(4, 301, 148), 14);
}

TEST_F(DisplayTest, NextAndPreviousTablePassOverEmptyTables) {
  price(0, 0, 302);
  f.set(1, 1, {20, 0, 302, 0, 0, 0, 260, 260});  // first column empty
  f.tables.column(1, 0) = Column{};
  price(2, 0, 302);
  f.tables.last_read = 2;
  f.input.key(9);    // Tab: table 1 is passed over
  f.input.key(320);  // F6: beyond the last table read: stays on it
  f.input.key(271);  // Shift-Tab: back over table 1
  f.input.key(321);  // F7: below 0 stays 0
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  std::vector<int> tables;
  for (const Shown& s : shown) tables.push_back(s.table);
  EXPECT_EQ(tables, (std::vector<int>{0, 2, 2, 0, 0}));
}

TEST_F(DisplayTest, ChainedTablesShareOneScreen) {
  price(0, 0, 302);
  f.set(0, 1, {32});
  volume(1, 0, 203);
  f.tables.last_read = 1;
  f.input.key('+');
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  ASSERT_EQ(shown.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(shown[i].table, 1);                                 // the display ends on the last table
    EXPECT_EQ(pixel(i, 90, 200), 2);                              // table 1's bars
    EXPECT_GT(shown[i].frame.at(586, 148 - 259 * 148 / 260), 0);  // table 0's line
  }
  EXPECT_EQ(shown[1].stock, 2);
  EXPECT_EQ(f.tables.current, 1);
  // A chain column in the last table read chains nothing.
  f.tables.last_read = 0;
  f.tables.current = 0;
  shown.clear();
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  EXPECT_EQ(shown.at(0).table, 0);
}

TEST_F(DisplayTest, StockSteppingWraps) {
  price(0, 0, 302);
  f.input.key('-');                  // 1 -> 0 (the index average)
  f.input.event(Kind::kMiddle);      // 0 -> last stock
  f.input.key(' ');                  // last -> 0
  f.input.event(Kind::kLeft);        // 0 -> 1
  f.input.event(Kind::kDoubleLeft);  // 1 -> 2
  f.input.key(13);                   // 2 -> 0
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  std::vector<int> stocks;
  for (const Shown& s : shown) stocks.push_back(s.stock);
  EXPECT_EQ(stocks, (std::vector<int>{1, 0, 2, 0, 1, 2, 0}));
}

TEST_F(DisplayTest, SlideShowStepsByItselfUntilEnterHoldsIt) {
  price(0, 0, 302);
  f.core.params.graph_pause = 1;
  f.core.params.graph_pause_time = 5;
  f.input.timeout();                    // 1 -> 2
  f.input.event(Kind::kMoveOrRelease);  // a mouse movement steps as well: 2 -> 0
  f.input.key(13);                      // held
  f.input.key('+');                     // the next key: 0 -> 1, the show goes on
  f.input.key(27);
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  std::vector<int> stocks;
  for (const Shown& s : shown) stocks.push_back(s.stock);
  EXPECT_EQ(stocks, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(f.input.timeouts, (std::vector<int>{500, 500, 500, -1, 500}));
  // Zoomed, the show waits; Esc unzooms and the show goes on.
  f.input.script.clear();
  f.input.timeouts.clear();
  f.input.keys("1");
  f.input.key(27);
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  EXPECT_EQ(f.input.timeouts, (std::vector<int>{500, -1, 500}));
}

TEST_F(DisplayTest, PauseKeyTogglesAndSaysSo) {
  price(0, 0, 302);
  f.input.key(318);  // F4
  f.input.key(318);
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(f.core.params.graph_pause, 0);
  EXPECT_TRUE(f.core.params.changed);
  // "PAUSE ENABLED " then "PAUSE DISABLED" at (m + 450, bottom + 22) in colour 8.
  int on = 0, off = 0;
  for (int x = 522; x < 522 + 112; ++x)
    for (int y = 466; y < 474; ++y) {
      on += pixel(1, x, y) == 8;
      off += pixel(2, x, y) == 8;
    }
  EXPECT_GT(on, 0);
  EXPECT_GT(off, on);  // "DISABLED" has more ink than "ENABLED "
}

TEST_F(DisplayTest, AltF3AndAltF4StepTheTimeScale) {
  price(0, 0, 302);
  f.last_graph_day = 10;
  f.input.key(362);               // Alt-F3: 0 -> 15
  f.input.key(318, ui::kModAlt);  // Alt-F4 as F4 with Alt: 15 -> 0
  f.input.key(363);               // 0 -> 1
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  EXPECT_EQ(f.core.params.graph_time_scale, 1);
  EXPECT_TRUE(f.core.params.changed);
  EXPECT_EQ(f.last_graph_day, 51);  // raised to 51 days into the ring
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(f.core.params.graph_pause, 0);  // F4 with Alt is not the pause key
}

TEST_F(DisplayTest, EarningsChartFollowsTheStockUntilF9AgainAndNotesShowOverTheScreen) {
  price(0, 0, 302);
  f.input.key(323);  // F9: earnings chart
  f.input.key('+');  // the chart of the next stock
  f.input.key(323);  // back to the graphs
  f.input.key(322);  // F8: notes (no notes directory: nothing drawn, still shown)
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  ASSERT_EQ(shown.size(), 5u);
  // The chart's border runs along row 0 at x = 0, where the graphs have nothing.
  EXPECT_EQ(pixel(0, 0, 0), 0);
  EXPECT_EQ(pixel(1, 0, 0), 15);
  EXPECT_EQ(pixel(2, 0, 0), 15);
  EXPECT_EQ(shown[2].stock, 2);
  EXPECT_EQ(pixel(3, 0, 0), 0);
  // After the chart and the notes the display waits for a key, pause or not.
  EXPECT_EQ(f.input.timeouts, (std::vector<int>{-1, -1, -1, -1, -1}));
}

TEST_F(DisplayTest, F10PrintsTheScreenAndKeepsAPicture) {
  price(0, 0, 302);
  std::string bytes;
  class Port : public graph::PrinterPort {
   public:
    explicit Port(std::string& b) : b_(b) {}
    int send(uint8_t byte) override {
      b_ += static_cast<char>(byte);
      return 0;
    }

   private:
    std::string& b_;
  };
  int pictures = 0, port_asked = -1;
  f.services.printer = [&](int port) {
    port_asked = port;
    return std::make_unique<Port>(bytes);
  };
  f.services.print_picture = [&](const gfx::Framebuffer& frame) {
    ++pictures;
    EXPECT_EQ(frame.width, 640);
  };
  f.core.run.printer_port = 1;
  f.input.key(324);
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  EXPECT_EQ(port_asked, 1);
  EXPECT_EQ(bytes.size(), 15 + 80 * 567 + 1u);
  EXPECT_EQ(pictures, 1);
  // The caption's place says where the printout went.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shows(1, "PRINTED TO PRINTER PORT 2"));
}

// F10 on the installation's own printer file says where the printout and
// its picture went (the first free PRINTnnn.PNG); a display type that
// prints nothing says so; F8 without a notes file says which file it looked for.
TEST_F(DisplayTest, F10AndF8SayWhatTheyDidOnTheScreen) {
  const std::filesystem::path root = zeb::testing::fresh_temp_dir("print");
  ASSERT_TRUE(write_file_atomic(root / "PRINT001.PNG", "EARLIER"));
  unsetenv(graph::kPrinterVariables[0]);
  f.core.dos = DosFileSystem(root);
  price(0, 0, 302);
  f.input.key(324);  // F10
  f.input.key(322);  // F8: no notes directory
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shows(1, "PRINTED TO LPT1.PRN; PICTURE PRINT002.PNG"));
  EXPECT_TRUE(std::filesystem::exists(root / "LPT1.PRN"));
  EXPECT_TRUE(std::filesystem::exists(root / "PRINT002.PNG"));
  EXPECT_TRUE(shows(2, "NO NOTES: \\ZEB2\\NOTES\\AA.NOT IS MISSING OR EMPTY"));
  std::filesystem::remove_all(root);

  GraphFixture cga(1);
  std::vector<Shown> cga_shown;
  cga.graphics.presenter = std::make_unique<StatePresenter>(cga, cga_shown);
  cga.set(0, 0, {20, 0, 302, 0, 0, 0, 260, 260});
  cga.input.key(324);
  EXPECT_EQ(cga.display(), GraphDisplayEnd::kEsc);
  ASSERT_EQ(cga_shown.size(), 2u);
  // CGA: the caption at 12 x 14 + 22 = 190.
  EXPECT_TRUE(zeb::testing::frame_shows_text(cga_shown[1].frame, 74, 190,
                                             "F10 PRINTS ONLY ON EGA, VGA AND HERCULES DISPLAY TYPES", 15));
}

TEST_F(DisplayTest, ColourSettingsRestartTheDisplay) {
  price(0, 0, 302);
  int opened = 0;
  f.services.colour_settings = [&] {
    ++opened;
    EXPECT_FALSE(f.graphics.in_graphics);
    f.core.colours.maps[2][14] = 4;  // band lines now red
  };
  f.input.keys("1");  // zoomed first: the restart clears the zoom
  f.input.key(319);   // F5
  f.input.key(361);   // Alt-F2
  EXPECT_EQ(f.display(), GraphDisplayEnd::kEsc);
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(pixel(3, 301, 148), 4);
}

TEST_F(DisplayTest, AnyKeySequenceEnds) {
  price(0, 0, 302);
  volume(0, 1, 203 + 16);
  f.set(0, 2, {31, 0, 513});
  f.set(0, 3, {32});
  price(1, 0, 1401);
  f.tables.last_read = 3;
  f.core.params.graph_pause = 1;
  std::mt19937 random(7);
  const int keys[] = {13,  32,  '+', '-', 9,   271, '0', '1', '2', '5', '9', 315, 316,
                      318, 319, 320, 321, 322, 323, 324, 361, 362, 363, 27,  'x', 400};
  const Kind kinds[] = {Kind::kLeft, Kind::kRight, Kind::kMiddle, Kind::kMoveOrRelease, Kind::kDoubleLeft};
  f.services.printer = [](int) {
    struct Null : graph::PrinterPort {
      int send(uint8_t) override { return 0; }
    };
    return std::make_unique<Null>();
  };
  f.services.print_picture = [](const gfx::Framebuffer&) {};
  for (int run = 0; run < 20; ++run) {
    f.input.script.clear();
    for (int i = 0; i < 60; ++i) {
      const unsigned r = random();
      if (r % 7 == 0) {
        f.input.event(kinds[r / 7 % std::size(kinds)]);
      } else if (r % 11 == 0) {
        f.input.timeout();
      } else if (r % 5 != 0 || i % 4 != 0) {
        const int key = keys[r / 3 % std::size(keys)];
        if (key != 27 && key != 316) f.input.key(key);
      }
    }
    const GraphDisplayEnd closing = f.display();
    EXPECT_TRUE(closing == GraphDisplayEnd::kEsc || closing == GraphDisplayEnd::kRightButton ||
                closing == GraphDisplayEnd::kF2)
        << static_cast<int>(closing);
    EXPECT_GE(f.tables.current, 0);
    EXPECT_LE(f.tables.current, 3);
    EXPECT_GE(f.current_stock, 0);
    EXPECT_LE(f.current_stock, 2);
  }
}

}  // namespace
}  // namespace zeb
