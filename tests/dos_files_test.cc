#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/dos_path.h"
#include "core/base/dos_text.h"
#include "tests/support/temp_dir.h"

// The order of the calls that make a replacement durable, seen from inside:
// this program's own fsync and rename stand in front of the C library's
// (the libraries are linked statically, so the atomic writer calls these),
// note each call while a test listens, and pass it on.
namespace {

std::mutex calls_mutex;
std::vector<std::string>* calls = nullptr;  // while a test listens

// "file PATH" or "directory PATH" for the descriptor.
std::string described(int fd) {
  struct stat st {};
  char path[4096] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
  const bool dir = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  return std::string(dir ? "directory " : "file ") +
         (n > 0 ? std::string(path, static_cast<size_t>(n)) : "?");
}

// The call's text is made only while a test listens.
template <typename Text>
void note(const Text& call) {
  std::lock_guard<std::mutex> lock(calls_mutex);
  if (calls) calls->push_back(call());
}

std::string absolute(const char* path) {
  std::error_code ec;
  return std::filesystem::absolute(path, ec).lexically_normal().string();
}

template <typename F>
F next_definition(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = next_definition<int (*)(int)>("fsync");
  note([&] { return "sync " + described(fd); });
  return real(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto real = next_definition<int (*)(int)>("fdatasync");
  note([&] { return "sync " + described(fd); });
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = next_definition<int (*)(const char*, const char*)>("rename");
  note([&] { return "rename " + absolute(from) + " " + absolute(to); });
  return real(from, to);
}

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
  EXPECT_EQ(dos_text_from_bytes("a\r\nb\rc\n\x1azzz"), "a\nb\rc\n");
  EXPECT_EQ(dos_bytes_from_text("x\ny\n"), "x\r\ny\r\n");
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"plain\n", "plain\n"},
      {"\r\n\r\n", "\n\n"},
      {"a\r\r\nb", "a\r\nb"},  // only the CR just before LF goes
      {"end\r", "end\r"},      // a CR at the very end stays
      {"x\r\x1a\ny", "x\r"},   // Ctrl-Z ends the text before the LF
      {std::string("z\0\r\n", 4), std::string("z\0\n", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_text_from_bytes(c.bytes), c.text) << c.bytes;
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
  EXPECT_EQ(line.value(0), 1);
  EXPECT_EQ(line.at(399), '!');
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.length, 5);
  EXPECT_EQ(line.at(5), ' ');
  EXPECT_EQ(line.value(5), 0);
  // Nothing of the longer line before stays in the columns past this one.
  EXPECT_EQ(line.at(399), ' ');
  EXPECT_EQ(line.value(399), 0);
  EXPECT_FALSE(reader.next(line));
}

