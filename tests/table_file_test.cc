/*
 * Checks what survives when analysis tables are turned into the text of a table file and read
 * back. Tests build tables by hand or write the text directly, pass it through format_table_file
 * and parse_table_file, and compare the result; the last one goes through files on disk. A t line
 * opens a table, the c lines after it fill its columns, and a p line carries words 8 to 12. A word
 * takes two characters, hundreds and units, each with 32 added, so 610 is &*. Writing closes gaps,
 * so columns and tables can come back in earlier slots.
 */
#include "analyzer/engine/table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

// Fills the words from the left; those not listed keep what a new Column gives them. The list may
// hold at most 13 numbers, the words of a column.
Column column_of(std::initializer_list<int> words) {
  Column c;
  int i = 0;
  for (int w : words) c.words[i++] = static_cast<int16_t>(w);
  return c;
}

void define(AnalysisTables& t, int table, int c, std::initializer_list<int> words, const char* name) {
  t.column(table, c) = column_of(words);
  t.name(table, c).set(name);
}

TEST(AnalysisTables, ClearedTablesAreSpareWithScaleAll) {
  AnalysisTables t(10, 10);
  EXPECT_EQ(t.table(9).name(), "*** SPARE TABLE ***        ");
  // A table record holds 27 name characters, a zero byte at 27 and four setting characters from
  // 28.
  EXPECT_EQ(std::string(t.table(0).bytes.data() + 28, 4), "2000");
  EXPECT_EQ(t.table(0).bytes[27], 0);
  EXPECT_EQ(t.name(3, 9).text(), std::string(27, ' '));
  EXPECT_EQ(t.shown_columns(0), 0);
  AnalysisTables small(3, 40);  // brought into range
  EXPECT_EQ(small.max_tables, 10);
  EXPECT_EQ(small.max_columns, 28);
}

TEST(TableFile, RoundTripKeepsRecordsNamesAndWords) {
  AnalysisTables t(10, 12);
  t.table(0).set_name("PRICE AND VOLUME");
  t.table(0).set_scale_option('1');
  t.table(0).set_sort_setting('7');
  define(t, 0, 0, {20, 610, 418, 0, 0, 2, 250, 260}, "PRICE");
  define(t, 0, 1, {21, 0, 1, 5, 9999, 0, 260, 260, 150, 9999, 0, 77, 1}, "VOLUME OF STOCK 4");
  define(t, 0, 11, {40, 0, 0, 0, 99, 7, 1, 300}, "LAST COLUMN");
  t.table(3).set_name("OTHER");
  define(t, 3, 0, {183, 0, 2, 250, 260, 1, 1, 260}, "PE COMPARISON");

  AnalysisTables back(10, 12);
  parse_table_file(format_table_file(t), back);
  EXPECT_EQ(back.table(0), t.table(0));
  EXPECT_EQ(back.column(0, 0), t.column(0, 0));
  EXPECT_EQ(back.column(0, 1), t.column(0, 1));   // with its extension line
  EXPECT_EQ(back.column(0, 2), t.column(0, 11));  // packed into the next free slot
  EXPECT_EQ(back.name(0, 2), t.name(0, 11));
  EXPECT_EQ(back.name(0, 1).text(), "VOLUME OF STOCK 4          ");
  // Tables without columns are not written, so later ones move up.
  EXPECT_EQ(back.table(1), t.table(3));
  EXPECT_EQ(back.column(1, 0), t.column(3, 0));
  EXPECT_EQ(back.table(2).name(), std::string(kSpareTableName));
}

TEST(TableFile, EveryWordValueFrom2To9999SurvivesTheFile) {
  // Values 96..99 of either half give characters 128..131.
  AnalysisTables t(60, 28);  // 60 x 28 x 13 words hold every value
  std::vector<int> values;
  // Starts at 2 because a column whose word 0 is 0 or 1 is not written, and the columns after it
  // would move up.
  for (int v = 2; v <= 9999; v += 1) values.push_back(v);
  size_t next = 0;
  for (int table = 0; table < 60 && next < values.size(); ++table)
    for (int c = 0; c < 28 && next < values.size(); ++c) {
      Column col;
      // The % matters in the last column: 769 columns use 9997 of the 9998 values, and the 770th
      // takes 9999 and then starts again at 2.
      for (int w = 0; w < 13; ++w) col.words[w] = static_cast<int16_t>(values[next++ % values.size()]);
      col.words[8] = 100;  // keeps the extension line
      t.column(table, c) = col;
    }
  ASSERT_GE(next, values.size());
  AnalysisTables back(60, 28);
  parse_table_file(format_table_file(t), back);
  EXPECT_EQ(back.columns, t.columns);
}

