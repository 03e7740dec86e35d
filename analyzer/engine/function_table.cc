#include "analyzer/engine/function_table.h"

#include <algorithm>

#include "analyzer/engine/breadth.h"
#include "analyzer/engine/column_functions.h"
#include "analyzer/engine/comparisons.h"
#include "analyzer/engine/directional.h"
#include "analyzer/engine/oscillators.h"
#include "analyzer/engine/price_functions.h"
#include "analyzer/engine/relative_strength.h"
#include "analyzer/engine/volume_indicators.h"

namespace zeb {
namespace {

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
using U = ParamUse;
using K = FunctionKind;

constexpr W kDefaultChain[] = {W::kValueTypeList, W::kWindowPeriod, W::kWindowOffset, W::kStock};
constexpr W kWindowChain[] = {W::kValueTypeList, W::kWindowPeriod, W::kWindowOffset};
constexpr W kMathChain[] = {W::kMathOperationList, W::kFirstOperand, W::kSecondOperand,
                            W::kConstant};
constexpr W kChangeChain[] = {W::kChangeSource, W::kChangeFunctionList, W::kAbsoluteValue};
constexpr W kSumChain[] = {W::kChangeSource, W::kChangeFunctionList, W::kSummationPeriod};
constexpr W kSourceChain[] = {W::kSourceColumn, W::kPeriod};
constexpr W kOscChain[] = {W::kSourceColumn, W::kPeriod, W::kPeriod2};
constexpr W kIndicatorChain[] = {W::kIndicatorPeriod, W::kSmoothingPeriod};
constexpr W kSingleChain[] = {W::kSinglePeriod};
constexpr W kCompareChain[] = {W::kValue1TypeList, W::kValue1Period, W::kValue1Offset,
                               W::kValue2TypeList, W::kValue2Period, W::kValue2Offset};

constexpr std::array<U, 5> kNoWords = {U::kNone, U::kNone, U::kNone, U::kNone, U::kNone};
constexpr std::array<U, 5> kSelectorWords = {U::kStockSelector, U::kNone, U::kValueType,
                                             U::kWindowStart, U::kWindowEnd};
constexpr std::array<U, 5> kWindowWords = {U::kNone, U::kNone, U::kValueType, U::kWindowStart,
                                           U::kWindowEnd};
constexpr std::array<U, 5> kMathWords = {U::kNone, U::kConstantHundredths, U::kMathOperation,
                                         U::kColumnA, U::kColumnBOrConstant};
constexpr std::array<U, 5> kChangeWords = {U::kNone, U::kNone, U::kSourceColumn0,
                                           U::kChangeFunction, U::kAbsoluteValue};
constexpr std::array<U, 5> kSumWords = {U::kNone, U::kNone, U::kSourceColumn0,
                                        U::kChangeFunction, U::kPeriod};
constexpr std::array<U, 5> kSourceWords = {U::kPeriod, U::kNone, U::kNone, U::kSourceColumn1,
                                           U::kNone};
constexpr std::array<U, 5> kOscWords = {U::kPeriod, U::kNone, U::kNone, U::kSourceColumn1,
                                        U::kSecondPeriod};
constexpr std::array<U, 5> kIndicatorWords = {U::kSmoothingPeriod, U::kNone, U::kNone,
                                              U::kPeriod, U::kNone};
constexpr std::array<U, 5> kPeriodWords = {U::kPeriod, U::kNone, U::kNone, U::kNone, U::kNone};
constexpr std::array<U, 5> kCompareWords = {U::kValue2Start, U::kValue2End, U::kValue1Type,
                                            U::kValue1Start, U::kValue1End};

constexpr GraphRange kFree{};
constexpr GraphRange kPercent{true, 0, 10000};

struct Flags {
  bool smoothed = false, weekly = false, stock_dependent = false, selector = false,
       volume = false, truncated = false;
};

constexpr FunctionInfo entry(int code, int name, K kind, Flags f, GraphRange range,
                             std::array<U, 5> words, std::span<const W> chain, Evaluator e) {
  return FunctionInfo{static_cast<int16_t>(code), static_cast<int8_t>(name), kind,
                      f.smoothed, f.weekly, f.stock_dependent, f.selector, f.volume,
                      f.truncated, range, words, chain, e};
}

constexpr Flags kDay{.smoothed = true};
constexpr Flags kStockDay{.smoothed = true, .stock_dependent = true};

// Listed in name-number order.
const FunctionInfo kFunctions[] = {
    entry(1, 1, K::kEmpty, {}, kFree, kNoWords, kDefaultChain, nullptr),
    entry(20, 2, K::kPerDay, {.smoothed = true, .stock_dependent = true, .selector = true},
          kFree, kSelectorWords, kDefaultChain, evaluate_stock_price),
    entry(21, 3, K::kPerDay,
          {.smoothed = true, .stock_dependent = true, .selector = true, .volume = true}, kFree,
          kSelectorWords, kDefaultChain, evaluate_stock_volume),
    entry(24, 4, K::kPerDay, kStockDay, kFree, kWindowWords, kWindowChain, evaluate_target_price),
    entry(25, 5, K::kPerDay, kStockDay, kFree, kWindowWords, kWindowChain, evaluate_target_price),
    entry(40, 6, K::kPerDay, kDay, kFree, kMathWords, kMathChain, evaluate_column_math),
    entry(26, 7, K::kPerDay,
          {.smoothed = true, .stock_dependent = true, .selector = true, .volume = true,
           .truncated = true},
          kFree, kSelectorWords, kDefaultChain, evaluate_stock_volume),
    entry(100, 8, K::kPerDay, kStockDay, kFree, kNoWords, {}, evaluate_volume_trend),
    entry(101, 9, K::kPerDay, kStockDay, kFree, kNoWords, {}, evaluate_volume_trend),
    entry(102, 10, K::kPerDay, kStockDay, kFree, kNoWords, {}, evaluate_volume_trend),
    entry(103, 11, K::kPerDay, kStockDay, kFree, kNoWords, {}, evaluate_volume_trend),
    entry(140, 12, K::kPerDay, kStockDay, kPercent, kPeriodWords, kSingleChain, evaluate_rsi),
    entry(180, 13, K::kComparison, {}, kFree, kCompareWords, kCompareChain, evaluate_comparison),
    entry(181, 14, K::kComparison, {}, kFree, kCompareWords, kCompareChain, evaluate_comparison),
    entry(53, 15, K::kPerDay, kDay, kFree, kOscWords, kOscChain, evaluate_oscillator),
    entry(82, 16, K::kPerDay, kDay, kFree, kNoWords, {}, evaluate_breadth),
    entry(83, 17, K::kPerDay, kDay, kFree, kNoWords, {}, evaluate_breadth),
    entry(85, 18, K::kPerDay, kDay, kFree, kNoWords, {}, evaluate_breadth),
    entry(80, 19, K::kPerDay, kDay, kFree, kNoWords, {}, evaluate_breadth),
    entry(81, 20, K::kPerDay, kDay, kFree, kNoWords, {}, evaluate_breadth),
    entry(41, 21, K::kChange, {}, kFree, kChangeWords, kChangeChain, evaluate_column_change),
    entry(42, 22, K::kChange, {}, kFree, kChangeWords, kChangeChain, evaluate_column_change),
    entry(43, 23, K::kChange, {}, kFree, kChangeWords, kChangeChain, evaluate_column_change),
    entry(50, 24, K::kPerDay, kDay, kFree, kSumWords, kSumChain, evaluate_summation),
    entry(44, 25, K::kChange, {}, kFree, kChangeWords, kChangeChain, evaluate_column_change),
    entry(51, 26, K::kPerDay, kDay, kFree, kSourceWords, kSourceChain, evaluate_momentum),
    entry(54, 27, K::kPerDay, {.smoothed = true, .weekly = true}, kPercent, kPeriodWords,
          kSingleChain, evaluate_relative_strength),
    entry(30, 28, K::kPerDay, kDay, kFree, kSourceWords, kSourceChain, evaluate_std_deviation),
    entry(121, 29, K::kPerDay, kStockDay, kFree, kIndicatorWords, kIndicatorChain, evaluate_wvad),
    entry(120, 30, K::kPerDay, kStockDay, kFree, kPeriodWords, kSingleChain,
          evaluate_ease_of_movement),
    entry(150, 31, K::kPerDay, kStockDay, kFree, kIndicatorWords, kIndicatorChain, evaluate_cci),
    entry(151, 32, K::kPerDay, kStockDay, kPercent, kIndicatorWords, kIndicatorChain,
          evaluate_directional),
    entry(161, 33, K::kPerDay, kStockDay, kPercent, kPeriodWords, kSingleChain,
          evaluate_stochastic),
    entry(110, 34, K::kPerDay, kStockDay, kFree, kPeriodWords, kSingleChain,
          evaluate_volume_accumulator),
    entry(152, 35, K::kPerDay, kStockDay, kPercent, kIndicatorWords, kIndicatorChain,
          evaluate_directional),
    entry(153, 36, K::kPerDay, kStockDay, kPercent, kIndicatorWords, kIndicatorChain,
          evaluate_directional),
    entry(52, 37, K::kPerDay, kDay, kFree, kSourceWords, kSourceChain, evaluate_momentum),
    entry(182, 38, K::kComparison, {}, kFree, kCompareWords, kCompareChain, evaluate_comparison),
    entry(183, 39, K::kComparison, {}, kFree, kCompareWords, kCompareChain, evaluate_comparison),
    entry(22, 40, K::kPerDay, kStockDay, kFree, kWindowWords, kWindowChain,
          evaluate_stock_earnings),
    entry(23, 41, K::kPerDay, kStockDay, kFree, kWindowWords, kWindowChain, evaluate_stock_pe),
    entry(31, 42, K::kNotes, {}, kFree, kNoWords, {}, nullptr),
};

const FunctionInfo kEmptySlot = entry(0, 0, K::kEmpty, {}, kFree, kNoWords, kDefaultChain, nullptr);
const FunctionInfo kNullAlias = entry(32, 0, K::kEmpty, {}, kFree, kNoWords, {}, nullptr);
const FunctionInfo kUnlisted = entry(-1, 0, K::kUnlisted, {}, kFree, kNoWords, kDefaultChain,
                                     nullptr);

constexpr ParamWindowInfo kWindows[] = {
    // window, list?, number, rule, min, max, limit, step, word, second, line, ops
    {W::kMathOperationList, true, 4, StoreRule::kListItem, 1, 8, RangeLimit::kFixed, 1, 5, -1, "", -1},
    {W::kFirstOperand, false, 3, StoreRule::kWord, 0, 0, RangeLimit::kMaxColumnsLess1, 3, 6, -1,
     " COLUMN NUMBER = %d  ", -1},
    {W::kSecondOperand, false, 4, StoreRule::kWord, 0, 0, RangeLimit::kMaxColumnsLess1, 3, 7, -1,
     " COLUMN NUMBER = %d  ", 0},
    {W::kConstant, false, 4, StoreRule::kConstant, 0, 30000, RangeLimit::kFixed, 100, 7, 4,
     "  CONSTANT = %d.%2.2d   ", 1},
    {W::kChangeSource, false, 9, StoreRule::kWord, 0, 0, RangeLimit::kMaxColumnsLess1, 3, 5, -1,
     " COLUMN NUMBER = %d  ", -1},
    {W::kChangeFunctionList, true, 6, StoreRule::kListItem, 1, 6, RangeLimit::kFixed, 1, 6, -1, "", -1},
    {W::kAbsoluteValue, false, 11, StoreRule::kWord, 0, 1, RangeLimit::kFixed, 1, 7, -1, "", -1},
    {W::kSummationPeriod, false, 8, StoreRule::kWord, 0, 260, RangeLimit::kFixed, 10, 7, -1,
     "TIME PERIOD = %d DAYS    ", -1},
    {W::kSourceColumn, false, 10, StoreRule::kWord, 1, 0, RangeLimit::kMaxColumns, 3, 6, -1,
     " COLUMN NUMBER = %d  ", -1},
    {W::kPeriod, false, 8, StoreRule::kWord, 0, 260, RangeLimit::kFixed, 10, 3, -1,
     "TIME PERIOD = %d DAYS    ", -1},
    {W::kPeriod2, false, 8, StoreRule::kWord, 0, 260, RangeLimit::kFixed, 10, 7, -1,
     "TIME PERIOD 2 = %d DAYS  ", -1},
    {W::kIndicatorPeriod, false, 8, StoreRule::kWord, 0, 260, RangeLimit::kFixed, 10, 6, -1,
     "TIME PERIOD = %d DAYS    ", -1},
    {W::kSmoothingPeriod, false, 8, StoreRule::kWord, 0, 260, RangeLimit::kFixed, 10, 3, -1,
     "TIME PERIOD 2 = %d DAYS  ", -1},
    {W::kSinglePeriod, false, 7, StoreRule::kWord, 1, 260, RangeLimit::kFixed, 10, 3, -1,
     "TIME PERIOD = %d DAYS    ", -1},
    {W::kValue1TypeList, true, 7, StoreRule::kListItem, 1, 3, RangeLimit::kFixed, 1, 5, -1, "", -1},
    {W::kValue1Period, false, 12, StoreRule::kPeriod, 1, 260, RangeLimit::kFixed, 10, 6, 7,
     "TIME PERIOD = %d DAYS    ", -1},
    {W::kValue1Offset, false, 13, StoreRule::kOffset, 0, 260, RangeLimit::kFixed, 10, 6, 7,
     "TIME OFFSET = %d DAYS    ", -1},
    {W::kValue2TypeList, true, 8, StoreRule::kListItem, 1, 3, RangeLimit::kFixed, 1, 2, -1, "", -1},
    {W::kValue2Period, false, 12, StoreRule::kPeriod, 1, 260, RangeLimit::kFixed, 10, 3, 4,
     "TIME PERIOD 2 = %d DAYS  ", -1},
    {W::kValue2Offset, false, 13, StoreRule::kOffset, 0, 260, RangeLimit::kFixed, 10, 3, 4,
     "TIME OFFSET = %d DAYS    ", -1},
    {W::kValueTypeList, true, 5, StoreRule::kListItem, 1, 3, RangeLimit::kFixed, 1, 5, -1, "", -1},
    {W::kWindowPeriod, false, 5, StoreRule::kPeriod, 1, 260, RangeLimit::kFixed, 10, 6, 7,
     "TIME PERIOD = %d DAYS    ", -1},
    {W::kWindowOffset, false, 6, StoreRule::kOffset, 0, 260, RangeLimit::kFixed, 10, 6, 7,
     "TIME OFFSET = %d DAYS    ", -1},
    {W::kStock, false, 2, StoreRule::kWord, 0, 0, RangeLimit::kStocksPlus1, 4, 3, -1, "", -1},
};

}  // namespace

std::string_view function_name_text(int name_number) {
  if (name_number < 0 || name_number >= kFunctionNames) name_number = 0;
  return kNames[name_number];
}

const FunctionInfo& function_info(int code) {
  if (code == 0) return kEmptySlot;
  if (code == 32 || code == 170) return kNullAlias;
  for (const FunctionInfo& f : kFunctions)
    if (f.code == code) return f;
  return kUnlisted;
}

std::span<const FunctionInfo> listed_functions() { return kFunctions; }

int code_for_name_number(int name_number) {
  int best = -1;
  for (const FunctionInfo& f : kFunctions)
    if (f.name_number == name_number && (best < 0 || f.code < best)) best = f.code;
  return best < 0 ? 1 : best;
}

const ParamWindowInfo& param_window_info(ParamWindow w) {
  for (const ParamWindowInfo& i : kWindows)
    if (i.window == w) return i;
  return kWindows[0];
}

}  // namespace zeb
