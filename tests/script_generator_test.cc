/*
 * Checks how script templates are expanded for a list of stocks, first in memory and then through
 * real files. The block tests run expand_block in a small pass loop that carries one state along,
 * so a pass goes on where the one before it stopped. The file tests write head, block and tail
 * templates into a temporary directory, generate, and compare the output bytes, the reported lines
 * and the stock number left in the settings.
 */
#include "updater/script_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/dos_text.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

// Reports and overprints go to separate lists, so their order relative to each other is not kept;
// a test that needs it must bring its own sink.
struct RecordingSink : ReportSink {
  std::vector<std::string> lines;  // reported
  std::vector<std::string> overprints;
  void report(std::string_view line) override { lines.emplace_back(line); }
  void overprint(std::string_view line) override { overprints.emplace_back(line); }
  void status(int, std::string_view) override {}
  bool has(std::string_view prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

ScriptSymbols symbols_of(std::vector<std::string> fields) {
  ScriptSymbols s;
  s.stock_count = static_cast<int>(fields.size());
  // The lambda holds its own copy of the fields, so it outlives the argument. Stocks count from 1
  // and the vector from 0; at() throws for a number outside the list.
  s.symbol_field = [fields](int n) { return fields.at(n - 1); };
  return s;
}

ScriptSymbols ten_stocks() {
  std::vector<std::string> f;
  for (int i = 1; i <= 10; ++i) f.push_back("S" + std::to_string(i) + std::string(5, ' '));
  return symbols_of(f);
}

std::string expand_all(std::string_view block, const ScriptSymbols& symbols, RecordingSink& sink,
                       int max_passes = 50) {
  // The pass loop of the generator, without files.
  ScriptPassState state;
  std::string out;
  for (int pass = 0; pass < max_passes; ++pass) {
    // Both tell about one pass and are cleared before it, while last_written carries over. Text
    // without a marker therefore ends after one pass.
    state.markers = 0;
    state.reached_last = false;
    expand_block(block, symbols, state, out, sink);
    if (state.markers == 0 || state.last_written >= symbols.stock_count || state.reached_last) break;
  }
  return out;
}

// Both markers take the next stock, but at the end of the list $$S2 repeats the last one. With
// three markers a pass, ten stocks need four passes, and the fourth writes S10 and repeats it
// twice.
TEST(ScriptBlock, MarkersCoverTheStockListInGroups) {
  struct Case {
    const char* block;
    const char* expected;
  } cases[] = {
      {"$$S1 $$S2 $$S2\n", "S1 S2 S3\nS4 S5 S6\nS7 S8 S9\nS10 S10 S10\n"},
      {"<$$S1>", "<S1><S2><S3><S4><S5><S6><S7><S8><S9><S10>"},
      {"$$S2,$$S2,$$S2,$$S2;", "S1,S2,S3,S4;S5,S6,S7,S8;S9,S10,S10,S10;"},
      {"no markers at all\n", "no markers at all\n"},
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    EXPECT_EQ(expand_all(c.block, ten_stocks(), sink), c.expected) << c.block;
    EXPECT_TRUE(sink.lines.empty()) << c.block;
  }
}

// A marker needs two dollar signs, a capital S and the digit 1 or 2. In "$$$S1" the third dollar
// sign breaks the match and is not tried as a new start, so the S1 behind it stays plain text.
TEST(ScriptBlock, DollarSignsThatAreNoMarkerAreCopiedUnchanged) {
  const char* texts[] = {"$",    "$$",   "$$S",     "$x",    "$$x",   "$$SX",  "$$S3",
                         "$$s1", "$$S0", "cost $5", "$$$S1", "$$$$S", "a$$S\n"};
  for (const char* t : texts) {
    RecordingSink sink;
    EXPECT_EQ(expand_all(t, ten_stocks(), sink), t) << t;
  }
}

TEST(ScriptBlock, MarkerFollowingBrokenMarker) {
  RecordingSink sink;
  // The "$" that breaks "$$$" is not looked at again; the second "$$S1" is a marker.
  EXPECT_EQ(expand_all("$$x$$S1.", symbols_of({"IBM    "}), sink), "$$xIBM.");
}

TEST(ScriptBlock, SymbolsEndAtTheirFirstBlank) {
  struct Case {
    const char* field;
    const char* symbol;
  } cases[] = {{"BRK A  ", "BRK"},
               {"GE     ", "GE"},
               {"ABCDEFG", "ABCDEFG"},
               {"ABCDEFGH", "ABCDEFG"},
               {std::string_view("AB\0CD  ", 7).data(), "AB"}};
  // The table holds plain pointers, which lose the length, so the view is rebuilt with 7
  // characters. That also keeps the embedded zero inside the field and leaves the H of "ABCDEFGH"
  // out.
  for (const auto& c : cases) EXPECT_EQ(script_symbol(std::string_view(c.field, 7)), c.symbol);
  RecordingSink sink;
  EXPECT_EQ(expand_all("[$$S1]", symbols_of({"BRK A  ", "T      "}), sink), "[BRK][T]");
}

TEST(ScriptBlock, S1PastTheLastStockNamesTheIndexAndThePassesStop) {
  RecordingSink sink;
  // Three "$$S1" over ten stocks: the fourth pass runs past stock 10 into
  // the index average and restarts at stock 1; nothing further is written.
  std::string out = expand_all("$$S1 $$S1 $$S1\n", ten_stocks(), sink);
  EXPECT_EQ(out, "S1 S2 S3\nS4 S5 S6\nS7 S8 S9\nS10 INDEX S1\n");
}

TEST(ScriptBlock, UnsafeSymbolsAreRefusedAndSkipped) {
  RecordingSink sink;
  // A refused symbol leaves no gap: the marker moves on until it finds one it can write. Pass 1
  // writes AA; pass 2 passes over stocks 2, 3 and 4 and writes EE.
  std::string out = expand_all("T \"$$S1\"\n",
                               symbols_of({"AA     ", "X\"Y    ", "B;C    ", "D\x01     ", "EE     "}), sink);
  EXPECT_EQ(out, "T \"AA\"\nT \"EE\"\n");
  ASSERT_EQ(sink.lines.size(), 3u);
  EXPECT_EQ(sink.lines[0], "*** Unsafe Symbol Skipped For Stock 2");
  EXPECT_EQ(sink.lines[2], "*** Unsafe Symbol Skipped For Stock 4");
}

// The second marker finds only the refused stock 2, so both $$S2 fall back to AA, the last symbol
// written, and not to the last in the list.
TEST(ScriptBlock, S2RepeatsTheLastWrittenSymbolWhenTheLastStockIsRefused) {
  RecordingSink sink;
  std::string out = expand_all("$$S1 $$S2 $$S2\n", symbols_of({"AA     ", "B;     "}), sink);
  EXPECT_EQ(out, "AA AA AA\n");
  EXPECT_TRUE(sink.has("*** Unsafe Symbol Skipped For Stock 2"));
}

TEST(ScriptSymbol, UnsafeCharacters) {
  EXPECT_FALSE(unsafe_script_symbol("BRK.A"));
  EXPECT_FALSE(unsafe_script_symbol("T-PR"));
  // "^M" in a script string is a carriage return: "Q^M" would end the query.
  for (const char* s : {"\"", "A;", "A\tB", "\x7f", "\r", "Q^M", "A`"})
    EXPECT_TRUE(unsafe_script_symbol(s)) << s;
}

class ScriptFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::unique_test_path("script");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    files.head = dir / "DJNR1.ASP";
    files.block = dir / "DJNR2.ASP";
    files.tail = dir / "DJNR3.ASP";
    files.output = dir / "DJNR.ASP";
    // The paths say where the files are on the host; the names, padded with blanks, are what the
    // reports print.
    files.head_name = "\\ZEB2\\ASP\\DJNR1.ASP           ";
    files.block_name = "\\ZEB2\\ASP\\DJNR2.ASP           ";
    files.tail_name = "\\ZEB2\\ASP\\DJNR3.ASP           ";
    files.output_name = "\\ZEB2\\ASP\\DJNR.ASP            ";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  void put(const std::filesystem::path& p, std::string_view bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the generator reads them; binary mode keeps the line ends as given.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string output_bytes() {
    std::string s;
    std::ifstream in(files.output, std::ios::binary);
    s.assign(std::istreambuf_iterator<char>(in), {});
    return s;
  }
  std::filesystem::path dir;
  ScriptFiles files;
  RecordingSink sink;
  UpdateSettings settings;
};

TEST_F(ScriptFilesTest, WritesHeadBlocksAndTailAsDosText) {
  put(files.head, "proc main\r\n");
  put(files.block, "transmit \"$$S1,$$S2,$$S2^M\"\r\n");
  // Byte 0x1A ends a DOS text, so the words after it must not reach the output.
  put(files.tail, "endproc\r\n\x1a junk after the end of file");
  settings.mode = UpdateMode::kScript;
  generate_script(files, ten_stocks(), settings, sink);
  EXPECT_EQ(output_bytes(),
            "proc main\r\n"
            "transmit \"S1,S2,S3^M\"\r\n"
            "transmit \"S4,S5,S6^M\"\r\n"
            "transmit \"S7,S8,S9^M\"\r\n"
            "transmit \"S10,S10,S10^M\"\r\n"
            "endproc\r\n");
  std::vector<std::string> expected = {
      ">>> ZEB Script Generation In Progess",
      ">>> Output Script File = \\ZEB2\\ASP\\DJNR.ASP             ",
      ">>> Input Script File 1 = \\ZEB2\\ASP\\DJNR1.ASP            ",
      ">>> Input Script File 2 = \\ZEB2\\ASP\\DJNR2.ASP            ",
      "... Generating Script File For Symbol 1    ",
      ">>> Input Script File 3 = \\ZEB2\\ASP\\DJNR3.ASP            ",
  };
  EXPECT_EQ(sink.lines, expected);
  // The first pass reports its progress line and the later ones overprint it, each with the number
  // of its first stock: 1, then 4, 7 and 10.
  EXPECT_EQ(sink.overprints, (std::vector<std::string>{"... Generating Script File For Symbol 4    ",
                                                       "... Generating Script File For Symbol 7    ",
                                                       "... Generating Script File For Symbol 10    "}));
  EXPECT_GT(settings.next_stock, 10);
}

// The progress line of a pass overprints the previous row: after a pass
// that reported a skipped symbol it must not overprint that report.
TEST_F(ScriptFilesTest, ASkippedSymbolsReportIsNotOverprinted) {
  struct Events : ReportSink {
    std::vector<std::string> seen;
    void report(std::string_view line) override { seen.push_back("report " + std::string(line)); }
    void overprint(std::string_view line) override { seen.push_back("overprint " + std::string(line)); }
    void status(int, std::string_view) override {}
  } events;
  std::vector<std::string> fields;
  for (int i = 1; i <= 10; ++i)
    fields.push_back(i == 5 ? "S;5    " : "S" + std::to_string(i) + std::string(5, ' '));
  put(files.head, "");
  put(files.block, "$$S1 $$S2 $$S2\n");
  put(files.tail, "");
  generate_script(files, symbols_of(fields), settings, events);
  EXPECT_EQ(output_bytes(), "S1 S2 S3\r\nS4 S6 S7\r\nS8 S9 S10\r\n");
  std::vector<std::string> progress;
  for (const std::string& e : events.seen)
    if (e.find("Generating") != std::string::npos || e.find("Unsafe") != std::string::npos)
      progress.push_back(e);
  // Pass 2 starts at stock 4 and skips 5, so it writes S4 S6 S7. The skip report is then the
  // latest row, so pass 3, starting at 8, must report a fresh line; overprinting would erase it.
  EXPECT_EQ(progress, (std::vector<std::string>{"report ... Generating Script File For Symbol 1    ",
                                                "overprint ... Generating Script File For Symbol 4    ",
                                                "report *** Unsafe Symbol Skipped For Stock 5",
                                                "report ... Generating Script File For Symbol 8    "}));
}

TEST_F(ScriptFilesTest, EndlessBlockStopsAfterThePassThatReachedTheLastStock) {
  put(files.head, "");
  put(files.block, "$$S1 $$S1 $$S1\n");
  put(files.tail, "");
  // The fourth pass wraps round to S1, and generation must end there with a warning instead of
  // going through the list again.
  generate_script(files, ten_stocks(), settings, sink);
  EXPECT_EQ(output_bytes(), "S1 S2 S3\r\nS4 S5 S6\r\nS7 S8 S9\r\nS10 INDEX S1\r\n");
  EXPECT_TRUE(sink.has(">** Input Script File 2 Restarts The Stock List"));
}

TEST_F(ScriptFilesTest, MissingTemplatesStopTheGenerationWhereTheyAreNeeded) {
  struct Case {
    bool head, block, tail;
    const char* failure;
    const char* output;
  } cases[] = {
      {false, true, true, "*** Open Failed For Input Script File 1", ""},
      {true, false, true, "*** Open Failed For Input Script File 2", "H\r\n"},
      {true, true, false, "*** Open Failed For Input Script File 3", "H\r\n<S1>\r\n<S2>\r\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(files.head);
    std::filesystem::remove(files.block);
    std::filesystem::remove(files.tail);
    if (c.head) put(files.head, "H\r\n");
    if (c.block) put(files.block, "<$$S1>\r\n");
    if (c.tail) put(files.tail, "T\r\n");
    RecordingSink s;
    UpdateSettings u;
    // The output of the previous case is still there, so the expected bytes also show that a run
    // starts the file anew: the third case would otherwise hold H twice.
    generate_script(files, symbols_of({"S1", "S2"}), u, s);
    EXPECT_TRUE(s.has(c.failure)) << c.failure;
    EXPECT_EQ(output_bytes(), c.output) << c.failure;
    // The stock number moves past the list even when a template is missing: 2 stocks give 3.
    EXPECT_EQ(u.next_stock, 3) << c.failure;
  }
}

TEST_F(ScriptFilesTest, OutputThatCannotBeWrittenIsReportedAndNothingIsRead) {
  // The parent directory does not exist, so the open fails before a template is announced.
  files.output = dir / "NO_SUCH_DIR" / "DJNR.ASP";
  generate_script(files, ten_stocks(), settings, sink);
  EXPECT_EQ(sink.lines.back(), "*** Open Failed For Output Script File ");
  EXPECT_FALSE(sink.has(">>> Input Script File 1"));
  EXPECT_EQ(settings.next_stock, 11);
}

}  // namespace
}  // namespace zeb
