// Analysis tables in memory: the table records, the column records and the
// column names of every table, sized once from the run settings, plus the
// current table and the table-modified flag. The table file, evaluation, the
// function editor and the displays all work on one AnalysisTables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeb {

inline constexpr int kNameLength = 27;  // table and column names
inline constexpr int kColumnWords = 13;
inline constexpr int kMinTables = 10, kMaxTables = 100;
inline constexpr int kMinColumns = 10, kMaxColumns = 28;

// Word indexes of a column record.
enum ColumnWord : int {
  kWordCode = 0,
  kWordAverage = 1,  // moving-average kind x 300 + time
  kWordGraph = 2,    // colour x 100 + half x 16 + band (value-2 type for comparisons)
  kWord3 = 3,
  kWord4 = 4,
  kWord5 = 5,
  kWord6 = 6,
  kWord7 = 7,         // parameter words
  kWordReserved = 8,  // words 8..12: kept and stored, never set by the program
};

// A column's graph word unpacked: colour x 100 + half x 16 + band. The
// parts are plain arithmetic on the stored word; the graph display clamps
// them to what it can draw.
struct GraphWord {
  int colour = 0;
  int half = 0;
  int band = 0;

  static constexpr GraphWord unpack(int word) { return {word / 100, word % 100 / 16, word % 100 % 16}; }
  constexpr int16_t pack() const { return static_cast<int16_t>(colour * 100 + half * 16 + band); }
};

// One column record: 13 signed 16-bit words.
struct Column {
  std::array<int16_t, kColumnWords> words{};

  int code() const { return words[kWordCode]; }
  int word(int i) const { return words[i]; }
  int average_kind() const { return words[kWordAverage] / 300; }
  int average_time() const { return words[kWordAverage] % 300; }
  GraphWord graph() const { return GraphWord::unpack(words[kWordGraph]); }
  void set_graph(GraphWord g) { words[kWordGraph] = g.pack(); }
  friend bool operator==(const Column&, const Column&) = default;
};

// Table record: 27-character name, terminator, scale option, sort setting
// and two reserved characters, 32 bytes as stored.
struct TableRecord {
  static constexpr size_t kScaleByte = 28, kSortByte = 29;
  std::array<char, 32> bytes{};

  std::string name() const { return std::string(bytes.data(), kNameLength); }
  void set_name(std::string_view s);
  char scale_option() const { return bytes[kScaleByte]; }
  char sort_setting() const { return bytes[kSortByte]; }
  void set_scale_option(char c) { bytes[kScaleByte] = c; }
  void set_sort_setting(char c) { bytes[kSortByte] = c; }
  friend bool operator==(const TableRecord&, const TableRecord&) = default;
};

// Column name: 27 characters blank-padded, then 0.
struct ColumnName {
  std::array<char, kNameLength + 1> bytes{};

  std::string text() const { return std::string(bytes.data(), kNameLength); }
  void set(std::string_view s);
  friend bool operator==(const ColumnName&, const ColumnName&) = default;
};

struct AnalysisTables {
  int max_tables = 60;
  int max_columns = 10;
  std::vector<TableRecord> tables;  // max_tables
  std::vector<Column> columns;      // max_tables x max_columns
  std::vector<ColumnName> names;    // max_tables x max_columns
  int current = 0;                  // 0-based current table
  bool modified = false;            // set by the editor, cleared when the file is written
  int last_read = -1;               // the last table the table file filled (-1: none)

  // Allocates (max_tables and max_columns are brought into their ranges)
  // and clears every table.
  AnalysisTables(int tables = 60, int columns = 10);

  // Every table becomes "*** SPARE TABLE ***" with scale "2", sort "0";
  // every column empty, every column name blank; current table 0.
  void clear();

  // Out-of-range indexes are the caller's fault; these check nothing.
  Column& column(int table, int c) { return columns[table * max_columns + c]; }
  const Column& column(int table, int c) const { return columns[table * max_columns + c]; }
  ColumnName& name(int table, int c) { return names[table * max_columns + c]; }
  const ColumnName& name(int table, int c) const { return names[table * max_columns + c]; }
  TableRecord& table(int t) { return tables[t]; }
  const TableRecord& table(int t) const { return tables[t]; }

  // A table is a comparison table when its first column's function says so
  // (codes 180 and up).
  bool is_comparison(int t) const;
  // 1-based number of the last column slot whose code is not 0 (0 if none).
  int shown_columns(int t) const;
};

inline constexpr std::string_view kSpareTableName = "*** SPARE TABLE ***        ";

}  // namespace zeb