TEST(TableFile, PackedWritingDropsEmptyAndNullColumns) {
  AnalysisTables t(10, 10);
  define(t, 0, 0, {20}, "A");
  define(t, 0, 1, {1}, "NULL ONE");
  define(t, 0, 2, {51, 0, 0, 5, 0, 0, 1, 0}, "C");
  define(t, 0, 3, {-5}, "NEGATIVE CODE");  // names no function: dropped
  define(t, 1, 0, {1}, "ONLY NULL");       // nothing written
  define(t, 2, 1, {20}, "FIRST EMPTY");    // first column empty: skipped
  // Word 8 is 99 here and no p line is written, so it reads back as 0. With 100, as in the next
  // test, the line appears.
  define(t, 3, 0, {20, 0, 0, 0, 0, 0, 0, 0, 99}, "NO EXTENSION");
  const std::string text = format_table_file(t);
  AnalysisTables back(10, 10);
  parse_table_file(text, back);
  EXPECT_EQ(back.column(0, 0).code(), 20);
  EXPECT_EQ(back.column(0, 1).code(), 51);
  EXPECT_EQ(back.name(0, 1).text().substr(0, 1), "C");
  EXPECT_EQ(back.column(0, 2).code(), 0);
  EXPECT_EQ(back.column(1, 0).code(), 20);  // the fourth table comes back second
  EXPECT_EQ(back.column(1, 0).words[8], 0);
  EXPECT_EQ(back.column(2, 0).code(), 0);
  // The names are in capitals and no value used here encodes to a small p, so one could come from
  // an extension line alone.
  EXPECT_EQ(text.find('p'), std::string::npos);
  EXPECT_EQ(text.find("ONLY NULL"), std::string::npos);
  EXPECT_EQ(text.find("NEGATIVE CODE"), std::string::npos);
  EXPECT_EQ(text.find("FIRST EMPTY"), std::string::npos);
}

TEST(TableFile, LineLayoutAndNumberEncoding) {
  AnalysisTables t(10, 10);
  t.table(0).set_name("T");
  define(t, 0, 0, {20, 610, 10000, 3, 0, 2, 250, 260, 100, -5, 12345, 0, 9999}, "NAME");
  const std::string text = format_table_file(t);
  const std::string table_line = "t$$2000T" + std::string(26, ' ') + "\n";
  EXPECT_EQ(text.substr(0, table_line.size()), table_line);
  const size_t p = text.find("\np");
  ASSERT_NE(p, std::string::npos);
  // Word 8 = 100, word 9 negative written as 0, word 10 above 9999 as 9999.
  EXPECT_EQ(text.substr(p + 1, 14), std::string("p! ") + "  " + "\x83\x83" + "  " + "\x83\x83" + "**\n");
  const size_t c = text.find("\nc");
  ASSERT_NE(c, std::string::npos);
  AnalysisTables back(10, 10);
  parse_table_file(text, back);
  EXPECT_EQ(back.column(0, 0).words[2], 9999);
  EXPECT_EQ(back.column(0, 0).words[1], 610);
  EXPECT_EQ(back.column(0, 0).words[9], 0);
  EXPECT_EQ(back.column(0, 0).words[10], 9999);
  EXPECT_EQ(back.column(0, 0).words[12], 9999);
  // Code 20, word 1 610, word 2 10000 written as 9999.
  EXPECT_EQ(text.substr(c + 1, 7), std::string("c 4&*") + "\x83\x83");
}

