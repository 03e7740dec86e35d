// What the kit tells a backend that keeps a layer for each window: a stack
// that builds the screen from those layers alone must show what the kit
// composes, through windows opening, closing, hiding and the help window.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "core/ui/backend.h"
#include "core/ui/kit.h"

namespace {

using namespace zeb::ui;

// A memory backend that also keeps the window stack as the terminal does.
class LayeredBackend : public MemoryBackend {
 public:
  struct Layer {
    WindowPlace place;
    CellGrid cells;
    bool visible = true;
  };

  void open_window(WindowId id, const WindowPlace& place) override {
    EXPECT_EQ(layers_.count(id), 0u) << "opened twice";
    layers_[id] = {place, CellGrid(place.rows, place.cols), true};
    order_.push_back(id);
  }
  void close_window(WindowId id) override {
    EXPECT_EQ(layers_.erase(id), 1u) << "closed without being open";
    std::erase(order_, id);
  }
  void draw_window(WindowId id, const CellGrid& cells, bool visible) override {
    auto it = layers_.find(id);
    ASSERT_NE(it, layers_.end()) << "drawn without being open";
    it->second.visible = visible;
    if (!visible) return;
    EXPECT_EQ(cells.rows(), it->second.place.rows);
    EXPECT_EQ(cells.cols(), it->second.place.cols);
    it->second.cells = cells;
  }
  void present(const CellGrid& screen, const CursorState& cursor) override {
    MemoryBackend::present(screen, cursor);
    stacked_ = CellGrid(kScreenRows, kScreenCols, Cell{' ', 0x07});
    for (WindowId id : order_) {
      const Layer& l = layers_.at(id);
      if (l.visible) stacked_.blit(l.cells, 0, 0, l.place.top, l.place.left, l.place.rows, l.place.cols);
    }
  }

  const CellGrid& stacked() const { return stacked_; }
  size_t open_count() const { return order_.size(); }

 private:
  std::map<WindowId, Layer> layers_;
  std::vector<WindowId> order_;  // bottom to top
  CellGrid stacked_;
};

struct StackFixture {
  StackFixture() {
    auto b = std::make_unique<LayeredBackend>();
    backend = b.get();
    kit = std::make_unique<Kit>(std::move(b));
  }
  std::unique_ptr<Window> open(int top, int left, char fill, int colour_set) {
    auto w = kit->create_window({.top = top,
                                 .left = left,
                                 .bottom = top + 8,
                                 .right = left + 30,
                                 .title = " W ",
                                 .colour_set = colour_set});
    for (int r = 0; r < w->inner_rows(); ++r) w->print(r, 0, std::string(40, fill));
    return w;
  }
  // The layers show what the kit composes, on the screen as it is now.
  void expect_stack_shows_screen(const char* step) {
    kit->refresh();
    EXPECT_EQ(backend->stacked(), kit->screen()) << step;
    EXPECT_EQ(backend->stacked(), backend->screen()) << step;
  }
  LayeredBackend* backend;
  std::unique_ptr<Kit> kit;
};

TEST(KitWindowStack, LayersShowTheComposedScreenThroughEveryChange) {
  StackFixture f;
  auto base = f.kit->create_window({.title = " BASE "});
  base->print(3, 3, "underneath");
  f.expect_stack_shows_screen("base alone");
  auto a = f.open(2, 2, 'a', 2);
  auto b = f.open(6, 20, 'b', 3);
  auto c = f.open(10, 40, 'c', 4);
  f.expect_stack_shows_screen("three on the base");
  b.reset();
  f.expect_stack_shows_screen("middle one closed");
  c->hide();
  f.expect_stack_shows_screen("top one hidden");
  a->print(0, 0, "changed while covered");
  c->show();
  f.expect_stack_shows_screen("top one shown again");
  // The help window opens over all and closes on Esc.
  f.backend->set_before_event([&](const MemoryBackend&) {
    EXPECT_EQ(f.backend->open_count(), 4u);
    EXPECT_EQ(f.backend->stacked(), f.kit->screen()) << "help on top";
  });
  f.backend->push_key(kKeyEsc);
  f.kit->show_help("H00");
  f.backend->set_before_event(nullptr);
  f.expect_stack_shows_screen("help closed");
  c.reset();
  a.reset();
  f.expect_stack_shows_screen("all but the base closed");
  EXPECT_EQ(f.backend->open_count(), 1u);
}

TEST(KitWindowStack, WindowsOutlivingTheStoppedKitLeaveTheBackendAlone) {
  StackFixture f;
  auto w = f.open(1, 1, 'x', 1);
  f.kit->stop();
  // A stopped terminal has let go of its windows; nothing may reach it.
  w.reset();
  EXPECT_EQ(f.backend->open_count(), 1u);
}

}  // namespace
