/*
 * Pins the results of the analyzer's column functions on small tables worked out by hand. Each
 * test that evaluates a column fills source slots of an EngineFixture, writes the column's words
 * with set, takes a context and runs one evaluate function, which leaves its result in the slot of
 * the column number passed to it; rows and at then read that slot. Values are integers:
 * percentages carry two decimals, so 1000 is 10.00%, and ND marks a row without data. A context
 * keeps seeing later fills of the fixture, so some tests evaluate twice with the same one.
 */
#include "analyzer/engine/column_functions.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/engine_fixture.h"

namespace zeb {
namespace {

using testing::EngineFixture;
using testing::ND;

// `code`, `change` and `absolute` become words 0, 6 and 7 of the evaluated column. Both lists
// start at row 0, and rows past the end of `expected` are not checked.
struct ChangeCase {
  const char* what;
  int code, change, absolute;
  std::vector<int32_t> source, expected;
};

TEST(ColumnChange, ChangeFunctionsAndAbsoluteValue) {
  // The reference is the nearest earlier row with data: in the first case 99 is measured across
  // the ND row against 110, (99 - 110) x 10000 / 110 = -1000. The first valid row has a change of
  // 0, which is why "value positive" and "value negative" both give 100 there.
  const ChangeCase cases[] = {
      {"percent, both signs", 42, 2, 0, {100, 110, ND, 99}, {0, 1000, ND, -1000}},
      {"logic, not zero", 44, 5, 0, {5, 7, 7, 3}, {0, 100, 0, -100}},
      {"logic, not zero, absolute", 44, 5, 1, {5, 7, 7, 3}, {0, 100, 0, 100}},
      {"difference, positive only", 41, 0, 0, {10, 15, 12, 20}, {0, 5, 0, 8}},
      {"difference, negative only", 41, 1, 0, {10, 15, 12, 20}, {0, 0, -3, 0}},
      {"difference, absolute", 41, 2, 1, {10, 15, 12}, {0, 5, 3}},
      {"difference, value positive", 41, 3, 0, {10, 15, 12}, {100, 100, 0}},
      {"difference, value negative", 41, 4, 0, {10, 15, 12}, {100, 0, 100}},
      {"first valid row is the start", 41, 2, 0, {ND, 50, 60}, {ND, 0, 10}},
      {"percent from zero is no data", 42, 2, 0, {0, 10, 20}, {ND, ND, 10000}},
      {"new column words 260 act as 5 and 1", 44, 260, 260, {5, 3}, {0, 100}},
      {"out-of-range change clamps to 0", 41, -4, 0, {10, 5}, {0, 0}},
  };
  for (const ChangeCase& c : cases) {
    EngineFixture f;
    f.fill_slot(0, c.source);
    f.set(1, {c.code, 0, 0, 0, 0, 0, c.change, c.absolute});
    EvalContext ctx = f.context_for(1);
    evaluate_column_change(ctx, f.column(1), 1);
    // The last row passed to rows is inclusive, hence size - 1.
    EXPECT_EQ(f.rows(1, 0, static_cast<int>(c.expected.size()) - 1), c.expected) << c.what;
  }
}

TEST(ColumnChange, VersusAverageUsesTheSourceAverageOr10000) {
  EngineFixture f;
  f.fill_slot(0, {100, 300});  // average 200
  f.set(1, {43, 0, 0, 0, 0, 0, 2, 0});
  EvalContext ctx = f.context_for(1);
  evaluate_column_change(ctx, f.column(1), 1);
  EXPECT_EQ(f.rows(1, 0, 1), (std::vector<int32_t>{5000, 15000}));

  f.fill_slot(0, {-100, 100});  // average 0: taken as 10000
  // Each value is multiplied by 10000 and divided by the average, so an average taken as 10000
  // gives the source back unchanged.
  evaluate_column_change(ctx, f.column(1), 1);
  EXPECT_EQ(f.rows(1, 0, 1), (std::vector<int32_t>{-100, 100}));
}

// For operations 0 to 3 `b_word` is the 1-based number of column B. In the constant cases it holds
// the whole units and `constant_cents` the hundredths, so 1 and 50 add 150 to each value.
struct MathCase {
  const char* what;
  int operation, b_word, constant_cents;
  std::vector<int32_t> a, b, expected;
};

TEST(ColumnMath, OperationsAndScaleFactors) {
  // Operands carry two decimals, so a product is divided by 100: 1234 x 2000 / 100 = 24680. The
  // divide factor follows the largest values of the two columns, not the row: maxima 10 and 2000
  // select 10000, and the second row uses it although its B is only 5, 10 x 10000 / 5 = 20000.
  const MathCase cases[] = {
      {"add", 0, 2, 0, {100, ND, 5}, {23, 4, ND}, {123, ND, ND}},
      {"subtract", 1, 2, 0, {100, 7}, {23, 9}, {77, -2}},
      {"multiply small prices", 2, 2, 0, {1234, 0}, {2000, 0}, {24680, 0}},
      {"divide, B not larger", 3, 2, 0, {500, 300}, {250, 0}, {200, ND}},
      {"divide, B larger: factor 1000", 3, 2, 0, {100, 50}, {400, 200}, {250, 250}},
      {"divide, B ten times larger: factor 10000", 3, 2, 0, {10, 10}, {2000, 5}, {50, 20000}},
      {"add constant 1.50", 4, 1, 50, {100, 200}, {}, {250, 350}},
      {"multiply by constant 2.00", 6, 2, 0, {1234}, {}, {2468}},
      {"divide by constant 0.25, factor 100", 7, 0, 25, {100}, {}, {400}},
      {"column B none reads 0", 0, 0, 0, {5}, {}, {5}},
      {"column B past the table reads 0", 1, 11, 0, {5}, {}, {5}},
  };
  for (const MathCase& c : cases) {
    EngineFixture f;
    f.fill_slot(0, c.a, 0);
    if (!c.b.empty()) f.fill_slot(1, c.b, 0);
    f.set(2, {40, 0, 0, 0, c.constant_cents, c.operation, 1, c.b_word});
    EvalContext ctx = f.context();
    evaluate_column_math(ctx, f.column(2), 2);
    EXPECT_EQ(f.rows(2, 0, static_cast<int>(c.expected.size()) - 1), c.expected) << c.what;
  }
}

TEST(ColumnMath, MultiplyingLargeValuesScalesBothOperandsDown) {
  // maxA 2,000,000 (class 6) and maxB 50,000 (class 4): A / 100, B / 10.
  EngineFixture f;
  f.fill_slot(0, {2000000, 1000000}, 0);
  f.fill_slot(1, {50000, 20000}, 0);
  f.set(2, {40, 0, 0, 0, 0, 2, 1, 2});
  EvalContext ctx = f.context();
  evaluate_column_math(ctx, f.column(2), 2);
  // The plain product 50000 x 2000000 is 10^11 and does not fit 32 bits. Scaled down it is 5000 x
  // 20000 = 10^8, which fits, and the final / 100 gives 1000000.
  EXPECT_EQ(f.at(2, 0), (50000 / 10) * (2000000 / 100) / 100);
  EXPECT_EQ(f.at(2, 1), (20000 / 10) * (1000000 / 100) / 100);

  // maxA 50,000 (class 4) and maxB 500 (class 2): 4 + 2 - 7 <= 0 keeps B whole.
  f.fill_slot(0, {50000}, 0);
  f.fill_slot(1, {500}, 0);
  evaluate_column_math(ctx, f.column(2), 2);
  EXPECT_EQ(f.at(2, 0), 500 * 50000 / 100);
}

TEST(Summation, PeriodCountsEarlierValidRows) {
  struct Case {
    int period;
    std::vector<int32_t> expected;
  };
  // The period counts rows with data, not days: with period 1 the fourth row adds the 2 from
  // beyond the ND row, 4 + 2 = 6. A period of 300 reaches back to the first row, 1 + 2 + 4 + 8 =
  // 15.
  const Case cases[] = {{0, {1, 2, ND, 4, 8}}, {1, {1, 3, ND, 6, 12}}, {300, {1, 3, ND, 7, 15}}};
  for (const Case& c : cases) {
    EngineFixture f;
    f.fill_slot(0, {1, 2, ND, 4, 8});
    f.set(1, {50, 0, 0, 0, 0, 0, 0, c.period});
    EvalContext ctx = f.context();
    evaluate_summation(ctx, f.column(1), 1);
    EXPECT_EQ(f.rows(1, 0, 4), c.expected) << "period " << c.period;
  }
}

TEST(Summation, SourceBeyondTheTenthColumnOfAWideTable) {
  // On a twelve-column table the eleventh column (0-based 10) is summed,
  // not the tenth.
  EngineFixture f({StockRecord(), StockRecord()}, 12);
  // The 1000 is a decoy: a source number held to ten columns would read this slot and give 1000
  // instead of 7.
  f.fill_slot(9, {1000});
  f.fill_slot(10, {7});
  f.set(11, {50, 0, 0, 0, 0, 10, 0, 0});
  EvalContext ctx = f.context();
  evaluate_summation(ctx, f.column(11), 11);
  EXPECT_EQ(f.at(11, 0), 7);
  f.fill_slot(11, {9});
  f.set(10, {50, 0, 0, 0, 0, 40, 0, 0});  // past the table: its last column
  evaluate_summation(ctx, f.column(10), 10);
  EXPECT_EQ(f.at(10, 0), 9);
}

TEST(StandardDeviation, BisectedRootOfTheSampleVariance) {
  EngineFixture f;
  // The 5000 would show at once if row 0 entered a window, since row 1 must come out as 0. Row 4
  // passes over the ND row and takes rows 2 and 4.
  f.fill_slot(0, {5000, 100, 104, ND, 104});
  f.set(1, {30, 0, 0, 2, 0, 0, 1, 0});
  EvalContext ctx = f.context();
  evaluate_std_deviation(ctx, f.column(1), 1);
  EXPECT_EQ(f.at(1, 2), 3);  // mean 102, variance 8, bisection stops at 3
  EXPECT_EQ(f.at(1, 3), ND);
  EXPECT_EQ(f.at(1, 4), 0);   // 104 and 104
  EXPECT_EQ(f.at(1, 1), 0);   // row 0 is never taken: one value
  EXPECT_EQ(f.at(1, 0), ND);  // nothing to take at row 0
}

TEST(StandardDeviation, PeriodBelowTwoGivesNoData) {
  EngineFixture f;
  f.fill_slot(0, {1, 2, 3});
  // The old values make the test fail if the function returns without writing ND over them.
  f.fill_slot(1, {42, 42, 42});  // left over from an earlier evaluation
  f.set(1, {30, 0, 0, 1, 0, 0, 1, 0});
  EvalContext ctx = f.context();
  evaluate_std_deviation(ctx, f.column(1), 1);
  EXPECT_EQ(f.rows(1, 0, 2), (std::vector<int32_t>{ND, ND, ND}));
}

TEST(BisectSqrt, StopsWhenTheIntervalIsNarrow) {
  struct Case {
    int32_t in, out;
  };
  // The results are where the bisection stops, not rounded roots: 100 gives 11 and 1 gives 0. A
  // more exact root would fail here and also change the standard deviations.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {8, 3}, {100, 11}};
  for (const Case& c : cases) EXPECT_EQ(bisect_sqrt(c.in), c.out) << c.in;
}

TEST(Momentum, DifferenceAndRateAgainstNDaysBefore) {
  struct Case {
    int code, n;
    std::vector<int32_t> src, expected;
  };
  // Here the reference is n rows back by position, with ND rows counted: 90 is compared with 130,
  // giving -40. Rows nearer the start than n use row 0, so 110 gives 10. The rate is value x 10000
  // / reference, 75 x 10000 / 150 = 5000.
  const Case cases[] = {
      {51, 2, {100, 110, 130, ND, 90}, {0, 10, 30, ND, -40}},
      {52, 2, {100, 110, 150, 0, 75}, {10000, 11000, 15000, 0, 5000}},
      {52, 2, {0, 5, 20000, 1}, {ND, ND, ND, 2000}},  // reference 0 gives no data
      {52, 2, {100, 100, 20000}, {10000, 10000, 2000000}},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    f.fill_slot(0, c.src);
    f.set(1, {c.code, 0, 0, c.n, 0, 0, 1, 0});
    EvalContext ctx = f.context_for(1);
    evaluate_momentum(ctx, f.column(1), 1);
    EXPECT_EQ(f.rows(1, 0, static_cast<int>(c.expected.size()) - 1), c.expected) << "code " << c.code;
  }
}

TEST(Oscillator, DifferenceOfTwoSimpleAveragesUsingTheWorkSlots) {
  EngineFixture f;
  std::vector<int32_t> ramp;
  for (int k = 0; k < kTradingDays; ++k) ramp.push_back(k + 1);
  f.fill_slot(0, ramp);
  // Words 3 and 7 hold the two periods, 2 and 4; the result is the first average minus the second.
  f.set(1, {53, 0, 0, 2, 0, 0, 1, 4});
  EvalContext ctx = f.context();
  evaluate_oscillator(ctx, f.column(1), 1);
  // Average of 2 days at 259: 259; of 4 days: (260+259+258+257)/4 = 258.
  EXPECT_EQ(f.at(1, 259), 1);
  EXPECT_EQ(f.at(1, 0), ND);  // row 0 below day 50: no data in both averages
}

}  // namespace
}  // namespace zeb
