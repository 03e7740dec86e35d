/*
 * Checks the conversion of a MetaStock MASTER file into the analyzer's stock list: convert_master
 * on bytes in memory, parse_stock_list reading the produced list back, and run_converter on real
 * files with its messages and exit codes. The master helper builds the input and takes the record
 * count separately from the records, so that damaged files can be made. convert_master tolerates a
 * wrong count, while run_converter refuses a file for which master_file_problem reports a problem.
 * The list in memory ends its lines with \n, the written file with \r\n.
 */
#include "converter/cli.h"
#include "converter/master_file.h"
#include "core/market/stock_list.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zeb::converter {
namespace {

namespace fs = std::filesystem;

struct Security {
  int file_number;
  int field_count;
  std::string name;    // 16 bytes
  std::string symbol;  // the symbol field's first bytes
};

// A MASTER file: the count in byte 0, record k at 53 x k.
std::string master(int count, const std::vector<Security>& records) {
  // One more block than there are records, because the header takes the first 53 bytes: two
  // records make 159 bytes, with record 2 at 106. Bytes not set below stay zero.
  std::string bytes(53 * (records.size() + 1), '\0');
  bytes[0] = static_cast<char>(count);
  for (size_t k = 1; k <= records.size(); ++k) {
    const Security& s = records[k - 1];
    char* r = bytes.data() + 53 * k;
    // A number up to 255 keeps its bits in one char, so 255 is stored as 0xFF. The converter has
    // to read the byte as unsigned to list 255 and not -1.
    r[0] = static_cast<char>(s.file_number);
    r[4] = static_cast<char>(s.field_count);
    std::string name = s.name;
    // resize pads with blanks or cuts, so the copies below stay inside their fields: bytes 7 to 22
    // of the record for the name, 36 to 49 for the symbol.
    name.resize(16, ' ');
    std::string symbol = s.symbol;
    symbol.resize(14, ' ');
    std::copy(name.begin(), name.end(), r + 7);
    std::copy(symbol.begin(), symbol.end(), r + 36);
  }
  return bytes;
}

// The list has fixed columns, counted from 0: the name at 0, seven symbol characters at 17, a
// single digit for the field count at 32 and the file number right-aligned in 34 to 36. Zero and
// control bytes in the texts become blanks, so they cannot break a line or shift a column.
TEST(MasterFileTest, LinesOfTheStockList) {
  // The two cut cases turn on the seventh symbol byte, at offset 42 of a record. Record 2 starts
  // at 106, so a file of 106 + 43 bytes still holds that byte and the record is listed; with 106 +
  // 42 it is dropped.
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"count 0", master(0, {{1, 7, "IGNORED", "X"}}), ""},
      {"field count 7, file number 12", master(1, {{12, 7, "BHP LIMITED", "BHP"}}),
       "BHP LIMITED      BHP            7  12\n"},
      // A count of two or three digits would move the file number out of its
      // columns, and the stock would read another data file.
      {"field count 10 is written as 0", master(1, {{12, 10, "BHP LIMITED", "BHP"}}),
       "BHP LIMITED      BHP            0  12\n"},
      {"field count 255, file number 255", master(1, {{255, 255, "X", "Y"}}),
       "X                Y              0 255\n"},
      {"only 7 symbol bytes, all 16 name bytes", master(1, {{3, 5, "ABCDEFGHIJKLMNOP", "SYMBOLTOOLONG"}}),
       "ABCDEFGHIJKLMNOP SYMBOLT        5   3\n"},
      {"records beyond the count are not read", master(1, {{1, 5, "ONE", "A"}, {2, 5, "TWO", "B"}}),
       "ONE              A              5   1\n"},
      {"a count above the records present", master(9, {{1, 5, "ONE", "A"}, {2, 5, "TWO", "B"}}),
       "ONE              A              5   1\nTWO              B              5   2\n"},
      {"a last record cut after its symbol",
       master(2, {{1, 5, "ONE", "A"}, {2, 5, "TWO", "B"}}).substr(0, 106 + 43),
       "ONE              A              5   1\nTWO              B              5   2\n"},
      {"a last record cut inside its symbol",
       master(2, {{1, 5, "ONE", "A"}, {2, 5, "TWO", "B"}}).substr(0, 106 + 42),
       "ONE              A              5   1\n"},
      {"zero and control bytes keep their columns", master(1, {{4, 7, std::string("AB\0\nCD", 6), "Q\rR"}}),
       "AB  CD           Q R            7   4\n"},
  };
  for (const Case& c : cases) {
    const MasterConversion conversion = convert_master(c.bytes);
    EXPECT_TRUE(conversion.header_complete) << c.what;
    EXPECT_EQ(conversion.stock_list, c.expected) << c.what;
  }
  // The header counts as complete from 52 bytes on, one less than the 53-byte block that master
  // writes.
  EXPECT_FALSE(convert_master(std::string(51, '\1')).header_complete);
  EXPECT_TRUE(convert_master(std::string(52, '\0')).header_complete);
}

