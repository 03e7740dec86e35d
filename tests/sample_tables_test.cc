/*
 * Holds the committed sample table file to the tables built in code, and checks that the parsed
 * file names its columns and uses the listed functions.
 */
#include "analyzer/engine/sample_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analyzer/engine/function_table.h"
#include "analyzer/engine/table_file.h"
#include "core/base/dos_text.h"

namespace zeb {
namespace {

TEST(SampleTables, TheCommittedTableFileIsTheOneTheToolWrites) {
  std::string text;
  ASSERT_TRUE(read_dos_text(ZEB_SOURCE_DIR "/sample/ZEB2/TABLE.ZEB", text));
  EXPECT_EQ(text, format_table_file(sample_tables())) << "run tools/make_tables sample/ZEB2/TABLE.ZEB";
}

TEST(SampleTables, EveryFunctionIsUsedAndEveryColumnNamed) {
  AnalysisTables t(60, 28);
  std::string text;
  ASSERT_TRUE(read_dos_text(ZEB_SOURCE_DIR "/sample/ZEB2/TABLE.ZEB", text));
  parse_table_file(text, t);
  std::set<int> used;
  for (int table = 0; table < t.max_tables; ++table)
    for (int c = 0; c < t.shown_columns(table); ++c) {
      used.insert(t.column(table, c).code());
      // An unnamed column reads as 27 blanks, so the message gives the table and column to name.
      EXPECT_NE(t.name(table, c).text(), std::string(27, ' ')) << table << " " << c;
    }
  for (const FunctionInfo& f : listed_functions()) {
    // Code 1 is exempt: the tables may leave it out.
    if (f.code == 1) continue;
    EXPECT_TRUE(used.count(f.code)) << "code " << f.code << " unused";
  }
}

}  // namespace
}  // namespace zeb
