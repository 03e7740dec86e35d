// Intermediates that real prices and volumes carry past 32 bits: each case is
// a few days of the sample's own closes (cents) and volumes, with the value
// worked out by hand from the function's definition. The value 32-bit
// wrapping gave is noted beside each.
#include <gtest/gtest.h>

#include <vector>

#include "analyzer/engine/value_text.h"
#include "tests/support/engine_fixture.h"

namespace zeb {
namespace {

using testing::EngineFixture;
using testing::stock_with_days;

struct WideCase {
  const char* what;
  std::vector<int32_t> prices;  // day index 0 first
  std::vector<int32_t> volumes;
  std::vector<std::vector<int>> columns;  // words of columns 1, 2, ...
  int column;                             // 0-based column checked
  int row;
  int32_t expected;
};

TEST(WideArithmetic, SampleCasesThatLeave32Bits) {
  const WideCase cases[] = {
      // MSFT 09/14/99 -> 09/15/99: 113607 x (9262 - 9506) x 100 / 9506
      // = -2772010800 / 9506 = -291606 (wrapped: 160210).
      {"price volume trend", {9506, 9262}, {59235, 113607}, {{101}}, 0, 1, -291606},
      // IBM 10/18..10/21/99, period 2: window 1 = 10/21, 10/20 (H 10635,
      // L 9045, mid 9840), window 2 = 10/19, 10/18 (mid 10641): move -801,
      // range 1590; volume fields 72292545 + 9002435 = 81294980;
      // -801 x 1590 x 10000 / 81294980 = -156 (wrapped: 1).
      {"ease of movement",
       {10635, 10648, 10635, 9045},
       {100663, 95753, 90024, 722925},
       {{120, 0, 0, 2}},
       0,
       3,
       -156},
      // IBM volumes 10/20 -> 10/21/99: (722925 - 90024) x 10000 / 90024 =
      // 70303, a rise of 703.03 % (wrapped: 22594).
      {"column change (percent) of volumes",
       {10635, 9045},
       {90024, 722925},
       {{21, 0, 0, 0, 0, 0, 260, 260}, {42, 0, 0, 0, 0, 0, 2, 0}},
       1,
       1,
       70303},
      // MSFT volumes 10/19 and 10/20/99 at rows 1 and 2, period 2: mean
      // 170578, variance 2 x 106129^2 = 22526729282, its bisected root
      // 150089 (the variance alone leaves 32 bits).
      {"standard deviation of volumes",
       {8788, 8631, 9225},
       {46884, 64449, 276707},
       {{21, 0, 0, 0, 0, 0, 260, 260}, {30, 0, 0, 2, 0, 0, 1, 0}},
       1,
       2,
       150089},
  };
  for (const WideCase& c : cases) {
    EngineFixture f({StockRecord(), stock_with_days(c.prices, c.volumes, 259)});
    for (size_t i = 0; i < c.columns.size(); ++i) {
      Column& col = f.column(static_cast<int>(i));
      for (size_t w = 0; w < c.columns[i].size(); ++w) col.words[w] = static_cast<int16_t>(c.columns[i][w]);
    }
    f.evaluate();
    EXPECT_EQ(f.at(c.column, c.row), c.expected) << c.what;
  }
}

// A result beyond the value range keeps its sign and shows as stars.
TEST(WideArithmetic, ResultsBeyondTheRangeShowAsStarsWithTheirSign) {
  EngineFixture f;
  f.fill_slot(0, {2000000000, -2000000000, 5});
  f.fill_slot(1, {2000000000, -2000000000, 7});
  f.set(2, {40, 0, 0, 0, 0, 0, 1, 2});  // column 1 + column 2
  EvalContext ctx = f.context_for(2);
  const FunctionInfo& math = function_info(40);
  math.evaluate(ctx, f.column(2), 2);
  EXPECT_EQ(f.rows(2, 0, 2), (std::vector<int32_t>{kLargestValue, -kLargestValue, 12}));
  EXPECT_EQ(value_screen_text(f.at(2, 0), false), " *****.**");
  EXPECT_EQ(value_screen_text(f.at(2, 1), false), "-*****.**");
}

}  // namespace
}  // namespace zeb