TEST(TableFile, ReadingDecodesSignedCharactersAndIgnoresStrayLines) {
  // A hand-made file: a column line before any table, a word written with
  // characters for -1 hundred, and an unknown line kind.
  std::string text =
      "c\"4              STRAY\n"
      "t$$1A10HAND MADE\n"
      "x anything\n"
      "c\"4\x1f\xee"
      "            SHORT\n";
  AnalysisTables t(10, 10);
  parse_table_file(text, t);
  EXPECT_EQ(t.table(0).name(), "HAND MADE" + std::string(18, ' '));
  EXPECT_EQ(std::string(t.table(0).bytes.data() + 28, 4), "1A10");
  EXPECT_EQ(t.column(0, 0).code(), 220);
  // \x1f is 31 - 32 = -1 hundred. \xee is taken as the signed value -18, and -18 - 32 = -50, so
  // the word is -100 - 50 = -150.
  EXPECT_EQ(t.column(0, 0).words[1], -150);
  EXPECT_EQ(t.name(0, 0).text(), "SHORT" + std::string(22, ' '));
  // The column line ahead of the t line belongs to no table. Had it been kept, STRAY would hold
  // slot 0 and SHORT slot 1.
  EXPECT_EQ(t.column(0, 1).code(), 0);
}

TEST(TableFile, SurplusTablesAreNotReadAndNotWrittenAgain) {
  std::string text;
  // Each table gets a column because tables without one are left out on writing, and TABLE 10 has
  // to appear again below.
  for (int i = 0; i < 12; ++i) text += "t$$2000TABLE " + std::to_string(i + 1) + "\nc 4              P\n";
  AnalysisTables t(10, 10);
  parse_table_file(text, t);
  EXPECT_EQ(t.table(9).name().substr(0, 8), "TABLE 10");
  const std::string again = format_table_file(t);
  EXPECT_NE(again.find("TABLE 10"), std::string::npos);
  EXPECT_EQ(again.find("TABLE 11"), std::string::npos);
}

TEST(TableFile, ExtraColumnLinesBeyondTheTableAreIgnored) {
  std::string text = "t$$2000WIDE\n";
  for (int i = 0; i < 12; ++i) text += "c 4              C" + std::to_string(i) + "\n";
  AnalysisTables t(10, 10);
  parse_table_file(text, t);
  // Slot 9 is the last one. Had C10 or C11 been stored over it, the name would begin with C1.
  EXPECT_EQ(t.name(0, 9).text().substr(0, 2), "C9");
  EXPECT_EQ(t.shown_columns(0), 10);
}

TEST(TableFile, FilesOnDiskAndTheModifiedFlag) {
  const testing::ScratchDir scratch;
  const auto& dir = scratch.path();
  const auto path = dir / "TABLE.ZEB";
  AnalysisTables t(10, 10);
  t.table(0).set_name("ON DISK");
  define(t, 0, 0, {20, 0, 0, 0, 0, 0, 260, 260}, "PRICE");
  t.modified = true;
  ASSERT_TRUE(write_table_file(path, t));
  EXPECT_FALSE(t.modified);
  std::string bytes;
  ASSERT_TRUE(read_file(path, bytes));
  EXPECT_NE(bytes.find("ON DISK" + std::string(20, ' ') + "\r\n"), std::string::npos);  // DOS line ends

  AnalysisTables back(10, 10);
  ASSERT_TRUE(read_table_file(path, back));
  EXPECT_EQ(back.table(0).name().substr(0, 7), "ON DISK");
  EXPECT_EQ(back.column(0, 0), t.column(0, 0));

  // A missing file does not leave the old tables in place: the read clears them to spare tables,
  // sets current back to 0 and reports not found. The 4 makes that reset visible.
  back.current = 4;
  EXPECT_TRUE(read_table_file(dir / "MISSING.ZEB", back).is_not_found());
  EXPECT_EQ(back.table(0).name(), std::string(kSpareTableName));
  EXPECT_EQ(back.current, 0);

  // A failed write clears modified just as a good one does, so the flag cannot tell a caller that
  // the tables are still unsaved; the returned status does.
  t.modified = true;
  EXPECT_FALSE(write_table_file(dir / "no" / "such" / "dir" / "T.ZEB", t));
  EXPECT_FALSE(t.modified);
}

}  // namespace
}  // namespace zeb