TEST(LineReaderTest, CharacterLinesMatchTheBlankFilledLines) {
  std::string text = "A$ IBM" + std::string(420, '#') + "\r\nB\n\nshort";
  LineReader lines(text), chars(text);
  TextLine line;
  std::string_view view;
  bool more = true;
  while (more) {
    more = lines.next(line);
    ASSERT_EQ(chars.next(view), more);
    EXPECT_EQ(view, line.text());
  }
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

// Syncs and renames made while `write` runs.
std::vector<std::string> calls_of(const std::function<void()>& write) {
  std::vector<std::string> seen;
  {
    std::lock_guard<std::mutex> lock(calls_mutex);
    calls = &seen;
  }
  write();
  std::lock_guard<std::mutex> lock(calls_mutex);
  calls = nullptr;
  return seen;
}

TEST(AtomicFileTest, EachTemporaryIsSyncedBeforeItsRenameAndTheDirectoryAfter) {
  const fs::path dir = fs::canonical(testing::fresh_temp_dir("atomic-sync"));
  const fs::path a = dir / "A.DAT", b = dir / "B.DAT";
  ASSERT_TRUE(write_file_atomic(a, "old"));
  struct Case {
    const char* what;
    std::function<void()> write;
    std::vector<fs::path> targets;
  } cases[] = {
      {"one file", [&] { ASSERT_TRUE(write_file_atomic(a, "new")); }, {a}},
      {"a batch",
       [&] {
         AtomicWriteBatch batch;
         batch.add(a, "newer");
         batch.add(b, "new");
         for (const Status& s : batch.commit()) ASSERT_TRUE(s);
       },
       {a, b}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> seen = calls_of(c.write);
    std::string all;
    for (const std::string& call : seen) all += call + "\n";
    SCOPED_TRACE(std::string(c.what) + ":\n" + all);
    size_t last_rename = 0;
    for (const fs::path& target : c.targets) {
      // "rename TEMPORARY TARGET", after "sync file TEMPORARY".
      const auto renamed = std::find_if(seen.begin(), seen.end(), [&](const std::string& call) {
        return call.starts_with("rename ") && call.ends_with(" " + target.string());
      });
      ASSERT_NE(renamed, seen.end()) << target;
      const std::string temporary = renamed->substr(7, renamed->size() - 8 - target.string().size());
      EXPECT_EQ(fs::path(temporary).parent_path(), dir);
      EXPECT_NE(std::find(seen.begin(), renamed, "sync file " + temporary), renamed) << target;
      last_rename = std::max(last_rename, static_cast<size_t>(renamed - seen.begin()));
    }
    EXPECT_NE(std::find(seen.begin() + static_cast<long>(last_rename), seen.end(),
                        "sync directory " + dir.string()),
              seen.end());
  }
  fs::remove_all(dir);
}

TEST(AtomicFileTest, ReadsWholeFilesAndRefusesDirectories) {
  fs::path dir = testing::fresh_temp_dir("read-file");
  std::string big(200000, 'x');
  for (size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>(i % 251);
  ASSERT_TRUE(write_file_atomic(dir / "BIG", big));
  ASSERT_TRUE(write_file_atomic(dir / "EMPTY", ""));
  std::string got = "stale";
  ASSERT_TRUE(read_file(dir / "BIG", got));
  EXPECT_EQ(got, big);
  ASSERT_TRUE(read_file(dir / "EMPTY", got));
  EXPECT_EQ(got, "");
  EXPECT_TRUE(read_file(dir, got).is_not_found());
  EXPECT_TRUE(read_file(dir / "NONE", got).is_not_found());
  fs::remove_all(dir);
}

TEST(AtomicFileTest, ABatchReplacesEveryFileAndReportsEachInOrder) {
  fs::path dir = testing::fresh_temp_dir("atomic-batch");
  fs::create_directories(dir / "Data");
  DosFileSystem dos(dir);
  fs::path resolved;
  ASSERT_TRUE(dos.resolve("\\DATA\\F0.DAT", resolved));  // the directory is listed before the batch
  AtomicWriteBatch batch;
  constexpr int kFiles = 40;
  for (int i = 0; i < kFiles; ++i) {
    ASSERT_TRUE(write_file_atomic(dir / "Data" / ("F" + std::to_string(i) + ".DAT"), "old"));
    // File 17 cannot be written: its directory does not exist.
    fs::path target =
        i == 17 ? dir / "missing" / "F17.DAT" : dir / "Data" / ("F" + std::to_string(i) + ".DAT");
    batch.add(target, "new " + std::to_string(i));
  }
  EXPECT_EQ(batch.size(), static_cast<size_t>(kFiles));
  const std::vector<Status> results = batch.commit();
  EXPECT_TRUE(batch.empty());
  ASSERT_EQ(results.size(), static_cast<size_t>(kFiles));
  for (int i = 0; i < kFiles; ++i) {
    std::string got;
    ASSERT_TRUE(read_file(dir / "Data" / ("F" + std::to_string(i) + ".DAT"), got));
    if (i == 17) {
      EXPECT_FALSE(results[i]);
      EXPECT_EQ(got, "old");
    } else {
      EXPECT_TRUE(results[i]) << i;
      EXPECT_EQ(got, "new " + std::to_string(i));
    }
  }
  // No temporaries are left, and names written are found without listing again.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Data"), fs::directory_iterator()), kFiles);
  ASSERT_TRUE(dos.resolve("\\DATA\\F39.DAT", resolved));
  EXPECT_EQ(resolved.filename(), "F39.DAT");
  EXPECT_TRUE(AtomicWriteBatch().commit().empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zeb
