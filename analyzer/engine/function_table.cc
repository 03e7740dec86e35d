/*
 * Resolves a column's function code to the constant record that says how to evaluate, edit and
 * draw it. The records form an array in name-number order, and an index built at compile time
 * turns a code into a position in that array, so a lookup is a few comparisons and one array read.
 * Codes without a name of their own resolve to a handful of separate shared records, so a lookup
 * yields a usable reference for any int. Everything here is constant data checked by a
 * static_assert, with no setup call and no state that changes at run time.
 */
#include "analyzer/engine/function_table.h"

#include <algorithm>
#include <iterator>

#include "analyzer/engine/breadth.h"
#include "analyzer/engine/column_functions.h"
#include "analyzer/engine/comparisons.h"
#include "analyzer/engine/directional.h"
#include "analyzer/engine/oscillators.h"
#include "analyzer/engine/price_functions.h"
#include "analyzer/engine/relative_strength.h"
#include "analyzer/engine/volume_indicators.h"
#include "core/base/text_format.h"

namespace zeb {
namespace {

// The position in this array is the name number, so a new name goes at the end or all later
// name_number values have to move with it. The blanks matter: function_name_text takes the length
// from the literal itself, and the padding is what makes every name come out 23 characters long.
constexpr const char* kNames[kFunctionNames] = {
    "NULL                   ", "NULL                   ", "STOCK PRICE            ",
    "STOCK VOLUME           ", "TARGET PRICE 1         ", "TARGET PRICE 2         ",
    "COLUMN MATH            ", "TRUNCATED STOCK VOLUME ", "ON BALANCE VOLUME      ",
    "PRICE VOLUME TREND     ", "NEGATIVE VOLUME IND.   ", "POSITIVE VOLUME IND.   ",
    "WILDER RSI             ", "PRICE COMPARISON       ", "VOLUME COMPARISON      ",
    "OSCILLATOR             ", "ADVANCING VOLUME       ", "DECLINING VOLUME       ",
    "ARMS INDEX             ", "ADVANCES               ", "DECLINES               ",
    "COLUMN CHANGE          ", "COLUMN CHANGE (PERCENT)", "COLUMN CHANGE (VS AVG) ",
    "COLUMN SUMMATION       ", "COLUMN CHANGE (LOGIC)  ", "MOMENTUM               ",
    "RELATIVE STRENGTH      ", "STANDARD DEVIATION     ", "WVAD                   ",
    "ARMS EASE OF MOVEMENT  ", "COMMODITY CHANNEL INDEX", "DIRECTIONAL MOVEMENT   ",
    "LANE STOCHASTIC        ", "VOLUME ACCUMULATOR OSC.", "POSITIVE DIRECTIONAL   ",
    "NEGATIVE DIRECTIONAL   ", "RATE OF CHANGE         ", "EARNINGS COMPARISON    ",
    "PE COMPARISON          ", "STOCK EARNINGS         ", "STOCK PE               ",
    "NOTES                  ",
};

using W = ParamWindow;
using K = FunctionKind;

// The OTHER chains.
constexpr W kDefaultChain[] = {W::kValueTypeList, W::kWindowPeriod, W::kWindowOffset, W::kStock};
// Like the default chain but without the stock window, for functions that use a stock's data while
// leaving stock_selector off. FunctionInfo::chain is a span that merely points at these arrays, so
// they must keep static storage; a chain built inside a function would leave the entry dangling.
constexpr W kWindowChain[] = {W::kValueTypeList, W::kWindowPeriod, W::kWindowOffset};
// Lists four windows, of which the editor opens three: the second operand when word 5 is 0..3, the
// constant otherwise. Both alternatives store into word 7, so its meaning depends on the operation
// chosen first, and the operation list has to stay in front.
constexpr W kMathChain[] = {W::kMathOperationList, W::kFirstOperand, W::kSecondOperand, W::kConstant};
// Shares its first two windows with kSumChain; the difference is word 7, an absolute-value choice
// here and a period there.
constexpr W kChangeChain[] = {W::kChangeSource, W::kChangeFunctionList, W::kAbsoluteValue};
// The function using this chain is of kind kPerDay, so its result is smoothed, unlike the kChange
// functions that open the same first two windows.
constexpr W kSumChain[] = {W::kChangeSource, W::kChangeFunctionList, W::kSummationPeriod};
// Stores the source column in word 6 and the period in word 3.
constexpr W kSourceChain[] = {W::kSourceColumn, W::kPeriod};
// Extends kSourceChain by a second period in word 7, which is free because the source column takes
// word 6 and the first period word 3.
constexpr W kOscChain[] = {W::kSourceColumn, W::kPeriod, W::kPeriod2};
// Fills words 6 and 3, the same words as kSourceChain, but word 6 is a period here and a column
// there. An evaluator therefore has to be paired with the chain whose meaning it expects.
constexpr W kIndicatorChain[] = {W::kIndicatorPeriod, W::kSmoothingPeriod};
// Uses word 3 alone, as a period. Under kDefaultChain that same word selects the stock, so a
// stored word can be read correctly only together with the column's code.
constexpr W kSingleChain[] = {W::kSinglePeriod};
// Value 1 occupies words 5, 6 and 7, value 2 words 2, 3 and 4. Word 2 is otherwise the graph
// colour; the entries using this chain are marked kTableOnly and are not drawn, so the two uses do
// not meet.
constexpr W kCompareChain[] = {W::kValue1TypeList, W::kValue1Period, W::kValue1Offset,
                               W::kValue2TypeList, W::kValue2Period, W::kValue2Offset};
// An empty span, so a loop over the chain runs zero times and no OTHER window opens.
constexpr std::span<const W> kNoChain{};

// Graph treatment (entries without one are plotted, GraphInfo{}).
constexpr GraphInfo kPercent{.fixed = true, .low = 0, .high = 10000};
// Leaves the range at its defaults, since a column that is not drawn needs no scale.
constexpr GraphInfo kTableOnly{.use = GraphUse::kTable};

// Lets enums of different evaluator families share the one uint8_t field, because a scoped enum
// does not convert by itself. The number has meaning only next to the entry's evaluate pointer:
// the first value of one family may equal that of another. Enumerators must stay within 0..255, as
// the cast would wrap a larger one without an error.
template <class E>
constexpr uint8_t variant(E e) {
  return static_cast<uint8_t>(e);
}

// Listed in name-number order.
constexpr FunctionInfo kFunctions[] = {
    {.code = 1, .name_number = 1, .kind = K::kEmpty, .chain = kDefaultChain},
    {.code = 20,
     .name_number = 2,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .stock_selector = true,
     .chain = kDefaultChain,
     .evaluate = evaluate_stock_price},
    {.code = 21,
     .name_number = 3,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .stock_selector = true,
     .volume = true,
     .chain = kDefaultChain,
     .evaluate = evaluate_stock_volume},
    {.code = 24,
     .name_number = 4,
     .kind = K::kPerDay,
     .variant = variant(TargetPrice::kFirst),
     .smoothed = true,
     .stock_dependent = true,
     .chain = kWindowChain,
     .evaluate = evaluate_target_price},
    {.code = 25,
     .name_number = 5,
     .kind = K::kPerDay,
     .variant = variant(TargetPrice::kSecond),
     .smoothed = true,
     .stock_dependent = true,
     .chain = kWindowChain,
     .evaluate = evaluate_target_price},
    {.code = 40,
     .name_number = 6,
     .kind = K::kPerDay,
     .smoothed = true,
     .chain = kMathChain,
     .evaluate = evaluate_column_math},
    {.code = 26,
     .name_number = 7,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .stock_selector = true,
     .volume = true,
     .truncated = true,
     .chain = kDefaultChain,
     .evaluate = evaluate_stock_volume},
    {.code = 100,
     .name_number = 8,
     .kind = K::kPerDay,
     .variant = variant(VolumeTrend::kOnBalance),
     .smoothed = true,
     .stock_dependent = true,
     .chain = kNoChain,
     .evaluate = evaluate_volume_trend},
    {.code = 101,
     .name_number = 9,
     .kind = K::kPerDay,
     .variant = variant(VolumeTrend::kPriceVolume),
     .smoothed = true,
     .stock_dependent = true,
     .chain = kNoChain,
     .evaluate = evaluate_volume_trend},
    {.code = 102,
     .name_number = 10,
     .kind = K::kPerDay,
     .variant = variant(VolumeTrend::kNegativeIndex),
     .smoothed = true,
     .stock_dependent = true,
     .chain = kNoChain,
     .evaluate = evaluate_volume_trend},
    {.code = 103,
     .name_number = 11,
     .kind = K::kPerDay,
     .variant = variant(VolumeTrend::kPositiveIndex),
     .smoothed = true,
     .stock_dependent = true,
     .chain = kNoChain,
     .evaluate = evaluate_volume_trend},
    {.code = 140,
     .name_number = 12,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .graph = kPercent,
     .chain = kSingleChain,
     .evaluate = evaluate_rsi},
    {.code = 180,
     .name_number = 13,
     .kind = K::kComparison,
     .variant = variant(ComparisonKind::kPrice),
     .comparison_table = true,
     .graph = kTableOnly,
     .chain = kCompareChain,
     .evaluate = evaluate_comparison},
    {.code = 181,
     .name_number = 14,
     .kind = K::kComparison,
     .variant = variant(ComparisonKind::kVolume),
     .comparison_table = true,
     .graph = kTableOnly,
     .chain = kCompareChain,
     .evaluate = evaluate_comparison},
    {.code = 53,
     .name_number = 15,
     .kind = K::kPerDay,
     .smoothed = true,
     .chain = kOscChain,
     .evaluate = evaluate_oscillator},
    {.code = 82,
     .name_number = 16,
     .kind = K::kPerDay,
     .variant = variant(BreadthLine::kAdvancingVolume),
     .smoothed = true,
     .chain = kNoChain,
     .evaluate = evaluate_breadth},
    {.code = 83,
     .name_number = 17,
     .kind = K::kPerDay,
     .variant = variant(BreadthLine::kDecliningVolume),
     .smoothed = true,
     .chain = kNoChain,
     .evaluate = evaluate_breadth},
    {.code = 85,
     .name_number = 18,
     .kind = K::kPerDay,
     .variant = variant(BreadthLine::kArmsIndex),
     .smoothed = true,
     .chain = kNoChain,
     .evaluate = evaluate_breadth},
    {.code = 80,
     .name_number = 19,
     .kind = K::kPerDay,
     .variant = variant(BreadthLine::kAdvances),
     .smoothed = true,
     .chain = kNoChain,
     .evaluate = evaluate_breadth},
    {.code = 81,
     .name_number = 20,
     .kind = K::kPerDay,
     .variant = variant(BreadthLine::kDeclines),
     .smoothed = true,
     .chain = kNoChain,
     .evaluate = evaluate_breadth},
    {.code = 41,
     .name_number = 21,
     .kind = K::kChange,
     .variant = variant(ColumnChange::kDifference),
     .chain = kChangeChain,
     .evaluate = evaluate_column_change},
    {.code = 42,
     .name_number = 22,
     .kind = K::kChange,
     .variant = variant(ColumnChange::kPercent),
     .chain = kChangeChain,
     .evaluate = evaluate_column_change},
    {.code = 43,
     .name_number = 23,
     .kind = K::kChange,
     .variant = variant(ColumnChange::kVersusAverage),
     .chain = kChangeChain,
     .evaluate = evaluate_column_change},
    {.code = 50,
     .name_number = 24,
     .kind = K::kPerDay,
     .smoothed = true,
     .chain = kSumChain,
     .evaluate = evaluate_summation},
    {.code = 44,
     .name_number = 25,
     .kind = K::kChange,
     .variant = variant(ColumnChange::kLogic),
     .chain = kChangeChain,
     .evaluate = evaluate_column_change},
    {.code = 51,
     .name_number = 26,
     .kind = K::kPerDay,
     .variant = variant(MomentumLine::kMomentum),
     .smoothed = true,
     .chain = kSourceChain,
     .evaluate = evaluate_momentum},
    {.code = 54,
     .name_number = 27,
     .kind = K::kPerDay,
     .smoothed = true,
     .weekly = true,
     .graph = kPercent,
     .chain = kSingleChain,
     .evaluate = evaluate_relative_strength},
    {.code = 30,
     .name_number = 28,
     .kind = K::kPerDay,
     .smoothed = true,
     .chain = kSourceChain,
     .evaluate = evaluate_std_deviation},
    {.code = 121,
     .name_number = 29,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .chain = kIndicatorChain,
     .evaluate = evaluate_wvad},
    {.code = 120,
     .name_number = 30,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .chain = kSingleChain,
     .evaluate = evaluate_ease_of_movement},
    {.code = 150,
     .name_number = 31,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .chain = kIndicatorChain,
     .evaluate = evaluate_cci},
    {.code = 151,
     .name_number = 32,
     .kind = K::kPerDay,
     .variant = variant(DirectionalLine::kMovement),
     .smoothed = true,
     .stock_dependent = true,
     .graph = kPercent,
     .chain = kIndicatorChain,
     .evaluate = evaluate_directional},
    {.code = 161,
     .name_number = 33,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .graph = kPercent,
     .chain = kSingleChain,
     .evaluate = evaluate_stochastic},
    {.code = 110,
     .name_number = 34,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .chain = kSingleChain,
     .evaluate = evaluate_volume_accumulator},
    {.code = 152,
     .name_number = 35,
     .kind = K::kPerDay,
     .variant = variant(DirectionalLine::kPositive),
     .smoothed = true,
     .stock_dependent = true,
     .graph = {.fixed = true, .low = 0, .high = 10000, .mark = 'P'},
     .chain = kIndicatorChain,
     .evaluate = evaluate_directional},
    {.code = 153,
     .name_number = 36,
     .kind = K::kPerDay,
     .variant = variant(DirectionalLine::kNegative),
     .smoothed = true,
     .stock_dependent = true,
     .graph = {.fixed = true, .low = 0, .high = 10000, .mark = 'M'},
     .chain = kIndicatorChain,
     .evaluate = evaluate_directional},
    {.code = 52,
     .name_number = 37,
     .kind = K::kPerDay,
     .variant = variant(MomentumLine::kRateOfChange),
     .smoothed = true,
     .chain = kSourceChain,
     .evaluate = evaluate_momentum},
    {.code = 182,
     .name_number = 38,
     .kind = K::kComparison,
     .variant = variant(ComparisonKind::kEarnings),
     .comparison_table = true,
     .earnings = true,
     .graph = kTableOnly,
     .chain = kCompareChain,
     .evaluate = evaluate_comparison},
    {.code = 183,
     .name_number = 39,
     .kind = K::kComparison,
     .variant = variant(ComparisonKind::kPriceEarnings),
     .comparison_table = true,
     .earnings = true,
     .graph = kTableOnly,
     .chain = kCompareChain,
     .evaluate = evaluate_comparison},
    {.code = 22,
     .name_number = 40,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .earnings = true,
     .chain = kWindowChain,
     .evaluate = evaluate_stock_earnings},
    {.code = 23,
     .name_number = 41,
     .kind = K::kPerDay,
     .smoothed = true,
     .stock_dependent = true,
     .earnings = true,
     .chain = kWindowChain,
     .evaluate = evaluate_stock_pe},
    {.code = 31, .name_number = 42, .kind = K::kNotes, .graph = {.use = GraphUse::kNotes}, .chain = kNoChain},
};

// The codes without a name of their own. 0 is an empty slot; 32 ends a
// table and chains the graph to the next table; 170 ends a table; any other
// code is "NULL" and computes nothing, from 180 on making a comparison table.
constexpr FunctionInfo kEmptySlot{.code = 0,
                                  .name_number = 0,
                                  .kind = K::kEmpty,
                                  .graph = {.use = GraphUse::kSkipped},
                                  .chain = kDefaultChain};
// The kind is kEmpty, so evaluation of this table stops here just as at an empty slot, while
// graph.use tells the display to go on with the next table.
constexpr FunctionInfo kGraphChain{
    .code = 32, .name_number = 0, .kind = K::kEmpty, .graph = {.use = GraphUse::kChain}, .chain = kNoChain};
// Needs a record of its own because 170 lies below kFirstComparisonCode and would otherwise
// resolve to kUnlisted, whose kind does not end the table. Its graph field keeps the defaults,
// unlike that of code 0.
constexpr FunctionInfo kTableEnd{.code = 170, .name_number = 0, .kind = K::kEmpty, .chain = kDefaultChain};
// One record stands for many codes, so its code field is -1 and not the code that was asked for; a
// caller that needs the number must keep its own. The evaluate pointer stays null and must not be
// called.
constexpr FunctionInfo kUnlisted{.code = -1, .name_number = 0, .kind = K::kUnlisted, .chain = kDefaultChain};
// Differs from kUnlisted in what the displays see: it still counts as a comparison table and is
// not plotted, and it offers no OTHER windows.
constexpr FunctionInfo kUnlistedComparison{.code = -1,
                                           .name_number = 0,
                                           .kind = K::kUnlisted,
                                           .comparison_table = true,
                                           .graph = kTableOnly,
                                           .chain = kNoChain};
// Applied only after the index lookup has failed, so the listed codes 180..183 never reach it; 184
// or 250 do.
constexpr int kFirstComparisonCode = 180;

// Every name 1..42 has exactly one entry, in name-number order, and no code
// is listed twice.
constexpr bool names_complete() {
  // Must equal 42, one less than kFunctionNames, because name 0 belongs to the shared records
  // outside kFunctions.
  constexpr int n = static_cast<int>(std::size(kFunctions));
  if (n != kFunctionNames - 1) return false;
  for (int i = 0; i < n; ++i) {
    // Position i must hold name i + 1, which gives order, completeness and uniqueness in one test:
    // position 0 holds name 1, position 41 holds name 42.
    if (kFunctions[i].name_number != i + 1) return false;
    // These bounds keep the subscripts of kIndexOfCode inside its 200 elements. Code 0 is refused
    // as well, since function_info answers it before consulting the index. A code of 200 or more
    // needs both this limit and the array size raised.
    if (kFunctions[i].code < 1 || kFunctions[i].code >= 200) return false;
    // Compares each entry with the earlier ones. Two entries with one code would otherwise leave
    // the later position in the index and make the earlier entry unreachable by code.
    for (int j = 0; j < i; ++j)
      if (kFunctions[j].code == kFunctions[i].code) return false;
  }
  return true;
}
// (Whether each computed function has its evaluator is a test: comparing a
// function's address with null is no constant expression in every build.)
static_assert(names_complete(), "every function name needs one entry");

// Entry of every code 0..199 (-1: not listed).
constexpr std::array<int8_t, 200> kIndexOfCode = [] {
  std::array<int8_t, 200> index{};
  // The marker has to be negative because 0 is a real position, that of code 1.
  index.fill(-1);
  // Code 20 sits at position 1, so index[20] becomes 1, and index[60] keeps -1. Positions are
  // stored as int8_t, which holds up to 127 and leaves ample room for 42 entries.
  for (size_t i = 0; i < std::size(kFunctions); ++i)
    index[static_cast<size_t>(kFunctions[i].code)] = static_cast<int8_t>(i);
  return index;
}();

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run and may be kept.
std::string_view function_name_text(int name_number) {
  // Numbers outside 0..42, such as -1 or 43, read as "NULL" instead of indexing past the array.
  if (name_number < 0 || name_number >= kFunctionNames) name_number = 0;
  return kNames[name_number];
}

// The reference is to static data, so callers may hold it. Examples: 20 gives the entry at
// position 1, 60 gives kUnlisted, 184 and 250 give kUnlistedComparison, and -5 gives kUnlisted.
const FunctionInfo& function_info(int code) {
  if (code == 0) return kEmptySlot;
  // Codes 0, 32 and 170 are answered before the index is read, so an entry for one of them in
  // kFunctions would never be returned from here.
  if (code == 32) return kGraphChain;
  if (code == 170) return kTableEnd;
  // The size is cast to int so that the comparison stays signed, and the test for a positive code
  // makes the later cast to size_t harmless for negative input.
  if (code > 0 && code < static_cast<int>(kIndexOfCode.size())) {
    const int i = kIndexOfCode[static_cast<size_t>(code)];
    if (i >= 0) return kFunctions[i];
  }
  return code >= kFirstComparisonCode ? kUnlistedComparison : kUnlisted;
}

// Covers the 42 named entries; the shared records for 0, 32, 170 and unlisted codes are not part
// of it.
std::span<const FunctionInfo> listed_functions() { return kFunctions; }

// Scans all entries and keeps the smallest matching code. names_complete allows a name number just
// one entry, so at most one code matches at present: 21 gives 41, and 41 gives 23.
int code_for_name_number(int name_number) {
  int best = -1;
  for (const FunctionInfo& f : kFunctions)
    if (f.name_number == name_number && (best < 0 || f.code < best)) best = f.code;
  // With no match, as for 0 or 43, the result is code 1, the listed "NULL" function. Going from
  // code to name number and back is therefore not exact for the shared records: 0, 32 and 170 have
  // name number 0 and come back as 1.
  return best < 0 ? 1 : best;
}

}  // namespace zeb
