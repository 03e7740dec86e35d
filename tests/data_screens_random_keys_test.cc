// The data screens survive any sequence of keys and clicks: each run ends,
// leaves no window open and no screen kind set, keeps the current stock a
// stock of the list, and whatever it wrote stays within the limits of a
// stock file's day.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "analyzer/engine/price_history.h"
#include "analyzer/screen_runs.h"
#include "analyzer/screens/daily_data_screen.h"
#include "analyzer/screens/earnings_screen.h"
#include "analyzer/screens/historical_data_screen.h"
#include "tests/support/data_screen_rig.h"

namespace zeb {
namespace {

using testing::DataScreenRig;

void push_random_events(DataScreenRig& t, std::mt19937& rng, int count) {
  static const int kKeys[] = {ui::kKeyEnter,
                              ui::kKeyEnter,
                              ui::kKeyTab,
                              ui::kKeyShiftTab,
                              ui::kKeyUp,
                              ui::kKeyDown,
                              ui::kKeyLeft,
                              ui::kKeyRight,
                              ui::kKeyPgUp,
                              ui::kKeyPgDn,
                              ui::kKeyHome,
                              ui::kKeyEnd,
                              '+',
                              '-',
                              '0',
                              '9',
                              '5',
                              ' ',
                              'x',
                              ui::kKeyBackspace,
                              ui::kKeyDelete,
                              ui::kKeyF4,
                              ui::kKeyF5,
                              ui::kKeyF1};
  // Esc and the right mouse button are rare, so that a run gets deep into
  // the forms and option lists before it closes the screen.
  std::uniform_int_distribution<int> pick(0, 999);
  std::uniform_int_distribution<int> key(0, static_cast<int>(std::size(kKeys)) - 1);
  std::uniform_int_distribution<int> row(0, 24), col(0, 79);
  for (int i = 0; i < count; ++i) {
    const int p = pick(rng);
    if (p < 4) t.key(ui::kKeyEsc);
    else if (p < 6) t.mem->push_mouse(ui::EventKind::kMouseRight, row(rng), col(rng));
    else if (p < 200) t.click(row(rng), col(rng));
    else t.key(kKeys[key(rng)]);
  }
}

TEST(DataScreensRandomKeys, EverySequenceEndsCleanly) {
  struct Screen {
    const char* name;
    std::function<void(ui::Kit&, Session&)> run;
  } screens[] = {
      {"historical data",
       [](ui::Kit& kit, Session& s) { run_historical_data_screen(kit, data_screen_run(s)); }},
      {"daily stock data", [](ui::Kit& kit, Session& s) { run_daily_data_screen(kit, data_screen_run(s)); }},
      {"earnings", [](ui::Kit& kit, Session& s) { run_earnings_screen(kit, earnings_run(s)); }},
  };
  for (const Screen& screen : screens) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(std::string(screen.name) + " seed " + std::to_string(seed));
      // Every third run over 70 stocks in caches of 20 (expanded memory in
      // every other one of those), so that groups and steps move windows.
      DataScreenRig t(seed % 3 == 0 ? 70 : 3, seed % 3 == 0 ? 20 : 52, seed % 6 == 0);
      t.files->save_fails = seed % 4 == 0;
      std::mt19937 rng(seed);
      push_random_events(t, rng, 600);
      screen.run(*t.kit, t.s);
      EXPECT_GE(t.s.current_stock, 0);
      EXPECT_LE(t.s.current_stock, t.s.cache.stock_count());
      EXPECT_EQ(t.s.screen.screen_kind, ScreenKind::kNone);
      EXPECT_EQ(t.s.screen.enter_accepts, 0);
      const ui::CellGrid left = t.kit->screen();
      for (int r = 0; r < left.rows(); ++r) EXPECT_EQ(left.row_text(r), std::string(80, ' ')) << "row " << r;
      for (const auto& [symbol, record] : t.files->files) {
        for (int s = 0; s < kTradingDays; ++s) {
          EXPECT_GE(record.price_cents(s), 0) << symbol;
          EXPECT_LE(record.price_cents(s), kMaxWrittenPrice) << symbol;
          EXPECT_GE(record.volume(s), 0) << symbol;
          EXPECT_LE(record.volume(s), kMaxWrittenVolume) << symbol;
        }
      }
      if (t.files->save_fails) {
        EXPECT_TRUE(t.files->saved.empty());
      }
    }
  }
}

}  // namespace
}  // namespace zeb
