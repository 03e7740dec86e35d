/*
 * Covers how DOS file conventions are carried over to the host. DosFileSystem maps DOS paths to
 * host paths below a root, matching names on disk without regard to case; the text functions turn
 * CR LF text ended by Ctrl-Z into LF text and back; LineReader cuts text into TextLines whose
 * characters can also be read as numbers. The path tests share a tree with mixed-case names, while
 * the atomic-file test makes a directory of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/base/atomic_file.h"
#include "core/base/dos_path.h"
#include "core/base/dos_text.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::fresh_temp_dir("dospath");
    fs::create_directories(root_ / "zeb2" / "Data");
    std::ofstream(root_ / "zeb2" / "Parms.zeb") << "x";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(DosPathTest, ResolvesCaseInsensitivelyAndUpperCasesNewNames) {
  DosFileSystem dos(root_);
  // A part found on disk keeps its spelling there, and a missing one is upper-cased: in
  // \ZEB2\DATA\ibm.dat the first two become zeb2 and Data, the last IBM.DAT. A drive letter and
  // trailing blanks are dropped, and leading .. parts stop at the root, so \..\..\etc\passwd stays
  // below it.
  struct Case {
    const char* dos;
    fs::path expected;
  } cases[] = {
      {"\\ZEB2\\PARMS.ZEB", root_ / "zeb2" / "Parms.zeb"},
      {"C:\\zeb2\\parms.zeb", root_ / "zeb2" / "Parms.zeb"},
      {"\\ZEB2\\DATA\\ibm.dat", root_ / "zeb2" / "Data" / "IBM.DAT"},
      {"\\NEW\\dir\\x.txt", root_ / "NEW" / "DIR" / "X.TXT"},
      {"INDEX.DAT", root_ / "INDEX.DAT"},
      {"\\ZEB2\\LOG.ZEB      ", root_ / "zeb2" / "LOG.ZEB"},
      {"\\..\\..\\etc\\passwd", root_ / "ETC" / "PASSWD"},
  };
  for (const Case& c : cases) {
    fs::path out;
    ASSERT_TRUE(dos.resolve(c.dos, out)) << c.dos;
    EXPECT_EQ(out, c.expected) << c.dos;
  }
}

TEST_F(DosPathTest, NameMatchingTwoEntriesIsAnErrorNamingBoth) {
  // Needs a host file system that tells case apart, or this would overwrite Parms.zeb instead of
  // adding a twin.
  std::ofstream(root_ / "zeb2" / "PARMS.ZEB") << "y";
  DosFileSystem dos(root_);
  fs::path out;
  Status s = dos.resolve("\\ZEB2\\parms.zeb", out);
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find("Parms.zeb"), std::string::npos);
  EXPECT_NE(s.message().find("PARMS.ZEB"), std::string::npos);
}

// Directories are listed once and again after they change: names that
// come and go between two resolutions, by another program or by the
// system's own writes, are seen. The pauses let the directory's time move
// past a clock tick, as between any two steps of a real run.
TEST_F(DosPathTest, NamesAddedBetweenResolutionsAreSeen) {
  DosFileSystem dos(root_);
  const fs::path data = root_ / "zeb2" / "Data";
  auto resolve = [&](const char* path) {
    fs::path out;
    Status s = dos.resolve(path, out);
    return s ? out.filename().string() : "error: " + s.message();
  };
  auto pause = [] { ::usleep(30'000); };
  pause();
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\IBM.DAT"), "IBM.DAT");  // not there: new name
  std::ofstream(data / "ibm.dat") << "x";
  // A listing kept from the lookup before would still give the upper-cased new name here.
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\IBM.DAT"), "ibm.dat");
  pause();
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\IBM.DAT"), "ibm.dat");
  std::ofstream(data / "Ibm.Dat") << "x";
  EXPECT_NE(resolve("\\ZEB2\\DATA\\ibm.DAT").find("ambiguous name"), std::string::npos);
  pause();
  fs::remove(data / "Ibm.Dat");
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\IBM.DAT"), "ibm.dat");

  // The system's own writes: a replaced file and a new one, then another
  // program's twin of the new one.
  pause();
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\GE.DAT"), "GE.DAT");
  ASSERT_TRUE(write_file_atomic(data / "ibm.dat", "y"));
  ASSERT_TRUE(write_file_atomic(data / "mixed.Dat", "z"));
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\IBM.DAT"), "ibm.dat");
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\MIXED.DAT"), "mixed.Dat");
  pause();
  std::ofstream(data / "MIXED.DAT") << "x";
  // MIXED.DAT is spelled exactly as asked, yet the twin mixed.Dat still makes the name ambiguous.
  EXPECT_NE(resolve("\\ZEB2\\DATA\\MIXED.DAT").find("ambiguous name"), std::string::npos);
  // A directory removed and made again is listed again.
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "t.dat") << "x";
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\IBM.DAT"), "IBM.DAT");
  EXPECT_EQ(resolve("\\ZEB2\\DATA\\T.DAT"), "t.dat");
}

TEST(DosTextTest, CrLfIsOneLineEndAndCtrlZEndsTheFile) {
  // The lone CR before c stays in the text, and what follows the Ctrl-Z is dropped.
  EXPECT_EQ(dos_text_from_bytes("a\r\nb\rc\n\x1azzz"), "a\nb\rc\n");
  EXPECT_EQ(dos_bytes_from_text("x\ny\n"), "x\r\ny\r\n");
}

TEST(LineReaderTest, LinesEndAtZeroCrOrLfAndTheLastUnendedLineIsDropped) {
  std::string text("one\ntwo\rthree");
  // Appended by itself, because a zero inside the literal would end the string built from it.
  text += '\0';
  text += "four\nfive";
  LineReader reader(text);
  TextLine line;
  std::vector<std::string> got;
  while (reader.next(line)) got.emplace_back(line.text());
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST(LineReaderTest, FourHundredthCharacterEndsTheLineAndDecodesValues) {
  std::string text(405, '!');
  text += "\n";
  LineReader reader(text);
  TextLine line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.length, 400);
  // The code of '!' is 33 and a blank's is 32, so they read as 1 and 0.
  EXPECT_EQ(line.value(0), 1);
  EXPECT_EQ(line.at(399), '!');
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.length, 5);
  // The first piece had '!' at this index; past the end of the shorter line it has to read as a
  // blank.
  EXPECT_EQ(line.at(5), ' ');
  EXPECT_EQ(line.value(5), 0);
}

TEST(ValueCharTest, CodesAbove159ReadAsNegative) {
  EXPECT_EQ(decode_value_char(encode_value_char(0)), 0);
  EXPECT_EQ(decode_value_char(encode_value_char(127)), 127);
  // 160 less the blank's 32 is 128, one above the highest value 127, and comes out as -128.
  EXPECT_EQ(decode_value_char(static_cast<char>(160)), -128);
  char pair[2];
  encode_value_pair(5005, pair);
  EXPECT_EQ(decode_value_pair(pair[0], pair[1]), 5005);
}

TEST(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporary) {
  fs::path dir = testing::fresh_temp_dir("atomic-file");
  fs::path f = dir / "F.TXT";
  ASSERT_TRUE(write_file_atomic(f, "old"));
  ASSERT_TRUE(write_file_atomic(f, "new contents"));
  std::string got;
  ASSERT_TRUE(read_file(f, got));
  EXPECT_EQ(got, "new contents");
  // One entry means that no temporary file was left beside F.TXT.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_FALSE(write_file_atomic(dir / "missing" / "F.TXT", "x"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zeb
