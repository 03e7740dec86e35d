/*
 * Describes the function editor's small windows as rows of constant data and turns them into
 * numbers and text. A caller fetches a row with param_window_info, asks param_window_opens whether
 * the column needs it, takes the slider's or list's first value from param_start_value, and hands
 * the final value to param_store. The rules in the row choose the case in each of these functions,
 * so most windows differ only in data. The column's words are the only thing written, and only by
 * param_store; the tables and lists here stay constant. Start and store rules come in pairs that
 * undo each other, so a change to one needs the matching change to the other.
 */
#include "analyzer/screens/function_editor_windows.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/base/text_format.h"

namespace zeb {
namespace {

using W = ParamWindow;

// The value windows and the lists of the chains. Titles by title number.
constexpr const char* kValueTitles[14] = {
    " SELECT GRAPH COLOR ", " SELECT TIME PERIOD ", "   SELECT STOCK #   ", "SELECT FIRST OPERAND",
    " SELECT 2ND OPERAND ", " SELECT TIME PERIOD ", " SELECT TIME OFFSET ", " SELECT TIME PERIOD ",
    " SELECT TIME PERIOD ", "SELECT FIRST OPERAND", "SELECT FIRST OPERAND", "    MODIFY VALUE    ",
    " SELECT TIME PERIOD ", " SELECT TIME OFFSET ",
};
constexpr const char* kLimits = "MIN=%d        MAX=%d  ";
// Takes the minimum only. The slider counts hundredths, so its maximum of 30000 has to be written
// out as 300.00; printed with %d it would read 30000.
constexpr const char* kConstantLimits = "MIN=%d     MAX=300.00  ";
constexpr const char* kColumnLine = " COLUMN NUMBER = %d  ";
constexpr const char* kPeriodLine = "TIME PERIOD = %d DAYS    ";
constexpr const char* kPeriod2Line = "TIME PERIOD 2 = %d DAYS  ";
constexpr const char* kOffsetLine = "TIME OFFSET = %d DAYS    ";

// A list's number is its index in kLists, from which its title and items come. The maximum of 1 is
// not used, because param_maximum answers with the item count for lists. Items count from 1 and
// the word from 0: choosing item 3 stores 2, and a stored 2 opens on item 3.
constexpr ParamWindowInfo list_window(W w, int number, const char* key, int word) {
  return {.window = w,
          .kind = WindowKind::kList,
          .number = number,
          .title = "",
          .help_key = key,
          .minimum = 1,
          .maximum = 1,
          .limit = RangeLimit::kFixed,
          .page_step = 1,
          .start = StartRule::kListItem,
          .start_limit = StartLimit::kListItem,
          .store = StoreRule::kListItem,
          .word = word,
          .second_word = -1,
          .line = ValueLine::kNone,
          .value_line = "",
          .limits_line = "",
          .opens = OpenWhen::kAlways};
}

// The rows of kWindows fill this by position, so the order of the fields is part of every row. The
// two fields with defaults come last so that a row can leave them out; a row that needs its own
// limits_line must also give opens.
struct ValueSpec {
  W window;
  int title;
  const char* key;
  int minimum, maximum;
  RangeLimit limit;
  int step;
  StartRule start;
  StartLimit start_limit;
  StoreRule store;
  int word, second_word;
  ValueLine line;
  const char* value_line;
  OpenWhen opens = OpenWhen::kAlways;
  const char* limits_line = kLimits;
};
// The title number is also the index into kValueTitles. As kWindows is built at compile time, a
// number outside that array stops the build.
constexpr ParamWindowInfo value_window(const ValueSpec& s) {
  return {.window = s.window,
          .kind = WindowKind::kValue,
          .number = s.title,
          .title = kValueTitles[s.title],
          .help_key = s.key,
          .minimum = s.minimum,
          .maximum = s.maximum,
          .limit = s.limit,
          .page_step = s.step,
          .start = s.start,
          .start_limit = s.start_limit,
          .store = s.store,
          .word = s.word,
          .second_word = s.second_word,
          .line = s.line,
          .value_line = s.value_line,
          .limits_line = s.limits_line,
          .opens = s.opens};
}

using R = RangeLimit;
using SR = StartRule;
using SL = StartLimit;
using ST = StoreRule;
using VL = ValueLine;

// A word has a different meaning from window to window: kWord7 is the second operand's column, the
// constant's whole part, the yes/no of the absolute value, a period, or the end of a day window.
// Two rows naming the same word therefore share storage. Where the limit is not kFixed, the
// maximum given in the row (0) is ignored and the real one depends on ParamLimits.
constexpr ParamWindowInfo kWindows[] = {
    list_window(W::kMathOperationList, 4, "I04", kWord5),
    value_window({W::kFirstOperand, 3, "K03", 0, 0, R::kMaxColumnsLess1, 3, SR::kWord, SL::kColumnOrZero,
                  ST::kWord, kWord6, -1, VL::kValue, kColumnLine}),
    value_window({W::kSecondOperand, 4, "K04", 0, 0, R::kMaxColumnsLess1, 3, SR::kWord, SL::kColumnOrZero,
                  ST::kWord, kWord7, -1, VL::kValue, kColumnLine, OpenWhen::kColumnOperation}),
    value_window({W::kConstant, 4, "K04", 0, 30000, R::kFixed, 100, SR::kConstant, SL::kRange, ST::kConstant,
                  kWord7, kWord4, VL::kConstant, "  CONSTANT = %d.%2.2d   ", OpenWhen::kConstantOperation,
                  kConstantLimits}),
    value_window({W::kChangeSource, 9, "K09", 0, 0, R::kMaxColumnsLess1, 3, SR::kWord, SL::kColumnOrZero,
                  ST::kWord, kWord5, -1, VL::kValuePlusOne, kColumnLine}),
    list_window(W::kChangeFunctionList, 6, "I06", kWord6),
    value_window({W::kAbsoluteValue, 11, "K11", 0, 1, R::kFixed, 1, SR::kWord, SL::kRange, ST::kWord, kWord7,
                  -1, VL::kYesNo, ""}),
    value_window({W::kSummationPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord,
                  kWord7, -1, VL::kValue, kPeriodLine}),
    value_window({W::kSourceColumn, 10, "K10", 1, 0, R::kMaxColumns, 3, SR::kWord, SL::kColumn, ST::kWord,
                  kWord6, -1, VL::kValue, kColumnLine}),
    value_window({W::kPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord, kWord3, -1,
                  VL::kValue, kPeriodLine}),
    value_window({W::kPeriod2, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord, kWord7, -1,
                  VL::kValue, kPeriod2Line}),
    value_window({W::kIndicatorPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord,
                  kWord6, -1, VL::kValue, kPeriodLine}),
    value_window({W::kSmoothingPeriod, 8, "K08", 0, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord,
                  kWord3, -1, VL::kValue, kPeriod2Line}),
    value_window({W::kSinglePeriod, 7, "K07", 1, 260, R::kFixed, 10, SR::kWord, SL::kRange, ST::kWord, kWord3,
                  -1, VL::kValue, kPeriodLine}),
    list_window(W::kValue1TypeList, 7, "I07", kWord5),
    value_window({W::kValue1Period, 12, "K12", 1, 260, R::kFixed, 10, SR::kPeriod, SL::kRange, ST::kPeriod,
                  kWord6, kWord7, VL::kValue, kPeriodLine}),
    value_window({W::kValue1Offset, 13, "K13", 0, 260, R::kFixed, 10, SR::kOffset, SL::kRange, ST::kOffset,
                  kWord6, kWord7, VL::kValue, kOffsetLine}),
    list_window(W::kValue2TypeList, 8, "I08", kWordGraph),
    value_window({W::kValue2Period, 12, "K12", 1, 260, R::kFixed, 10, SR::kPeriod, SL::kRange, ST::kPeriod,
                  kWord3, kWord4, VL::kValue, kPeriod2Line}),
    value_window({W::kValue2Offset, 13, "K13", 0, 260, R::kFixed, 10, SR::kOffset, SL::kRange, ST::kOffset,
                  kWord3, kWord4, VL::kValue, kOffsetLine}),
    list_window(W::kValueTypeList, 5, "I05", kWord5),
    value_window({W::kWindowPeriod, 5, "K05", 1, 260, R::kFixed, 10, SR::kPeriod, SL::kRange, ST::kPeriod,
                  kWord6, kWord7, VL::kValue, kPeriodLine}),
    value_window({W::kWindowOffset, 6, "K06", 0, 260, R::kFixed, 10, SR::kOffset, SL::kRange, ST::kOffset,
                  kWord6, kWord7, VL::kValue, kOffsetLine}),
    value_window({W::kStock, 2, "K02", 0, 0, R::kStocksPlus1, 4, SR::kWord, SL::kRange, ST::kWord, kWord3, -1,
                  VL::kStock, ""}),
    value_window({W::kMovingAverageTime, 1, "K01", 0, 260, R::kFixed, 10, SR::kAverageTime, SL::kRange,
                  ST::kAverageTime, kWordAverage, -1, VL::kValue, "MOVING AVERAGE = %d  "}),
    value_window({W::kColour, 0, "K00", 0, 15, R::kFixed, 4, SR::kColour, SL::kRange, ST::kColour, kWordGraph,
                  -1, VL::kValue, "      COLOR = %d     "}),
};
// Compares the row count with kColour's position, so kColour has to stay the last window of
// ParamWindow.
static_assert(std::size(kWindows) == static_cast<size_t>(W::kColour) + 1);
// Checks that row i describes window i. param_window_info looks rows up by position alone, so two
// swapped rows would otherwise give a window the title, range and target word of another.
constexpr bool windows_in_order() {
  for (size_t i = 0; i < std::size(kWindows); ++i)
    if (kWindows[i].window != static_cast<W>(i)) return false;
  return true;
}
static_assert(windows_in_order(), "kWindows is indexed by ParamWindow");

constexpr const char* kBandItems[] = {
    "NONE                ", "FULL SCREEN         ", "TOP 1/3 OF SCREEN   ", "MIDDLE 1/3 OF SCREEN",
    "BOTTOM 1/3 OF SCREEN", "TOP 2/3 OF SCREEN   ", "BOTTOM 2/3 OF SCREEN", "TOP 1/2 OF SCREEN   ",
    "BOTTOM 1/2 OF SCREEN", "MIDDLE 1/2 OF SCREEN", "TOP 1/4 OF SCREEN   ", "2ND 1/4 OF SCREEN   ",
    "3RD 1/4 OF SCREEN   ", "BOTTOM 1/4 OF SCREEN", "TOP 3/4 OF SCREEN   ", "BOTTOM 3/4 OF SCREEN"};
constexpr const char* kHalfItems[] = {"FULL SCREEN         ", "LEFT HALF OF SCREEN ", "RIGHT HALF OF SCREEN"};
constexpr const char* kAverageItems[] = {"SIMPLE MOVING AVG   ", "WEIGHTED MOVING AVG ",
                                         "EXPONENTIAL MOV AVG "};
constexpr const char* kScaleItems[] = {"  SCALE NO GRAPHS   ", "  SCALE SOME GRAPHS ",
                                       "  SCALE ALL GRAPHS  "};
// The order carries meaning: the item chosen is stored less 1 in kWord5, and param_window_opens
// takes 0..3 as operations on two columns. Items 1 to 4 must stay the column ones; item 5, COLUMN
// A + CONSTANT, is stored as 4 and brings up the constant window instead.
constexpr const char* kMathItems[] = {"COLUMN A + COLUMN B ", "COLUMN A - COLUMN B ", "COLUMN A * COLUMN B ",
                                      "COLUMN A / COLUMN B ", "COLUMN A + CONSTANT ", "COLUMN A - CONSTANT ",
                                      "COLUMN A * CONSTANT ", "COLUMN A / CONSTANT "};
// Shared by lists 5, 7 and 8, so a change of order or wording shows in all three.
constexpr const char* kValueTypeItems[] = {"   MINIMUM VALUE    ", "   MAXIMUM VALUE    ",
                                           "   AVERAGE VALUE    "};
constexpr const char* kChangeItems[] = {"   POSITIVE ONLY    ", "   NEGATIVE ONLY    ",
                                        "POSITIVE OR NEGATIVE", "  VALUE POSITIVE ?  ",
                                        "  VALUE NEGATIVE ?  ", "  VALUE NOT ZERO ?  "};

// The function names 1..42 as the function table holds them.
const std::array<const char*, kFunctionNames - 1> kFunctionItems = [] {
  std::array<const char*, kFunctionNames - 1> items{};
  // Function names count from 1 and items from 0, so function 1 lands in items[0] and function 42
  // in items[41]. Only the pointers are kept: the name texts must stay in place as long as the
  // list is used.
  for (int n = 1; n < kFunctionNames; ++n) items[static_cast<size_t>(n - 1)] = function_name_text(n).data();
  return items;
}();

// selection_list indexes by position, so each entry must stand at the place its number says. The
// items are spans that point at the arrays above and own nothing.
const SelectionList kLists[] = {
    {0, "  SELECT ANALYSIS FUNCTION  ", "       FUNCTION TYPES       ", "I00", kFunctionItems},
    {1, "  SELECT GRAPH WINDOW SIZE  ", "     GRAPH WINDOW SIZES     ", "I01", kBandItems},
    {2, " SELECT MOVING AVERAGE TYPE ", "    MOVING AVERAGE TYPES    ", "I02", kAverageItems},
    {3, "     SELECT GRAPH SCALE     ", "   GRAPH SCALE SELECTIONS   ", "I03", kScaleItems},
    {4, "    COLUMN MATH FUNCTION    ", "   COLUMN MATH SELECTIONS   ", "I04", kMathItems},
    {5, "     SELECT VALUE TYPE      ", "    VALUE TYPE SELECTIONS   ", "I05", kValueTypeItems},
    {6, "   COLUMN CHANGE FUNCTION   ", "    VALUE TYPE SELECTIONS   ", "I06", kChangeItems},
    {7, "    SELECT VALUE 1 TYPE     ", "   VALUE 1 TYPE SELECTIONS  ", "I07", kValueTypeItems},
    {8, "    SELECT VALUE 2 TYPE     ", "   VALUE 2 TYPE SELECTIONS  ", "I08", kValueTypeItems},
};
// Carries number 1 like the band list, so it cannot be reached by number; half_list is the way to
// it.
const SelectionList kHalfList{1, "  SELECT GRAPH WINDOW SIZE  ", "     GRAPH WINDOW SIZES     ", "I01",
                              kHalfItems};

// A day-window word brought into 0..260.
int16_t day_word(int v) { return static_cast<int16_t>(std::clamp(v, 0, kTradingDays)); }

}  // namespace

const ParamWindowInfo& param_window_info(ParamWindow w) {
  const size_t i = static_cast<size_t>(w);
  // A value past the table gets the first row, the math operation list, rather than a read outside
  // the array.
  return i < std::size(kWindows) ? kWindows[i] : kWindows[0];
}

// The upper bound 8 is the last index of kLists and must be changed along with the number of
// entries.
const SelectionList& selection_list(int number) { return kLists[std::clamp(number, 0, 8)]; }
const SelectionList& half_list() { return kHalfList; }

int param_maximum(const ParamWindowInfo& w, const ParamLimits& limits) {
  switch (w.limit) {
    case RangeLimit::kFixed:
      return w.kind == WindowKind::kList ? static_cast<int>(selection_list(w.number).items.size())
                                         : w.maximum;
    case RangeLimit::kMaxColumnsLess1: return limits.max_columns - 1;
    case RangeLimit::kMaxColumns: return limits.max_columns;
    case RangeLimit::kStocksPlus1: return limits.stocks + 1;
  }
  return w.maximum;
}

bool param_window_opens(const ParamWindowInfo& w, const Column& column) {
  // Reads the operation that the math operation list has stored, so that window has to be closed
  // and stored before this is asked for the operand windows. Any kWord5 outside 0..3, negative
  // ones included, counts as a constant operation, so exactly one of the second operand and
  // constant windows opens.
  const bool columns = column.word(kWord5) >= 0 && column.word(kWord5) <= 3;
  switch (w.opens) {
    case OpenWhen::kAlways: return true;
    case OpenWhen::kColumnOperation: return columns;
    case OpenWhen::kConstantOperation: return !columns;
  }
  return true;
}

int param_start_value(const ParamWindowInfo& w, const Column& column, const ParamLimits& limits) {
  const int word = column.word(w.word);
  const int second = w.second_word >= 0 ? column.word(w.second_word) : 0;
  const int maximum = param_maximum(w, limits);
  int v = word;
  switch (w.start) {
    case StartRule::kWord: break;
    case StartRule::kListItem: v = word + 1; break;
    // Both ends count as days of the window: words 251 and 260 give a length of 10.
    case StartRule::kPeriod: v = second < word ? 1 : second - word + 1; break;
    case StartRule::kOffset: v = kTradingDays - second; break;
    // Whole part 12 and hundredths 5 give 1205. Each part is limited by itself, so 300 and 50
    // still make 30050, which the range limit below cuts to 30000.
    case StartRule::kConstant: v = std::clamp(word, 0, 300) * 100 + std::clamp(second, 0, 99); break;
    case StartRule::kAverageTime: v = word % 300; break;
    case StartRule::kColour: v = word / 100; break;
  }
  // A column out of range falls back to 0 under kColumnOrZero instead of moving to the nearest
  // one: with 10 columns the maximum is 9, and a stored 12 opens at 0. This matters for kWord7,
  // which may still hold a constant's whole part such as 250. Under kRange a period of 300 opens
  // at 260.
  switch (w.start_limit) {
    case StartLimit::kColumnOrZero: return v < 0 || v > maximum ? 0 : v;
    case StartLimit::kColumn:
    // std::clamp needs its upper bound to be no less than the lower one; the inner maximum keeps
    // that true when there are no columns.
    case StartLimit::kListItem: return std::clamp(v, 1, std::max(maximum, 1));
    case StartLimit::kRange: return v < 0 ? 0 : std::min(v, maximum);
  }
  return v;
}

void param_store(const ParamWindowInfo& w, Column& column, int v) {
  int16_t& word = column.words[static_cast<size_t>(w.word)];
  // Stays null for windows with a single word. The kPeriod, kOffset and kConstant cases use it
  // unchecked, so every row with one of these rules must name a second word.
  int16_t* second = w.second_word >= 0 ? &column.words[static_cast<size_t>(w.second_word)] : nullptr;
  switch (w.store) {
    case StoreRule::kWord: word = static_cast<int16_t>(v); break;
    case StoreRule::kListItem: word = static_cast<int16_t>(v - 1); break;
    // The end stays and the start moves: with end 260, a length of 10 puts the start at 251. A
    // length greater than the end starts at day 1, so end 5 and length 10 leave days 1 to 5.
    case StoreRule::kPeriod: {
      const int end = *second;
      const int start = v > end ? 1 : end - v + 1;
      word = day_word(start);
      *second = day_word(end);
      break;
    }
    case StoreRule::kOffset: {
      // The distance between the ends, one less than the day count, must be taken before either
      // word is written. For 251..260 it is 9; an offset of 20 gives end 240 and start 231. A
      // start that would fall below 0 is held at 0, which shortens the window.
      const int length = *second - word;
      const int end = kTradingDays - v;
      word = day_word(end - length);
      *second = day_word(end);
      break;
    }
    case StoreRule::kConstant:
      word = static_cast<int16_t>(v / 100);
      *second = static_cast<int16_t>(v % 100);
      break;
    // The division drops the old time and keeps the kind: 610 is kind 2 with time 10, and a new
    // time of 20 gives 620. The time must stay below 300 or it would spill into the kind; the
    // window's maximum is 260.
    case StoreRule::kAverageTime: word = static_cast<int16_t>(word / 300 * 300 + v); break;
    // Replaces the hundreds and keeps the last two digits: 1207 with colour 3 becomes 307.
    case StoreRule::kColour: word = static_cast<int16_t>(v * 100 + word % 100); break;
  }
}

std::string param_value_line(const ParamWindowInfo& w, int v, bool moved) {
  switch (w.line) {
    case ValueLine::kNone: return "";
    case ValueLine::kValue: return format_text(w.value_line, v);
    case ValueLine::kValuePlusOne: return format_text(w.value_line, v + 1);
    case ValueLine::kConstant: return format_text(w.value_line, v / 100, v % 100);
    case ValueLine::kYesNo: return v == 0 ? " ABSOLUTE VALUE = NO " : " ABSOLUTE VALUE = YES";
    // Slider values 0 and 1 are taken by the current stock and the index, so stock n sits at n +
    // 1. That is why the maximum is the stock count plus 1: with 50 stocks the slider ends at 51,
    // which shows stock 50.
    case ValueLine::kStock:
      if (v == 0) return " STOCK NUMBER=CURRENT";
      if (v == 1) return " STOCK NUMBER = INDEX";
      return format_text(moved ? " STOCK NUMBER = %d   " : " STOCK NUMBER = %d    ", v - 1);
  }
  return "";
}

std::string param_limits_line(const ParamWindowInfo& w, const ParamLimits& limits) {
  if (w.kind == WindowKind::kList) return "";
  // The constant window's pattern shows its fixed maximum as text.
  return format_text(w.limits_line, w.minimum, param_maximum(w, limits));
}

}  // namespace zeb
