/*
 * Checks the help system from its source text to the lines shown on the screen. build_help_files
 * turns a source with "@" key lines into a message file and an index; parse_help_index reads the
 * index back into keys with byte positions, and help_text_at cuts the lines out of the message at
 * such a position. HelpFiles joins the two and answers a lookup by key. Positions are offsets into
 * the message bytes, so an index is only of use with the message file it was built with. The
 * readers accept damaged input and give what they can, while the builder refuses bad sources.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/files/help_files.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// An index file as the tools of the installation write it.
std::string index_bytes(const std::vector<std::pair<std::string, int>>& records) {
  // One record is the key, a zero byte, a space, the number and CR LF: {"H00", 5} becomes "H00",
  // 0, " 5", CR LF. The zero byte needs push_back, as appending the literal "\0" would add
  // nothing.
  std::string out;
  for (const auto& [key, pos] : records) {
    out += key;
    out.push_back('\0');
    out += " " + std::to_string(pos) + "\r\n";
  }
  return out;
}

TEST(HelpIndex, ReadsCountThenKeysWithPositions) {
  // The number of the first record is the count of the keys after it, and its own key is not an
  // entry, whatever it is called.
  HelpIndex idx = parse_help_index(index_bytes({{"X", 3}, {"H00", 0}, {"H01", 120}, {"UP3", 7}}));
  ASSERT_EQ(idx.entries.size(), 3u);
  EXPECT_EQ(idx.entries[1].key, "H01");
  EXPECT_EQ(idx.entries[1].position, 120);
  EXPECT_EQ(find_help_position(idx, "UP3"), 7);
  EXPECT_EQ(find_help_position(idx, "up3"), 7);
  // Case is ignored, but the whole key has to match: neither a shorter nor a longer one finds H00.
  EXPECT_EQ(find_help_position(idx, "H0"), -1);
  EXPECT_EQ(find_help_position(idx, "H000"), -1);
}

struct IndexCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<std::string, int>> expected;
};

TEST(HelpIndex, OddFilesGiveWhatTheyHold) {
  // The number of a record is its first run of digits, so signs and letters before it are skipped
  // and "=-+ 2" reads as 2. The count is an upper limit only; fewer records simply give fewer
  // entries. The s suffix keeps the zero bytes in the literals, and the Ctrl-Z literal is split
  // because the "B" after it would otherwise join the hex escape.
  const std::vector<IndexCase> cases = {
      {"Empty", "", {}},
      {"CountZeroHidesAllKeys", index_bytes({{"N", 0}, {"H00", 5}}), {}},
      {"CountBeyondRecordsPresent", index_bytes({{"N", 9}, {"H00", 5}}), {{"H00", 5}}},
      {"CountBelowRecordsPresent", index_bytes({{"N", 1}, {"H00", 5}, {"H01", 6}}), {{"H00", 5}}},
      {"LineFeedEndsKeyAndStaysInIt", "N\0 2\nH00\n 5\nH01\0 6\n"s, {{"H00\n", 5}, {"H01", 6}}},
      {"JunkBeforeNumberSkipped", "N\0=-+ 2\r\nA\0pos:12\r\nB\0 x13\r\n"s, {{"A", 12}, {"B", 13}}},
      {"LastRecordWithoutLineEnd", "N\0 1\r\nA\0 44"s, {{"A", 44}}},
      {"KeyWithoutNumberDropped", "N\0 2\r\nA\0 4\r\nB\0"s, {{"A", 4}}},
      {"CtrlZEndsTheFile",
       "N\0 2\r\nA\0 4\r\n\x1a"
       "B\0 5\r\n"s,
       {{"A", 4}}},
      {"HugeNumberSaturates", "N\0 1\r\nA\0 99999999999999\r\n"s, {{"A", 2147483647}}},
      {"LongKeyKeepsFortyBytes",
       "N\0 1\r\n"s + std::string(50, 'K') + "\0 3\r\n"s,
       {{std::string(40, 'K'), 3}}},
  };
  for (const auto& c : cases) {
    HelpIndex idx = parse_help_index(c.bytes);
    std::vector<std::pair<std::string, int>> got;
    for (const auto& e : idx.entries) got.emplace_back(e.key, e.position);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// The count and the records both say 120, yet reading stops at a hundred entries, K0 to K99. The
// surplus is dropped without an error, and its keys are then simply not found.
TEST(HelpIndex, KeysBeyondAHundredAreRefused) {
  std::vector<std::pair<std::string, int>> recs = {{"N", 120}};
  for (int i = 0; i < 120; ++i) recs.emplace_back("K" + std::to_string(i), i);
  HelpIndex idx = parse_help_index(index_bytes(recs));
  ASSERT_EQ(idx.entries.size(), 100u);
  EXPECT_EQ(idx.entries.back().key, "K99");
  EXPECT_EQ(find_help_position(idx, "K100"), -1);
}

TEST(HelpText, LinesUpToTheAtSignLine) {
  const std::string msg = "@H00\r\nFIRST\r\n\r\nTHIRD\r\n@H01\r\nOTHER\r\n@\r\nLAST ONE\r\nEND";
  // "@H00" and its CR LF take six bytes, so 6 is the first byte of the text. The empty line inside
  // the text is kept.
  EXPECT_EQ(help_text_at(msg, 6), (Lines{"FIRST", "", "THIRD"}));
  size_t other = msg.find("OTHER");
  EXPECT_EQ(help_text_at(msg, static_cast<int32_t>(other)), (Lines{"OTHER"}));
  // The last text needs no closing line, and a last line without its end counts.
  size_t last = msg.find("LAST");
  EXPECT_EQ(help_text_at(msg, static_cast<int32_t>(last)), (Lines{"LAST ONE", "END"}));
  // A text whose first line begins with "@" is empty.
  EXPECT_EQ(help_text_at(msg, 0), Lines{});
  // Positions before the start or at the very end give no lines instead of reading outside the
  // message.
  EXPECT_EQ(help_text_at(msg, -4), Lines{});
  EXPECT_EQ(help_text_at(msg, static_cast<int32_t>(msg.size())), Lines{});
}

// A shown line holds 79 characters. 80 break into 79 + 1 and 160 into 79 + 79 + 2, while exactly
// 79 fit without an empty line after them.
TEST(HelpText, LongLinesContinueAsNextLine) {
  std::string l79(79, 'a'), l80(80, 'b'), l160(160, 'c');
  std::string msg = l79 + "\r\n" + l80 + "\r\n" + l160 + "\n";
  EXPECT_EQ(help_text_at(msg, 0),
            (Lines{l79, std::string(79, 'b'), "b", std::string(79, 'c'), std::string(79, 'c'), "cc"}));
}

// The rest of the line after the zero byte is dropped, and the next line is read as usual.
TEST(HelpText, ZeroByteEndsTheLineShown) { EXPECT_EQ(help_text_at("AB\0CD\nEF\n"s, 0), (Lines{"AB", "EF"})); }

TEST(HelpFilesTest, BuiltFilesLookUpEveryKey) {
  // What follows the key on an "@" line is a title and is not shown. Empty lines at the end of a
  // text are dropped as well.
  const std::string source =
      "Comment lines before the first key are not part of any text.\n"
      "@O01 Save dialog, first button\r\n"
      "SAVE CHANGES writes the modified file.\r\n"
      "\r\n"
      "@o02\n"
      "DO NOT SAVE keeps the file as it was.\n"
      "\n\n"
      "@P01\n";
  BuiltHelp built;
  ASSERT_TRUE(build_help_files(source, built));
  HelpFiles h;
  h.assign(built.message_bytes, parse_help_index(built.index_bytes));
  EXPECT_EQ(h.lookup("O01"), (Lines{"SAVE CHANGES writes the modified file."}));
  EXPECT_EQ(h.lookup("o02"), (Lines{"DO NOT SAVE keeps the file as it was."}));
  // A key without text gives no lines, which differs from an unknown key with its "NO HELP FOUND".
  EXPECT_EQ(h.lookup("P01"), Lines{});
  EXPECT_EQ(h.lookup("H99"), (Lines{"NO HELP FOUND"}));
  EXPECT_EQ(built.index_bytes.substr(0, 8), "ZEBHELP\0"s);
  // The builder writes keys in upper case and ends lines with CR LF, even where the source has
  // "@o02" and a bare line feed.
  EXPECT_NE(built.message_bytes.find("@O02\r\nDO NOT SAVE"), std::string::npos);
}

TEST(HelpFilesTest, BadSourcesAreRefused) {
  std::string many;
  // 101 keys are one more than the index reader takes, and the 41 characters below are one more
  // than it keeps of a key. Refusing them here prevents texts that could never be looked up.
  for (int i = 0; i < 101; ++i) many += "@K" + std::to_string(i) + "\ntext\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"EmptyKey", "@\ntext\n"},
      {"EmptyKeyBeforeTitle", "@ title\ntext\n"},
      {"Duplicate", "@H00\na\n@h00\nb\n"},
      {"TooLong", "@" + std::string(41, 'K') + "\n"},
      {"TooMany", many},
  };
  for (const auto& [name, src] : cases) {
    BuiltHelp built;
    EXPECT_FALSE(build_help_files(src, built)) << name;
  }
}

TEST(HelpFilesTest, OpenReadsBothFilesAndAMissingFileLeavesNoHelp) {
  namespace fs = std::filesystem;
  fs::path dir = testing::fresh_temp_dir("helpfiles");
  BuiltHelp built;
  ASSERT_TRUE(build_help_files("@H00\nMAIN SCREEN\n", built));
  ASSERT_TRUE(write_file_atomic(dir / "ZEBHELP.MSG", built.message_bytes));
  ASSERT_TRUE(write_file_atomic(dir / "ZEBHELP.NDX", built.index_bytes));
  HelpFiles h;
  ASSERT_TRUE(h.open(dir / "ZEBHELP.MSG", dir / "ZEBHELP.NDX"));
  EXPECT_EQ(h.lookup("h00"), (Lines{"MAIN SCREEN"}));
  // The failed open also discards the help loaded before, so the old message file is never paired
  // with a missing index.
  EXPECT_FALSE(h.open(dir / "ZEBHELP.MSG", dir / "MISSING.NDX"));
  EXPECT_EQ(h.lookup("H00"), (Lines{"NO HELP FOUND"}));
  fs::remove_all(dir);
}

TEST(HelpFilesTest, SampleHelpSourceBuildsWithATextForEveryKey) {
  std::string source;
  ASSERT_TRUE(read_file(std::string(ZEB_SOURCE_DIR) + "/sample/help.txt", source));
  BuiltHelp built;
  Status s = build_help_files(source, built);
  ASSERT_TRUE(s) << s.message();
  HelpIndex idx = parse_help_index(built.index_bytes);
  HelpFiles h;
  h.assign(built.message_bytes, idx);
  for (const auto& e : idx.entries) {
    // The keys come from the index itself, so an empty result means a key without text in the
    // sample source.
    Lines text = h.lookup(e.key);
    EXPECT_FALSE(text.empty()) << e.key;
  }
  // The loop above cannot notice a key that is absent altogether, so these are looked up by name.
  for (const char* key : {"O01", "O02", "P01", "P02", "P03", "H26", "H27"}) {
    EXPECT_GE(find_help_position(idx, key), 0) << key;
  }
}

}  // namespace
}  // namespace zeb