// The analyzer reads the list back by its columns: every record must name
// its own data file, whatever its field count byte holds.
TEST(MasterFileTest, ListReadsBackTheDataFileOfEachRecord) {
  for (int fields : {5, 7, 9, 10, 99, 255}) {
    for (int file : {0, 7, 12, 255}) {
      const MasterConversion conversion = convert_master(master(1, {{file, fields, "NAME", "SYM"}}));
      const auto entries = zeb::parse_stock_list(conversion.stock_list, zeb::StockFileFormat::kM);
      // ASSERT, because entries[0] is read next and an empty list has no such element.
      ASSERT_EQ(entries.size(), 1u) << fields << " " << file;
      EXPECT_EQ(entries[0].file_number, file) << "field count " << fields;
      // A field count of 10 or more comes back as 0, while the file number beside it survives
      // unchanged.
      EXPECT_EQ(entries[0].field_count, fields <= 9 ? fields : 0) << "file " << file;
      EXPECT_EQ(entries[0].symbol, "SYM    ");
    }
  }
}

// Runs the converter in a directory made anew for each test and removed after it, so no test sees
// the files of another.
class ConverterRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = zeb::testing::fresh_temp_dir("converter"); }
  void TearDown() override { fs::remove_all(dir_); }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the converter opens it. Binary mode here and in read keeps \r\n as it is, which the
  // comparisons need.
  void write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  int run(const std::vector<std::string>& args) {
    // Emptying both streams first lets each expectation see the messages of the latest run alone.
    out_.str("");
    err_.str("");
    return run_converter(args, out_, err_);
  }
  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(ConverterRunTest, ConvertsAndReportsEachStep) {
  const std::string in = (dir_ / "MASTER").string();
  const std::string out = (dir_ / "BASENAME").string();
  write(in, master(2, {{12, 7, "BHP LIMITED", "BHP"}, {3, 5, "RIO TINTO", "RIO"}}));
  // An existing list must be replaced as a whole; the comparison below fails if any of the old
  // text remains.
  write(out, "old list\r\n");
  EXPECT_EQ(run({in, out}), kExitOk);
  EXPECT_EQ(out_.str(), "\r\nProcessing MetaStock Input MASTER File : " + in +
                            "\r\nConverting Output To File              : " + out +
                            "\r\nEnd Of MetaStock File Conversion\r\n");
  EXPECT_TRUE(err_.str().empty());
  EXPECT_EQ(read(out), "BHP LIMITED      BHP            7  12\r\nRIO TINTO        RIO            5   3\r\n");
  // Two entries are the input and the output: the run may leave no temporary file beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(ConverterRunTest, FailuresLeaveNoOutput) {
  const std::string kEnd = "\r\nEnd Of MetaStock File Conversion\r\n";
  const std::string missing = (dir_ / "NOMASTER").string();
  const std::string out = (dir_ / "LIST").string();
  // When the input cannot be opened there is no "Processing" line, but the closing line is still
  // printed, as after the other failures here.
  EXPECT_EQ(run({missing, out}), kExitFileFailed);
  EXPECT_EQ(err_.str(), "\r\nOpen Failed For Input File : " + missing);
  EXPECT_EQ(out_.str(), kEnd);

  const std::string empty = (dir_ / "EMPTY").string();
  // 51 bytes are one short of a complete header, so the file is reported as empty although it has
  // contents.
  write(empty, std::string(51, '\x05'));
  EXPECT_EQ(run({empty, out}), kExitFileFailed);
  EXPECT_EQ(out_.str(), "\r\nProcessing MetaStock Input MASTER File : " + empty + kEnd);
  EXPECT_EQ(err_.str(), "\r\nInput File Empty : " + empty);
  EXPECT_FALSE(fs::exists(out));

  const std::string in = (dir_ / "MASTER").string();
  // A MASTER file with count 0 is accepted, so the failure can only come from the output path,
  // whose folder does not exist.
  write(in, master(0, {}));
  const std::string unwritable = (dir_ / "NODIR" / "LIST").string();
  EXPECT_EQ(run({in, unwritable}), kExitFileFailed);
  EXPECT_EQ(out_.str(), "\r\nProcessing MetaStock Input MASTER File : " + in + kEnd);
  EXPECT_EQ(err_.str(), "\r\nOpen Failed For Output File : " + unwritable);
}

