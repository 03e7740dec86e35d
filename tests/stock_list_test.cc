/*
 * Checks how stock lists in several text formats become StockListEntry values. Single lines go
 * through parse_listing_line or parse_column_line; whole texts go through parse_stock_list, which
 * also splits them into lines and can stop at a given number of entries. The last test covers
 * is_safe_file_symbol, the check on symbols that are to become file names. The tests share only
 * the symbols helper and keep no state between them.
 */
#include "core/market/stock_list.h"

#include <gtest/gtest.h>

namespace zeb {
namespace {

// Reduces entries to their symbols, so that one vector comparison checks count, order and exact
// spelling together.
std::vector<std::string> symbols(const std::vector<StockListEntry>& entries) {
  std::vector<std::string> out;
  for (const StockListEntry& e : entries) out.push_back(e.symbol);
  return out;
}

// The accepted extension depends on the format: the same XON PRO line yields XON under kP and
// nothing under kOwn. Leading blanks are skipped, and seven characters are the longest symbol
// taken.
TEST(StockListTest, ListingLinesNameTheirStocks) {
  struct Case {
    const char* line;
    StockFileFormat format;
    const char* symbol;
  } cases[] = {
      {"IBM      DAT     12345  1-06-92  10:15a", StockFileFormat::kOwn, "IBM"},
      {"   GM       DAT      812  1-06-92", StockFileFormat::kOwn, "GM"},
      {"ABCDEFG  DAT      812  1-06-92", StockFileFormat::kOwn, "ABCDEFG"},
      {"ABCDEFGH DAT      812  1-06-92", StockFileFormat::kOwn, ""},  // 8 characters
      {"       12 File(s)   1234567 bytes free", StockFileFormat::kOwn, ""},
      {"3M       DAT      812  1-06-92", StockFileFormat::kOwn, ""},  // begins with a digit
      {" Volume in drive C is DATA", StockFileFormat::kOwn, ""},
      {" Directory of C:\\ZEB2\\DATA", StockFileFormat::kOwn, ""},
      {"IBM      DAT", StockFileFormat::kOwn, ""},  // no blank after DAT
      {"IBM      DATA     1234", StockFileFormat::kOwn, ""},
      {"", StockFileFormat::kOwn, ""},
      {"XON      PRO      4096  1-06-92", StockFileFormat::kP, "XON"},
      {"XON      DAT      4096  1-06-92", StockFileFormat::kP, ""},
      {"XON      PRO      4096  1-06-92", StockFileFormat::kOwn, ""},
  };
  // An empty expected symbol means the line names no stock. EXPECT lets the loop go on, so one run
  // reports every wrong row.
  for (const Case& c : cases) EXPECT_EQ(parse_listing_line(c.line, c.format), c.symbol) << c.line;
}

TEST(StockListTest, ListingOfADirectory) {
  const std::string text =
      "\r\n Volume in drive C has no label\r\n Directory of C:\\ZEB2\\DATA\r\n\r\n"
      ".            <DIR>      1-06-92  10:15a\r\n"
      "IBM      DAT     12345  1-06-92  10:15a\r\n"
      "GM       DAT     12345  1-06-92  10:15a\r\n"
      "INDEX    ZEB     12345  1-06-92  10:15a\r\n"
      "        3 File(s)   1234567 bytes free\r\n"
      "XON      DAT      4096  1-06-92";  // a last line without its end still counts
  EXPECT_EQ(symbols(parse_stock_list(text, StockFileFormat::kOwn)),
            (std::vector<std::string>{"IBM", "GM", "XON"}));
  // The limit of 2 ends the list before XON, although three lines match.
  EXPECT_EQ(symbols(parse_stock_list(text, StockFileFormat::kOwn, 2)),
            (std::vector<std::string>{"IBM", "GM"}));
  // A line longer than 80 characters goes on as the next line.
  const std::string longline = std::string(80, 'x') + "AA DAT 1\nBB DAT 2\n";
  // The 80 x's fill the first piece, so AA starts a line of its own. Without the split AA would be
  // the tail of an overlong symbol and only BB would be found.
  EXPECT_EQ(symbols(parse_stock_list(longline, StockFileFormat::kOwn)),
            (std::vector<std::string>{"AA", "BB"}));
}

TEST(StockListTest, SymbolListUnderAHeading) {
  const std::string text =
      "\n"
      "SYMBOLS OF THE DOW\n"
      "IBM\n"
      "\n"
      "100 LINES\n"
      "GM  GENERAL MOTORS\n"
      "BRKA      B\r\n"
      "LAST";  // without a line end: not used
  // Runs of blanks shrink to one before the cut at seven characters: "GM  GENERAL MOTORS" becomes
  // "GM GENE", and B still fits after BRKA. The heading and the "100 LINES" line give no entry.
  EXPECT_EQ(symbols(parse_stock_list(text, StockFileFormat::kT)),
            (std::vector<std::string>{"IBM", "GM GENE", "BRKA B"}));
}

// Counting columns from 0, the name fills 0 to 15, the symbol 17 to 23 with its padding kept, the
// field count is the one digit at 32, and the file number lies in 34 to 36. Blanks inside the
// number are dropped, so "1 2" gives 12. The last case is 36 characters long, one short of
// reaching column 36, and is refused.
TEST(StockListTest, ColumnLayoutOfTheConverter) {
  struct Case {
    const char* line;
    bool counts;
    StockListEntry expected;
  } cases[] = {
      {"3D Resources Ltd DDD            7 128", true, {"DDD    ", "3D Resources Ltd", 128, 7}},
      {"A'asian Resource ARH            7  15", true, {"ARH    ", "A'asian Resource", 15, 7}},
      {"BROKEN HILL PTY  BHP            5 1 2", true, {"BHP    ", "BROKEN HILL PTY ", 12, 5}},
      // A two-digit field count moves the file number one column right.
      {"BROKEN HILL PTY  BHP            10  12", true, {"BHP    ", "BROKEN HILL PTY ", 1, 1}},
      {"BROKEN HILL PTY  BHP            7  1", false, {}},
  };
  for (const Case& c : cases) {
    // A fresh entry for each case keeps values of an earlier row from passing as results.
    StockListEntry e;
    ASSERT_EQ(parse_column_line(c.line, e), c.counts) << c.line;
    if (c.counts) {
      EXPECT_EQ(e, c.expected) << c.line;
    }
  }
}

TEST(StockListTest, ColumnListEndsAtAnOverlongLine) {
  const std::string good = "3D Resources Ltd DDD            7 128";
  const std::string text = good + "\r\nshort\r\n" + good + "\n" + std::string(120, 'X') + "\n" + good + "\n";
  const std::vector<StockListEntry> entries = parse_stock_list(text, StockFileFormat::kM);
  // The short line is skipped but the 120 X's end the list, so the third good line is not read.
  // ASSERT stops here on a wrong count, before entries[1] is touched.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].file_number, 128);
  // Here a last line without its end counts, unlike in format kT.
  EXPECT_EQ(parse_stock_list(good, StockFileFormat::kM).size(), 1u);
}

// One dot inside a symbol and trailing padding pass, but two dots in a row, path separators, a
// colon, control characters and a symbol of blanks alone do not.
TEST(StockListTest, SymbolsThatMayNameFiles) {
  struct Case {
    const char* symbol;
    bool safe;
  } cases[] = {
      {"IBM", true},  {"IBM    ", true}, {"BRK.A", true}, {"A&B", true},    {"", false},
      {"   ", false}, {"..", false},     {"A..B", false}, {"..\\X", false}, {"A\\B", false},
      {"A/B", false}, {"C:X", false},    {"A\tB", false}, {"\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_safe_file_symbol(c.symbol), c.safe) << c.symbol;
}

}  // namespace
}  // namespace zeb
