/*
 * Holds the constant tables that describe the analysis functions, their parameter windows and the
 * selection lists, with the lookups into them. A function code leads through function_info to an
 * entry giving its evaluator, its flags and the chain of windows that edit its column, and
 * param_window_info turns a link of that chain into a window description. For such a window
 * param_window_opens decides whether it applies to the column, param_start_value reads the
 * column's words into the value to show, and param_store writes a chosen value back, so those two
 * must stay inverse to each other. Several tables are indexed by position, which makes their order
 * part of the contract.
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

// Indexed by name number and padded to 23 characters. Entries 0 and 1 read the same but differ in
// use: 0 serves codes without a name of their own, while 1 belongs to code 1 and is the first item
// of the function selection list, which starts at kNames + 1.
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

// The OTHER chains.
constexpr W kDefaultChain[] = {W::kValueTypeList, W::kWindowPeriod, W::kWindowOffset, W::kStock};
// The default chain without the stock window, for functions that read the evaluated stock whatever
// word 3 holds.
constexpr W kWindowChain[] = {W::kValueTypeList, W::kWindowPeriod, W::kWindowOffset};
// Names both the second operand and the constant, although a column uses one of them. The
// operation chosen in the first window lands in word 5, and param_window_opens then lets exactly
// one of the two through, so the operation list has to come first.
constexpr W kMathChain[] = {W::kMathOperationList, W::kFirstOperand, W::kSecondOperand,
                            W::kConstant};
constexpr W kChangeChain[] = {W::kChangeSource, W::kChangeFunctionList, W::kAbsoluteValue};
// Differs from the change chain in its last window alone: word 7 holds a number of days here and a
// yes/no flag there.
constexpr W kSumChain[] = {W::kChangeSource, W::kChangeFunctionList, W::kSummationPeriod};
constexpr W kSourceChain[] = {W::kSourceColumn, W::kPeriod};
constexpr W kOscChain[] = {W::kSourceColumn, W::kPeriod, W::kPeriod2};
// The first window edits word 6 and the second word 3, so the order on screen is the reverse of
// the word order. kIndicatorWords below describes the same two words.
constexpr W kIndicatorChain[] = {W::kIndicatorPeriod, W::kSmoothingPeriod};
constexpr W kSingleChain[] = {W::kSinglePeriod};
// Value 1 is asked for first although it lies in the later words 5 to 7. Within each value the
// period comes before the offset, because storing an offset shifts the window whose length the
// period has set.
constexpr W kCompareChain[] = {W::kValue1TypeList, W::kValue1Period, W::kValue1Offset,
                               W::kValue2TypeList, W::kValue2Period, W::kValue2Offset};
constexpr std::span<const W> kNoChain{};

// Meanings of words 3..7.
using Words = std::array<U, 5>;
// Index 0 of a Words array stands for word 3 and index 4 for word 7.
constexpr Words kNoWords = {U::kNone, U::kNone, U::kNone, U::kNone, U::kNone};
constexpr Words kSelectorWords = {U::kStockSelector, U::kNone, U::kValueType, U::kWindowStart,
                                  U::kWindowEnd};
constexpr Words kWindowWords = {U::kNone, U::kNone, U::kValueType, U::kWindowStart, U::kWindowEnd};
// A constant operand is split over two words: the whole part in word 7, which otherwise names
// column B, and the hundredths in word 4. 12.50 is stored as 12 and 50.
constexpr Words kMathWords = {U::kNone, U::kConstantHundredths, U::kMathOperation, U::kColumnA,
                              U::kColumnBOrConstant};
// The source column counts from 0 here and in kSumWords, but from 1 in kSourceWords and kOscWords.
// Column 3 is therefore stored as 2 in word 5 of a change column and as 3 in word 6 of a momentum
// column.
constexpr Words kChangeWords = {U::kNone, U::kNone, U::kSourceColumn0, U::kChangeFunction,
                                U::kAbsoluteValue};
constexpr Words kSumWords = {U::kNone, U::kNone, U::kSourceColumn0, U::kChangeFunction,
                             U::kPeriod};
constexpr Words kSourceWords = {U::kPeriod, U::kNone, U::kNone, U::kSourceColumn1, U::kNone};
constexpr Words kOscWords = {U::kPeriod, U::kNone, U::kNone, U::kSourceColumn1, U::kSecondPeriod};
constexpr Words kIndicatorWords = {U::kSmoothingPeriod, U::kNone, U::kNone, U::kPeriod, U::kNone};
constexpr Words kPeriodWords = {U::kPeriod, U::kNone, U::kNone, U::kNone, U::kNone};
// Five words cannot show all six settings of a comparison. The type of value 2 is missing here
// because it lies in word 2, the graph word, which is also where the colour window writes;
// comparison functions are marked kTableOnly.
constexpr Words kCompareWords = {U::kValue2Start, U::kValue2End, U::kValue1Type, U::kValue1Start,
                                 U::kValue1End};

// Graph treatment (entries without one are plotted, GraphInfo{}).
constexpr GraphInfo kPercent{.fixed = true, .low = 0, .high = 10000};
constexpr GraphInfo kTableOnly{.use = GraphUse::kTable};

// Reduces an enumerator of any evaluator family to the byte kept in the entry. The number has a
// meaning only together with that entry's evaluator, which casts it back to its own enum as
// evaluate_directional does. Reordering such an enum is harmless as long as both sides are rebuilt
// from it.
template <class E>
constexpr uint8_t variant(E e) {
  return static_cast<uint8_t>(e);
}

// Listed in name-number order.
constexpr FunctionInfo kFunctions[] = {
    {.code = 1, .name_number = 1, .kind = K::kEmpty, .words = kNoWords, .chain = kDefaultChain},
    {.code = 20, .name_number = 2, .kind = K::kPerDay, .smoothed = true, .stock_dependent = true,
     .stock_selector = true, .words = kSelectorWords, .chain = kDefaultChain,
     .evaluate = evaluate_stock_price},
    {.code = 21, .name_number = 3, .kind = K::kPerDay, .smoothed = true, .stock_dependent = true,
     .stock_selector = true, .volume = true, .words = kSelectorWords, .chain = kDefaultChain,
     .evaluate = evaluate_stock_volume},
    {.code = 24, .name_number = 4, .kind = K::kPerDay, .variant = variant(TargetPrice::kFirst),
     .smoothed = true, .stock_dependent = true, .words = kWindowWords, .chain = kWindowChain,
     .evaluate = evaluate_target_price},
    {.code = 25, .name_number = 5, .kind = K::kPerDay, .variant = variant(TargetPrice::kSecond),
     .smoothed = true, .stock_dependent = true, .words = kWindowWords, .chain = kWindowChain,
     .evaluate = evaluate_target_price},
    {.code = 40, .name_number = 6, .kind = K::kPerDay, .smoothed = true, .words = kMathWords,
     .chain = kMathChain, .evaluate = evaluate_column_math},
    {.code = 26, .name_number = 7, .kind = K::kPerDay, .smoothed = true, .stock_dependent = true,
     .stock_selector = true, .volume = true, .truncated = true, .words = kSelectorWords,
     .chain = kDefaultChain, .evaluate = evaluate_stock_volume},
    {.code = 100, .name_number = 8, .kind = K::kPerDay, .variant = variant(VolumeTrend::kOnBalance),
     .smoothed = true, .stock_dependent = true, .words = kNoWords, .chain = kNoChain,
     .evaluate = evaluate_volume_trend},
    {.code = 101, .name_number = 9, .kind = K::kPerDay,
     .variant = variant(VolumeTrend::kPriceVolume), .smoothed = true, .stock_dependent = true,
     .words = kNoWords, .chain = kNoChain, .evaluate = evaluate_volume_trend},
    {.code = 102, .name_number = 10, .kind = K::kPerDay,
     .variant = variant(VolumeTrend::kNegativeIndex), .smoothed = true, .stock_dependent = true,
     .words = kNoWords, .chain = kNoChain, .evaluate = evaluate_volume_trend},
    {.code = 103, .name_number = 11, .kind = K::kPerDay,
     .variant = variant(VolumeTrend::kPositiveIndex), .smoothed = true, .stock_dependent = true,
     .words = kNoWords, .chain = kNoChain, .evaluate = evaluate_volume_trend},
    {.code = 140, .name_number = 12, .kind = K::kPerDay, .smoothed = true,
     .stock_dependent = true, .graph = kPercent, .words = kPeriodWords, .chain = kSingleChain,
     .evaluate = evaluate_rsi},
    {.code = 180, .name_number = 13, .kind = K::kComparison,
     .variant = variant(ComparisonKind::kPrice), .comparison_table = true, .graph = kTableOnly,
     .words = kCompareWords, .chain = kCompareChain, .evaluate = evaluate_comparison},
    {.code = 181, .name_number = 14, .kind = K::kComparison,
     .variant = variant(ComparisonKind::kVolume), .comparison_table = true, .graph = kTableOnly,
     .words = kCompareWords, .chain = kCompareChain, .evaluate = evaluate_comparison},
    {.code = 53, .name_number = 15, .kind = K::kPerDay, .smoothed = true, .words = kOscWords,
     .chain = kOscChain, .evaluate = evaluate_oscillator},
    {.code = 82, .name_number = 16, .kind = K::kPerDay,
     .variant = variant(BreadthLine::kAdvancingVolume), .smoothed = true, .words = kNoWords,
     .chain = kNoChain, .evaluate = evaluate_breadth},
    {.code = 83, .name_number = 17, .kind = K::kPerDay,
     .variant = variant(BreadthLine::kDecliningVolume), .smoothed = true, .words = kNoWords,
     .chain = kNoChain, .evaluate = evaluate_breadth},
    {.code = 85, .name_number = 18, .kind = K::kPerDay, .variant = variant(BreadthLine::kArmsIndex),
     .smoothed = true, .words = kNoWords, .chain = kNoChain, .evaluate = evaluate_breadth},
    {.code = 80, .name_number = 19, .kind = K::kPerDay, .variant = variant(BreadthLine::kAdvances),
     .smoothed = true, .words = kNoWords, .chain = kNoChain, .evaluate = evaluate_breadth},
    {.code = 81, .name_number = 20, .kind = K::kPerDay, .variant = variant(BreadthLine::kDeclines),
     .smoothed = true, .words = kNoWords, .chain = kNoChain, .evaluate = evaluate_breadth},
    {.code = 41, .name_number = 21, .kind = K::kChange,
     .variant = variant(ColumnChange::kDifference), .words = kChangeWords, .chain = kChangeChain,
     .evaluate = evaluate_column_change},
    {.code = 42, .name_number = 22, .kind = K::kChange, .variant = variant(ColumnChange::kPercent),
     .words = kChangeWords, .chain = kChangeChain, .evaluate = evaluate_column_change},
    {.code = 43, .name_number = 23, .kind = K::kChange,
     .variant = variant(ColumnChange::kVersusAverage), .words = kChangeWords,
     .chain = kChangeChain, .evaluate = evaluate_column_change},
    {.code = 50, .name_number = 24, .kind = K::kPerDay, .smoothed = true, .words = kSumWords,
     .chain = kSumChain, .evaluate = evaluate_summation},
    {.code = 44, .name_number = 25, .kind = K::kChange, .variant = variant(ColumnChange::kLogic),
     .words = kChangeWords, .chain = kChangeChain, .evaluate = evaluate_column_change},
    {.code = 51, .name_number = 26, .kind = K::kPerDay, .variant = variant(MomentumLine::kMomentum),
     .smoothed = true, .words = kSourceWords, .chain = kSourceChain, .evaluate = evaluate_momentum},
    {.code = 54, .name_number = 27, .kind = K::kPerDay, .smoothed = true, .weekly = true,
     .graph = kPercent, .words = kPeriodWords, .chain = kSingleChain,
     .evaluate = evaluate_relative_strength},
    {.code = 30, .name_number = 28, .kind = K::kPerDay, .smoothed = true, .words = kSourceWords,
     .chain = kSourceChain, .evaluate = evaluate_std_deviation},
    {.code = 121, .name_number = 29, .kind = K::kPerDay, .smoothed = true,
     .stock_dependent = true, .words = kIndicatorWords, .chain = kIndicatorChain,
     .evaluate = evaluate_wvad},
    {.code = 120, .name_number = 30, .kind = K::kPerDay, .smoothed = true,
     .stock_dependent = true, .words = kPeriodWords, .chain = kSingleChain,
     .evaluate = evaluate_ease_of_movement},
    {.code = 150, .name_number = 31, .kind = K::kPerDay, .smoothed = true,
     .stock_dependent = true, .words = kIndicatorWords, .chain = kIndicatorChain,
     .evaluate = evaluate_cci},
    {.code = 151, .name_number = 32, .kind = K::kPerDay,
     .variant = variant(DirectionalLine::kMovement), .smoothed = true, .stock_dependent = true,
     .graph = kPercent, .words = kIndicatorWords, .chain = kIndicatorChain,
     .evaluate = evaluate_directional},
    {.code = 161, .name_number = 33, .kind = K::kPerDay, .smoothed = true,
     .stock_dependent = true, .graph = kPercent, .words = kPeriodWords, .chain = kSingleChain,
     .evaluate = evaluate_stochastic},
    {.code = 110, .name_number = 34, .kind = K::kPerDay, .smoothed = true,
     .stock_dependent = true, .words = kPeriodWords, .chain = kSingleChain,
     .evaluate = evaluate_volume_accumulator},
    {.code = 152, .name_number = 35, .kind = K::kPerDay,
     .variant = variant(DirectionalLine::kPositive), .smoothed = true, .stock_dependent = true,
     .graph = {.fixed = true, .low = 0, .high = 10000, .mark = 'P'}, .words = kIndicatorWords,
     .chain = kIndicatorChain, .evaluate = evaluate_directional},
    {.code = 153, .name_number = 36, .kind = K::kPerDay,
     .variant = variant(DirectionalLine::kNegative), .smoothed = true, .stock_dependent = true,
     .graph = {.fixed = true, .low = 0, .high = 10000, .mark = 'M'}, .words = kIndicatorWords,
     .chain = kIndicatorChain, .evaluate = evaluate_directional},
    {.code = 52, .name_number = 37, .kind = K::kPerDay,
     .variant = variant(MomentumLine::kRateOfChange), .smoothed = true, .words = kSourceWords,
     .chain = kSourceChain, .evaluate = evaluate_momentum},
    {.code = 182, .name_number = 38, .kind = K::kComparison,
     .variant = variant(ComparisonKind::kEarnings), .comparison_table = true, .earnings = true,
     .graph = kTableOnly, .words = kCompareWords, .chain = kCompareChain,
     .evaluate = evaluate_comparison},
    {.code = 183, .name_number = 39, .kind = K::kComparison,
     .variant = variant(ComparisonKind::kPriceEarnings), .comparison_table = true,
     .earnings = true, .graph = kTableOnly, .words = kCompareWords, .chain = kCompareChain,
     .evaluate = evaluate_comparison},
    {.code = 22, .name_number = 40, .kind = K::kPerDay, .smoothed = true, .stock_dependent = true,
     .earnings = true, .words = kWindowWords, .chain = kWindowChain,
     .evaluate = evaluate_stock_earnings},
    {.code = 23, .name_number = 41, .kind = K::kPerDay, .smoothed = true, .stock_dependent = true,
     .earnings = true, .words = kWindowWords, .chain = kWindowChain, .evaluate = evaluate_stock_pe},
    {.code = 31, .name_number = 42, .kind = K::kNotes, .graph = {.use = GraphUse::kNotes},
     .words = kNoWords, .chain = kNoChain},
};

// The codes without a name of their own. 0 is an empty slot; 32 ends a
// table and chains the graph to the next table; 170 ends a table; any other
// code is "NULL" and computes nothing, from 180 on making a comparison table.
constexpr FunctionInfo kEmptySlot{.code = 0, .name_number = 0, .kind = K::kEmpty,
                                  .graph = {.use = GraphUse::kSkipped}, .words = kNoWords,
                                  .chain = kDefaultChain};
constexpr FunctionInfo kGraphChain{.code = 32, .name_number = 0, .kind = K::kEmpty,
                                   .graph = {.use = GraphUse::kChain}, .words = kNoWords,
                                   .chain = kNoChain};
// Shares the kind kEmpty with codes 0, 1 and 32, and that kind is what makes evaluate_table zero
// the column and leave its loop. Columns after it are not evaluated.
constexpr FunctionInfo kTableEnd{.code = 170, .name_number = 0, .kind = K::kEmpty,
                                 .words = kNoWords, .chain = kDefaultChain};
// Its kind is not kEmpty, so evaluate_table goes on to the following columns instead of stopping
// at an unknown code.
constexpr FunctionInfo kUnlisted{.code = -1, .name_number = 0, .kind = K::kUnlisted,
                                 .words = kNoWords, .chain = kDefaultChain};
constexpr FunctionInfo kUnlistedComparison{.code = -1, .name_number = 0, .kind = K::kUnlisted,
                                           .comparison_table = true, .graph = kTableOnly,
                                           .words = kNoWords, .chain = kNoChain};
constexpr int kFirstComparisonCode = 180;

// Every name 1..42 has exactly one entry, in name-number order, and no code
// is listed twice.
constexpr bool names_complete() {
  // Runs at compile time, so a badly edited table fails the build. The expected size is one less
  // than the number of names because name 0 has no entry here.
  constexpr int n = static_cast<int>(std::size(kFunctions));
  if (n != kFunctionNames - 1) return false;
  for (int i = 0; i < n; ++i) {
    if (kFunctions[i].name_number != i + 1) return false;
    // Codes must stay within 1..199, as each is used as an index into the 200 entries of
    // kIndexOfCode.
    if (kFunctions[i].code < 1 || kFunctions[i].code >= 200) return false;
    // With a code listed twice, the later entry would replace the earlier one in kIndexOfCode and
    // the earlier function could not be reached by its code.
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
  // Maps a code to its position in kFunctions, so a lookup needs no search. Code 20 is the second
  // entry and maps to 1; code 27 is not listed and stays -1. The signed byte has room for
  // positions up to 127.
  std::array<int8_t, 200> index{};
  index.fill(-1);
  for (size_t i = 0; i < std::size(kFunctions); ++i)
    index[static_cast<size_t>(kFunctions[i].code)] = static_cast<int8_t>(i);
  return index;
}();

// The value windows and the lists of the chains. Titles by title number.
constexpr const char* kValueTitles[14] = {
    " SELECT GRAPH COLOR ", " SELECT TIME PERIOD ", "   SELECT STOCK #   ",
    "SELECT FIRST OPERAND", " SELECT 2ND OPERAND ", " SELECT TIME PERIOD ",
    " SELECT TIME OFFSET ", " SELECT TIME PERIOD ", " SELECT TIME PERIOD ",
    "SELECT FIRST OPERAND", "SELECT FIRST OPERAND", "    MODIFY VALUE    ",
    " SELECT TIME PERIOD ", " SELECT TIME OFFSET ",
};
constexpr const char* kLimits = "MIN=%d        MAX=%d  ";
// The maximum is written out because the window counts in hundredths: its limit of 30000 would
// otherwise appear as such. A change of that limit in kWindows has to be repeated in this text.
constexpr const char* kConstantLimits = "MIN=%d     MAX=300.00  ";
constexpr const char* kColumnLine = " COLUMN NUMBER = %d  ";
constexpr const char* kPeriodLine = "TIME PERIOD = %d DAYS    ";
constexpr const char* kPeriod2Line = "TIME PERIOD 2 = %d DAYS  ";
constexpr const char* kOffsetLine = "TIME OFFSET = %d DAYS    ";

// Builds the description of a list window, where most fields are fixed. The maximum of 1 is not
// what callers get, since param_maximum returns the number of items for a list. Items count from 1
// on screen and from 0 in the column's word, which the kListItem rules convert both ways.
constexpr ParamWindowInfo list_window(W w, int number, const char* key, int word) {
  return {.window = w, .kind = WindowKind::kList, .number = number, .title = "",
          .help_key = key, .minimum = 1, .maximum = 1, .limit = RangeLimit::kFixed,
          .page_step = 1, .start = StartRule::kListItem, .start_limit = StartLimit::kListItem,
          .store = StoreRule::kListItem, .word = word, .second_word = -1,
          .line = ValueLine::kNone, .value_line = "", .limits_line = "",
          .opens = OpenWhen::kAlways};
}

// The fields of a value window that vary. kWindows fills this by position, so inserting or moving
// a member shifts the meaning of the initialisers; the two members with defaults come last so that
// most windows can omit them.
struct ValueSpec {
  W window;
  // Index into kValueTitles, also kept as the window's number. Windows may share one: title 8
  // serves four different periods.
  int title;
  const char* key;
  // The maximum counts for RangeLimit::kFixed. Windows whose limit depends on the columns or
  // stocks put 0 here and get the real bound from param_maximum.
  int minimum, maximum;
  RangeLimit limit;
  int step;
  StartRule start;
  StartLimit start_limit;
  StoreRule store;
  // The two-word rules kPeriod, kOffset and kConstant need a real second word, because param_store
  // writes through it without a test. -1 means that the window edits one word.
  int word, second_word;
  ValueLine line;
  const char* value_line;
  OpenWhen opens = OpenWhen::kAlways;
  const char* limits_line = kLimits;
};
constexpr ParamWindowInfo value_window(const ValueSpec& s) {
  return {.window = s.window, .kind = WindowKind::kValue, .number = s.title,
          .title = kValueTitles[s.title], .help_key = s.key, .minimum = s.minimum,
          .maximum = s.maximum, .limit = s.limit, .page_step = s.step, .start = s.start,
          .start_limit = s.start_limit, .store = s.store, .word = s.word,
          .second_word = s.second_word, .line = s.line, .value_line = s.value_line,
          .limits_line = s.limits_line, .opens = s.opens};
}

using R = RangeLimit;
using SR = StartRule;
using SL = StartLimit;
using ST = StoreRule;
using VL = ValueLine;

// Looked up by the numeric value of ParamWindow, so a new window goes to the same place in the
// enum and here. Windows that edit the two ends of one day window name the same pair of words,
// start first and end second.
constexpr ParamWindowInfo kWindows[] = {
    list_window(W::kMathOperationList, 4, "I04", kWord5),
    value_window({W::kFirstOperand, 3, "K03", 0, 0, R::kMaxColumnsLess1, 3, SR::kWord,
                  SL::kColumnOrZero, ST::kWord, kWord6, -1, VL::kValue, kColumnLine}),
    value_window({W::kSecondOperand, 4, "K04", 0, 0, R::kMaxColumnsLess1, 3, SR::kWord,
                  SL::kColumnOrZero, ST::kWord, kWord7, -1, VL::kValue, kColumnLine,
                  OpenWhen::kColumnOperation}),
    value_window({W::kConstant, 4, "K04", 0, 30000, R::kFixed, 100, SR::kConstant, SL::kRange,
                  ST::kConstant, kWord7, kWord4, VL::kConstant, "  CONSTANT = %d.%2.2d   ",
                  OpenWhen::kConstantOperation, kConstantLimits}),
    value_window({W::kChangeSource, 9, "K09", 0, 0, R::kMaxColumnsLess1, 3, SR::kWord,
                  SL::kColumnOrZero, ST::kWord, kWord5, -1, VL::kValuePlusOne, kColumnLine}),
    list_window(W::kChangeFunctionList, 6, "I06", kWord6),
    value_window({W::kAbsoluteValue, 11, "K11", 0, 1, R::kFixed, 1, SR::kWord, SL::kRange,
                  ST::kWord, kWord7, -1, VL::kYesNo, ""}),
    value_window({W::kSummationPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange,
                  ST::kWord, kWord7, -1, VL::kValue, kPeriodLine}),
    value_window({W::kSourceColumn, 10, "K10", 1, 0, R::kMaxColumns, 3, SR::kWord, SL::kColumn,
                  ST::kWord, kWord6, -1, VL::kValue, kColumnLine}),
    value_window({W::kPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord,
                  kWord3, -1, VL::kValue, kPeriodLine}),
    value_window({W::kPeriod2, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord,
                  kWord7, -1, VL::kValue, kPeriod2Line}),
    value_window({W::kIndicatorPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange,
                  ST::kWord, kWord6, -1, VL::kValue, kPeriodLine}),
    value_window({W::kSmoothingPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange,
                  ST::kWord, kWord3, -1, VL::kValue, kPeriod2Line}),
    value_window({W::kSinglePeriod, 7, "K07", 1, 260, R::kFixed, 10, SR::kWord, SL::kRange,
                  ST::kWord, kWord3, -1, VL::kValue, kPeriodLine}),
    list_window(W::kValue1TypeList, 7, "I07", kWord5),
    value_window({W::kValue1Period, 12, "K12", 1, 260, R::kFixed, 10, SR::kPeriod, SL::kRange,
                  ST::kPeriod, kWord6, kWord7, VL::kValue, kPeriodLine}),
    value_window({W::kValue1Offset, 13, "K13", 0, 260, R::kFixed, 10, SR::kOffset, SL::kRange,
                  ST::kOffset, kWord6, kWord7, VL::kValue, kOffsetLine}),
    list_window(W::kValue2TypeList, 8, "I08", kWordGraph),
    value_window({W::kValue2Period, 12, "K12", 1, 260, R::kFixed, 10, SR::kPeriod, SL::kRange,
                  ST::kPeriod, kWord3, kWord4, VL::kValue, kPeriod2Line}),
    value_window({W::kValue2Offset, 13, "K13", 0, 260, R::kFixed, 10, SR::kOffset, SL::kRange,
                  ST::kOffset, kWord3, kWord4, VL::kValue, kOffsetLine}),
    list_window(W::kValueTypeList, 5, "I05", kWord5),
    value_window({W::kWindowPeriod, 5, "K05", 1, 260, R::kFixed, 10, SR::kPeriod, SL::kRange,
                  ST::kPeriod, kWord6, kWord7, VL::kValue, kPeriodLine}),
    value_window({W::kWindowOffset, 6, "K06", 0, 260, R::kFixed, 10, SR::kOffset, SL::kRange,
                  ST::kOffset, kWord6, kWord7, VL::kValue, kOffsetLine}),
    value_window({W::kStock, 2, "K02", 0, 0, R::kStocksPlus1, 4, SR::kWord, SL::kRange,
                  ST::kWord, kWord3, -1, VL::kStock, ""}),
    value_window({W::kMovingAverageTime, 1, "K01", 0, 260, R::kFixed, 10, SR::kAverageTime,
                  SL::kRange, ST::kAverageTime, kWordAverage, -1, VL::kValue,
                  "MOVING AVERAGE = %d  "}),
    value_window({W::kColour, 0, "K00", 0, 15, R::kFixed, 4, SR::kColour, SL::kRange,
                  ST::kColour, kWordGraph, -1, VL::kValue, "      COLOR = %d     "}),
};
// Relies on kColour being the last enumerator; a window added after it in the enum would escape
// this count.
static_assert(std::size(kWindows) == static_cast<size_t>(W::kColour) + 1);
// The count alone would accept two swapped entries, which would then show and store each other's
// words. This compares each entry's own name with its position.
constexpr bool windows_in_order() {
  for (size_t i = 0; i < std::size(kWindows); ++i)
    if (kWindows[i].window != static_cast<W>(i)) return false;
  return true;
}
static_assert(windows_in_order(), "kWindows is indexed by ParamWindow");

constexpr const char* kBandItems[] = {
    "NONE                ", "FULL SCREEN         ", "TOP 1/3 OF SCREEN   ",
    "MIDDLE 1/3 OF SCREEN", "BOTTOM 1/3 OF SCREEN", "TOP 2/3 OF SCREEN   ",
    "BOTTOM 2/3 OF SCREEN", "TOP 1/2 OF SCREEN   ", "BOTTOM 1/2 OF SCREEN",
    "MIDDLE 1/2 OF SCREEN", "TOP 1/4 OF SCREEN   ", "2ND 1/4 OF SCREEN   ",
    "3RD 1/4 OF SCREEN   ", "BOTTOM 1/4 OF SCREEN", "TOP 3/4 OF SCREEN   ",
    "BOTTOM 3/4 OF SCREEN"};
constexpr const char* kHalfItems[] = {"FULL SCREEN         ", "LEFT HALF OF SCREEN ",
                                      "RIGHT HALF OF SCREEN"};
constexpr const char* kAverageItems[] = {"SIMPLE MOVING AVG   ", "WEIGHTED MOVING AVG ",
                                         "EXPONENTIAL MOV AVG "};
constexpr const char* kScaleItems[] = {"  SCALE NO GRAPHS   ", "  SCALE SOME GRAPHS ",
                                       "  SCALE ALL GRAPHS  "};
// The order carries meaning: an item is stored as its position less one, and param_window_opens
// takes stored values 0..3 as operations on two columns. The four column operations must therefore
// stay ahead of the four with a constant.
constexpr const char* kMathItems[] = {"COLUMN A + COLUMN B ", "COLUMN A - COLUMN B ",
                                      "COLUMN A * COLUMN B ", "COLUMN A / COLUMN B ",
                                      "COLUMN A + CONSTANT ", "COLUMN A - CONSTANT ",
                                      "COLUMN A * CONSTANT ", "COLUMN A / CONSTANT "};
// Stored as 0, 1 and 2, the numbering that ComparisonValue::type uses for minimum, maximum and
// average. Lists 5, 7 and 8 share these items.
constexpr const char* kValueTypeItems[] = {"   MINIMUM VALUE    ", "   MAXIMUM VALUE    ",
                                           "   AVERAGE VALUE    "};
constexpr const char* kChangeItems[] = {"   POSITIVE ONLY    ", "   NEGATIVE ONLY    ",
                                        "POSITIVE OR NEGATIVE", "  VALUE POSITIVE ?  ",
                                        "  VALUE NEGATIVE ?  ", "  VALUE NOT ZERO ?  "};

// Position and list number must agree, as selection_list indexes by position. List 0 leaves out
// the first name, so its item n is exactly name number n: item 2 is STOCK PRICE.
const SelectionList kLists[] = {
    {0, "  SELECT ANALYSIS FUNCTION  ", "       FUNCTION TYPES       ", "I00",
     std::span<const char* const>(kNames + 1, kFunctionNames - 1)},
    {1, "  SELECT GRAPH WINDOW SIZE  ", "     GRAPH WINDOW SIZES     ", "I01", kBandItems},
    {2, " SELECT MOVING AVERAGE TYPE ", "    MOVING AVERAGE TYPES    ", "I02", kAverageItems},
    {3, "     SELECT GRAPH SCALE     ", "   GRAPH SCALE SELECTIONS   ", "I03", kScaleItems},
    {4, "    COLUMN MATH FUNCTION    ", "   COLUMN MATH SELECTIONS   ", "I04", kMathItems},
    {5, "     SELECT VALUE TYPE      ", "    VALUE TYPE SELECTIONS   ", "I05", kValueTypeItems},
    {6, "   COLUMN CHANGE FUNCTION   ", "    VALUE TYPE SELECTIONS   ", "I06", kChangeItems},
    {7, "    SELECT VALUE 1 TYPE     ", "   VALUE 1 TYPE SELECTIONS  ", "I07", kValueTypeItems},
    {8, "    SELECT VALUE 2 TYPE     ", "   VALUE 2 TYPE SELECTIONS  ", "I08", kValueTypeItems},
};
// Carries number 1 and the same titles and help key as the band list, but other items. It cannot
// be reached by number, since selection_list(1) returns the band list; half_list is the way to it.
const SelectionList kHalfList{1, "  SELECT GRAPH WINDOW SIZE  ", "     GRAPH WINDOW SIZES     ",
                              "I01", kHalfItems};

// A day-window word brought into 0..260.
int16_t day_word(int v) { return static_cast<int16_t>(std::clamp(v, 0, kDays)); }

}  // namespace

// A number outside the table gives the name of entry 0, so the caller gets a text of full width
// for whatever number it passes.
std::string_view function_name_text(int name_number) {
  if (name_number < 0 || name_number >= kFunctionNames) name_number = 0;
  return kNames[name_number];
}

// Finds an entry for whatever code a column holds, so callers need no test for failure. The three
// special codes are settled first because kFunctions does not list them. Then 150 finds its entry,
// 27 falls through to kUnlisted, and 184 or 500 to kUnlistedComparison; negative codes also end at
// kUnlisted. The references point to static constants and stay valid.
const FunctionInfo& function_info(int code) {
  if (code == 0) return kEmptySlot;
  if (code == 32) return kGraphChain;
  if (code == 170) return kTableEnd;
  if (code > 0 && code < static_cast<int>(kIndexOfCode.size())) {
    const int i = kIndexOfCode[static_cast<size_t>(code)];
    if (i >= 0) return kFunctions[i];
  }
  return code >= kFirstComparisonCode ? kUnlistedComparison : kUnlisted;
}

std::span<const FunctionInfo> listed_functions() { return kFunctions; }

// The way back from an item of the function list to a code: 12 gives 140. Numbers without an
// entry, such as 0 or 43, give code 1, the NULL function.
int code_for_name_number(int name_number) {
  int best = -1;
  for (const FunctionInfo& f : kFunctions)
    if (f.name_number == name_number && (best < 0 || f.code < best)) best = f.code;
  return best < 0 ? 1 : best;
}

// A value outside the enum yields the first window instead of reading past the table.
const ParamWindowInfo& param_window_info(ParamWindow w) {
  const size_t i = static_cast<size_t>(w);
  return i < std::size(kWindows) ? kWindows[i] : kWindows[0];
}

const SelectionList& selection_list(int number) { return kLists[std::clamp(number, 0, 8)]; }
const SelectionList& half_list() { return kHalfList; }

// The largest value a window accepts at present. It has to be asked for again when the number of
// stocks changes, and the limits line and the start value both take it from here.
int param_maximum(const ParamWindowInfo& w, const ParamLimits& limits) {
  switch (w.limit) {
    case RangeLimit::kFixed:
      // Lists ignore the stored maximum and use their item count, 8 for the column math list.
      return w.kind == WindowKind::kList ? static_cast<int>(selection_list(w.number).items.size())
                                         : w.maximum;
    case RangeLimit::kMaxColumnsLess1: return limits.max_columns - 1;
    case RangeLimit::kMaxColumns: return limits.max_columns;
    // Word 3 holds 0 for the current stock, 1 for the index and n + 1 for stock n, so the last of
    // 50 stocks is 51.
    case RangeLimit::kStocksPlus1: return limits.stocks + 1;
  }
  return w.maximum;
}

bool param_window_opens(const ParamWindowInfo& w, const Column& column) {
  // Word 5 is the stored math operation, whose values 0..3 work on two columns. Any other value, a
  // negative one included, opens the constant window, so the two conditional windows never open
  // together.
  const bool columns = column.word(kWord5) >= 0 && column.word(kWord5) <= 3;
  switch (w.opens) {
    case OpenWhen::kAlways: return true;
    case OpenWhen::kColumnOperation: return columns;
    case OpenWhen::kConstantOperation: return !columns;
  }
  return true;
}

// Works in two steps: the start rule decodes the column's words into the number the user sees,
// then the start limit brings it into range. The second step is needed because the words may still
// come from another function or from a table with more columns or stocks.
int param_start_value(const ParamWindowInfo& w, const Column& column, const ParamLimits& limits) {
  const int word = column.word(w.word);
  const int second = w.second_word >= 0 ? column.word(w.second_word) : 0;
  const int maximum = param_maximum(w, limits);
  int v = word;
  switch (w.start) {
    case StartRule::kWord: break;
    case StartRule::kListItem: v = word + 1; break;
    // Both ends belong to the window, hence the + 1: days 251 to 260 are a period of 10. A window
    // whose end lies before its start begins at 1.
    case StartRule::kPeriod: v = second < word ? 1 : second - word + 1; break;
    // The distance of the window's end from the current day, 260: an end of 250 is an offset of
    // 10.
    case StartRule::kOffset: v = kDays - second; break;
    case StartRule::kConstant:
      // Clamping the parts separately keeps a stray hundredths word from spilling into the whole
      // part. 12 and 50 give 1250; 300 and 99 give 30099, which the range limit then cuts to
      // 30000.
      v = std::clamp(word, 0, 300) * 100 + std::clamp(second, 0, 99);
      break;
    // The word packs two settings, and the time is the remainder: 320 is a time of 20.
    case StartRule::kAverageTime: v = word % 300; break;
    case StartRule::kColour: v = word / 100; break;
  }
  switch (w.start_limit) {
    // An impossible column falls back to 0, not to the nearest one: with a maximum of 9, a word of
    // 12 starts at 0.
    case StartLimit::kColumnOrZero: return v < 0 || v > maximum ? 0 : v;
    case StartLimit::kColumn:
    // std::clamp requires a lower bound no greater than the upper one, so the maximum is raised to
    // at least 1.
    case StartLimit::kListItem: return std::clamp(v, 1, std::max(maximum, 1));
    case StartLimit::kRange: return v < 0 ? 0 : std::min(v, maximum);
  }
  return v;
}

// Writes a value accepted in a window into the column, undoing the decoding of param_start_value.
// It does not check v against the window's limits; that is left to the caller. Only the day-window
// rules clamp what they store.
void param_store(const ParamWindowInfo& w, Column& column, int v) {
  int16_t& word = column.words[static_cast<size_t>(w.word)];
  int16_t* second = w.second_word >= 0 ? &column.words[static_cast<size_t>(w.second_word)] : nullptr;
  switch (w.store) {
    case StoreRule::kWord: word = static_cast<int16_t>(v); break;
    case StoreRule::kListItem: word = static_cast<int16_t>(v - 1); break;
    case StoreRule::kPeriod: {
      const int end = *second;
      // The end stays and the start moves: an end of 260 with a period of 10 gives 251. A period
      // longer than the days up to the end starts at day 1, so an end of 5 with a period of 10
      // gives 1 to 5.
      const int start = v > end ? 1 : end - v + 1;
      word = day_word(start);
      *second = day_word(end);
      break;
    }
    case StoreRule::kOffset: {
      // Taken before either word is overwritten, because the whole window moves and keeps its
      // length. From 251 to 260, an offset of 10 gives 241 to 250.
      const int length = *second - word;
      const int end = kDays - v;
      // A start below 0 is cut off, which shortens the window for good: 251 to 260 with an offset
      // of 255 becomes 0 to 5, and going back to offset 0 then gives 255 to 260.
      word = day_word(end - length);
      *second = day_word(end);
      break;
    }
    case StoreRule::kConstant:
      word = static_cast<int16_t>(v / 100);
      *second = static_cast<int16_t>(v % 100);
      break;
    // Replaces the time and keeps the multiple of 300 stored with it: 320 with a new time of 50
    // becomes 350. The window's maximum of 260 keeps the time from running into the next multiple.
    case StoreRule::kAverageTime: word = static_cast<int16_t>(word / 300 * 300 + v); break;
    // The colour takes the hundreds and the last two digits stay: 512 with colour 7 becomes 712.
    case StoreRule::kColour: word = static_cast<int16_t>(v * 100 + word % 100); break;
  }
}

// The text for a value while its window is open. The patterns come from the window's entry and
// must take as many numbers as the case passes: two for a constant, so 1205 reads 12.05, and one
// for the plain values. A source column counted from 0 is shown one higher.
std::string param_value_line(const ParamWindowInfo& w, int v, bool moved) {
  switch (w.line) {
    case ValueLine::kNone: return "";
    case ValueLine::kValue: return format_text(w.value_line, v);
    case ValueLine::kValuePlusOne: return format_text(w.value_line, v + 1);
    case ValueLine::kConstant: return format_text(w.value_line, v / 100, v % 100);
    case ValueLine::kYesNo: return v == 0 ? " ABSOLUTE VALUE = NO " : " ABSOLUTE VALUE = YES";
    case ValueLine::kStock:
      if (v == 0) return " STOCK NUMBER=CURRENT";
      if (v == 1) return " STOCK NUMBER = INDEX";
      // Shows the stock's own number, one less than the value, the same step evaluate_table takes
      // when it reads word 3. The two patterns differ by one trailing blank.
      return format_text(moved ? " STOCK NUMBER = %d   " : " STOCK NUMBER = %d    ", v - 1);
  }
  return "";
}

// Lists have no limits line, as their items show the range. Other windows print the current
// maximum, so with 50 stocks the stock window ends at 51.
std::string param_limits_line(const ParamWindowInfo& w, const ParamLimits& limits) {
  if (w.kind == WindowKind::kList) return "";
  // The constant window's pattern shows its fixed maximum as text.
  return format_text(w.limits_line, w.minimum, param_maximum(w, limits));
}

}  // namespace zeb