// Files that are not a MASTER file are refused before anything is written:
// the other files of a real data folder, and MASTER files whose size, file
// numbers or field counts no MetaStock folder holds.
TEST_F(ConverterRunTest, RefusesWhatIsNotAMasterFile) {
  const std::string real = std::string(ZEB_TEST_DATA) + "/metastock/";
  auto bytes_of = [&](const std::string& name) { return read(real + name); };
  std::string truncated_after_symbol = master(2, {{1, 5, "ONE", "A"}, {2, 7, "TWO", "B"}});
  // Ends the file right after the seventh symbol byte of record 2, which is still accepted; the
  // cut at 40 bytes further down loses part of the symbol and is refused.
  truncated_after_symbol.resize(53 * 2 + 43);
  // The count says 1 but two records follow. convert_master would just ignore the second; the
  // check before a run refuses the file.
  const std::string longer = master(1, {{1, 5, "ONE", "A"}, {2, 7, "TWO", "B"}});
  std::string cut_before_symbol = master(2, {{1, 5, "ONE", "A"}, {2, 7, "TWO", "B"}});
  cut_before_symbol.resize(53 * 2 + 40);
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"the real MASTER", bytes_of("MASTER"), ""},
      {"an empty folder's MASTER", master(0, {}), ""},
      {"the last record cut after its symbol", truncated_after_symbol, ""},
      {"the real EMASTER", bytes_of("EMASTER"), "does not fit its record count"},
      {"a data file", bytes_of("F53.DAT"), "does not fit its record count"},
      {"records past the count", longer, "does not fit its record count"},
      {"the last record cut before its symbol", cut_before_symbol, "does not fit its record count"},
      {"file number 0", master(2, {{1, 5, "ONE", "A"}, {0, 7, "TWO", "B"}}), "record 2 names no data file"},
      {"no fields", master(1, {{4, 0, "ONE", "A"}}), "record 1 has 0 fields"},
      {"ten fields", master(1, {{4, 10, "ONE", "A"}}), "record 1 has 10 fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = (dir_ / "INPUT").string();
    const std::string out = (dir_ / "LIST").string();
    // Without this the list written by an accepted case would still be there and fail the check
    // that a refused input leaves no output.
    fs::remove(out);
    write(in, c.bytes);
    // The same text is expected again, in full, at the end of the message that the run prints.
    const std::string problem = master_file_problem(c.bytes);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(run({in, out}), kExitOk);
      EXPECT_TRUE(fs::exists(out));
      continue;
    }
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(run({in, out}), kExitFileFailed);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(err_.str(), "\r\nconverter: " + in + ": not a MetaStock MASTER file: " + problem);
    EXPECT_EQ(out_.str(), "\r\nProcessing MetaStock Input MASTER File : " + in +
                              "\r\nEnd Of MetaStock File Conversion\r\n");
  }
}

TEST_F(ConverterRunTest, CommandLine) {
  EXPECT_EQ(run({"--help"}), kExitOk);
  EXPECT_NE(out_.str().find("usage: converter"), std::string::npos);
  EXPECT_EQ(run({"--version"}), kExitOk);
  EXPECT_NE(out_.str().find("1.3"), std::string::npos);
  EXPECT_EQ(run({"--frobnicate"}), kExitUsage);
  // A usage error writes its help text to the error stream only, whereas --help writes it to the
  // normal output.
  EXPECT_TRUE(out_.str().empty());
  EXPECT_NE(err_.str().find("usage: converter"), std::string::npos);
  EXPECT_EQ(run({"a", "b", "c"}), kExitUsage);
  // Without arguments: "MASTER" in, "BASENAME" out, in the current directory.
  const fs::path here = fs::current_path();
  // The current directory belongs to the whole process, so it is put back before TearDown removes
  // `dir_`. The check in between is an EXPECT, which lets the test reach that step even when the
  // run fails.
  fs::current_path(dir_);
  write(dir_ / "MASTER", master(1, {{1, 5, "ONE", "A"}}));
  EXPECT_EQ(run({}), kExitOk);
  fs::current_path(here);
  EXPECT_EQ(read(dir_ / "BASENAME"), "ONE              A              5   1\r\n");
}

}  // namespace
}  // namespace zeb::converter
