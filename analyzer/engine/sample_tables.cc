/*
 * Builds a full set of analysis tables from literal column words. sample_tables drives a Builder
 * that works as a cursor: begin moves to the next table and returns to column 0, and each add
 * fills one column and steps on. The order of the calls therefore fixes every table and column
 * number. The helpers graph and average pack several settings into one word, so the lists below
 * stay readable.
 */
#include "analyzer/engine/sample_tables.h"

#include <initializer_list>

namespace zeb {
namespace {

// Graph word: colour x 100 + half x 16 + band.
constexpr int graph(int colour, int band, int half = 0) { return colour * 100 + half * 16 + band; }
// Moving-average word: kind x 300 + time.
constexpr int average(int kind, int time) { return kind * 300 + time; }

// The table index starts at -1 because begin advances before it writes, so a begin must come
// before the first add.
struct Builder {
  AnalysisTables& t;
  int table = -1;
  int column = 0;

  void begin(const char* name, char scale = '2', char sort = '0') {
    ++table;
    column = 0;
    t.table(table).set_name(name);
    t.table(table).set_scale_option(scale);
    t.table(table).set_sort_setting(sort);
  }
  // Words 0..7 of the next column.
  void add(const char* name, std::initializer_list<int> words) {
    // Values go to words 0, 1, 2 and so on in list order, and words beyond the list are not
    // touched. Every list below gives all eight; a longer one would run past word 7.
    Column& c = t.column(table, column);
    int i = 0;
    for (int w : words) c.words[i++] = static_cast<int16_t>(w);
    t.name(table, column).set(name);
    ++column;
  }
};

}  // namespace

// The content takes 10 tables, the widest with 9 columns, and nothing here checks the limits, so
// the arguments must allow at least that much.
AnalysisTables sample_tables(int max_tables, int max_columns) {
  AnalysisTables t(max_tables, max_columns);
  Builder b{t};
  constexpr int kDay = 260;  // a one-day window on the day itself

  b.begin("PRICE AND VOLUME");
  // The graph word is 15 x 100 + 5 = 1505.
  b.add("CLOSING PRICE", {20, 0, graph(15, 5), 0, 0, 0, kDay, kDay});
  b.add("PRICE 20 DAY AVERAGE", {20, average(0, 20), graph(14, 5), 0, 0, 0, kDay, kDay});
  b.add("PRICE 20 DAY WEIGHTED AVG", {20, average(1, 20), graph(13, 5), 0, 0, 0, kDay, kDay});
  // The average word is 2 x 300 + 20 = 620; the simple and weighted columns above use kinds 0 and
  // 1, giving 20 and 320.
  b.add("PRICE 20 DAY EXPONENTIAL", {20, average(2, 20), graph(12, 5), 0, 0, 0, kDay, kDay});
  // The window counts both ends: 250 to 260 is 11 days, as the name says.
  b.add("HIGHEST PRICE OF 11 DAYS", {20, 0, graph(11, 5), 0, 0, 1, 250, kDay});
  b.add("DAILY VOLUME", {21, 0, graph(10, 4), 0, 0, 0, kDay, kDay});
  // The half setting adds 2 x 16, so the graph word is 900 + 32 + 4 = 936.
  b.add("TRUNCATED VOLUME", {26, 0, graph(9, 4, 2), 0, 0, 0, kDay, kDay});
  // Same function code as CLOSING PRICE; word 3 set to 1 marks the index average, here and in
  // COLUMN ARITHMETIC.
  b.add("INDEX AVERAGE PRICE", {20, 0, 0, 1, 0, 0, kDay, kDay});

  b.begin("TARGETS, EARNINGS AND PE");
  b.add("CLOSING PRICE", {20, 0, graph(15, 7), 0, 0, 0, kDay, kDay});
  b.add("TARGET PRICE 1", {24, 0, graph(14, 7), 0, 0, 2, kDay, kDay});
  b.add("TARGET PRICE 2", {25, 0, graph(13, 7), 0, 0, 2, kDay, kDay});
  b.add("FOUR QUARTER EARNINGS", {22, 0, graph(12, 12), 0, 0, 2, kDay, kDay});
  b.add("PRICE EARNINGS RATIO", {23, 0, graph(11, 13), 0, 0, 2, kDay, kDay});

  b.begin("COLUMN ARITHMETIC", '1');
  b.add("CLOSING PRICE", {20, 0, graph(15, 7), 0, 0, 0, kDay, kDay});
  b.add("INDEX AVERAGE PRICE", {20, 0, graph(14, 7), 1, 0, 0, kDay, kDay});
  b.add("PRICE / INDEX AVERAGE", {40, 0, graph(13, 12), 0, 0, 3, 1, 2});
  b.add("PRICE TIMES 1.10", {40, 0, 0, 0, 10, 6, 1, 1});
  b.add("DAILY PRICE CHANGE", {41, 0, graph(12, 13), 0, 0, 0, 2, 0});
  b.add("DAILY CHANGE PERCENT", {42, 0, 0, 0, 0, 0, 2, 0});
  b.add("PRICE VS YEAR AVERAGE", {43, 0, 0, 0, 0, 0, 2, 0});
  b.add("UP OR DOWN DAY", {44, 0, 0, 0, 0, 0, 5, 0});
  b.add("UP LESS DOWN DAYS OF 10", {50, 0, graph(11, 13), 0, 0, 7, 0, 9});

  b.begin("TREND AND DEVIATION");
  b.add("CLOSING PRICE", {20, 0, graph(15, 5), 0, 0, 0, kDay, kDay});
  // The period in the name sits in word 3 for this column and the next two, so a changed period
  // needs a changed name.
  b.add("20 DAY STANDARD DEVIATION", {30, 0, graph(14, 4), 20, 0, 0, 1, 0});
  b.add("10 DAY MOMENTUM", {51, 0, graph(13, 4), 10, 0, 0, 1, 0});
  b.add("10 DAY RATE OF CHANGE", {52, 0, 0, 10, 0, 0, 1, 0});
  // Two periods: the 5 is in word 3 and the 20 in word 7.
  b.add("5 AND 20 DAY OSCILLATOR", {53, 0, graph(12, 4), 5, 0, 0, 1, 20});
  b.add("NOTES", {31, 0, 0, 0, 0, 0, kDay, kDay});

  b.begin("VOLUME INDICATORS", '0');
  b.add("ON BALANCE VOLUME", {100, 0, graph(15, 10), 0, 0, 0, kDay, kDay});
  b.add("PRICE VOLUME TREND", {101, 0, graph(14, 11), 0, 0, 0, kDay, kDay});
  b.add("NEGATIVE VOLUME INDEX", {102, 0, graph(13, 12), 0, 0, 0, kDay, kDay});
  b.add("POSITIVE VOLUME INDEX", {103, 0, graph(12, 13), 0, 0, 0, kDay, kDay});
  b.add("VOLUME ACCUMULATOR 10 DAYS", {110, 0, 0, 10, 0, 0, kDay, kDay});
  b.add("EASE OF MOVEMENT 10 DAYS", {120, 0, 0, 10, 0, 0, kDay, kDay});
  // The sum of 5 is in word 3 and the 10 days are in word 6.
  b.add("WVAD 10 DAYS SUM OF 5", {121, 0, 0, 5, 0, 0, 10, kDay});

  b.begin("OSCILLATORS", '0');
  b.add("CLOSING PRICE", {20, 0, graph(15, 7), 0, 0, 0, kDay, kDay});
  b.add("WILDER RSI 14 DAYS", {140, 0, graph(14, 10), 14, 0, 0, kDay, kDay});
  b.add("COMMODITY CHANNEL 20 DAYS", {150, 0, graph(13, 11), 5, 0, 0, 20, kDay});
  b.add("LANE STOCHASTIC 14 DAYS", {161, 0, graph(12, 12), 14, 0, 0, kDay, kDay});
  // Word 3 is the lag in days: relative_strength_rows divides 20 by 5 to get the 4 weeks of the
  // name.
  b.add("RELATIVE STRENGTH 4 WEEKS", {54, average(0, 10), graph(11, 13), 20, 0, 0, kDay, kDay});

  b.begin("DIRECTIONAL MOVEMENT", '0');
  b.add("CLOSING PRICE", {20, 0, graph(15, 5), 0, 0, 0, kDay, kDay});
  b.add("DIRECTIONAL MOVEMENT 14", {151, 0, graph(14, 4), 14, 0, 0, 14, kDay});
  b.add("POSITIVE DIRECTIONAL 14", {152, 0, graph(13, 4), 14, 0, 0, 14, kDay});
  b.add("NEGATIVE DIRECTIONAL 14", {153, 0, graph(12, 4), 14, 0, 0, 14, kDay});

  b.begin("MARKET BREADTH");
  b.add("ADVANCING STOCKS", {80, 0, graph(15, 7), 0, 0, 0, kDay, kDay});
  b.add("DECLINING STOCKS", {81, 0, graph(14, 7), 0, 0, 0, kDay, kDay});
  b.add("ADVANCING VOLUME", {82, 0, graph(13, 8), 0, 0, 0, kDay, kDay});
  b.add("DECLINING VOLUME", {83, 0, graph(12, 8), 0, 0, 0, kDay, kDay});
  b.add("ARMS INDEX", {85, average(0, 10), 0, 0, 0, 0, kDay, kDay});

  // Comparison tables: word 2 is the value-2 type; words 3 and 4 the
  // value-2 window, words 5 to 7 the value-1 type and window.
  b.begin("PRICE AND VOLUME COMPARISON", '2', '0' + 10);
  // The table's sort setting, '0' + 10, makes comparison_row_order sort on this column, number 0,
  // from the largest value down.
  b.add("PERCENT FROM 11 DAY HIGH", {180, 0, 2, kDay, kDay, 1, 250, kDay});
  // Value 2 covers days 256 to 260, five days, against the 21 days from 240 to 260 for value 1.
  b.add("VOLUME VS 21 DAY AVERAGE %", {181, 0, 2, 256, kDay, 2, 240, kDay});
  b.add("AVERAGE VOLUME OF 21 DAYS", {181, 0, 2, 240, kDay, 2, 240, kDay});

  b.begin("EARNINGS AND PE COMPARISON", '2', '1');
  // Value 1 is taken at day 1, the far end of the year from day 260.
  b.add("EARNINGS CHANGE IN A YEAR %", {182, 0, 2, kDay, kDay, 2, 1, 1});
  b.add("PRICE EARNINGS RATIO NOW", {183, 0, 2, kDay, kDay, 2, kDay, kDay});
  b.add("PE CHANGE IN A YEAR %", {183, 0, 2, kDay, kDay, 2, 1, 1});

  // Done after all the filling, so that the finished set does not count as changed.
  t.modified = false;
  return t;
}

}  // namespace zeb
