// The screen print: the printer byte stream of a small picture byte for
// byte, how printer statuses and keys end it, and the printer ports.
#include "analyzer/screens/graph_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace zeb::graph {
namespace {

// Records the bytes; answers `status` from byte number `fail_at` (0-based) on.
class RecordingPort : public PrinterPort {
 public:
  std::string bytes;
  long fail_at = -1;
  int status = 0;
  // Each byte is recorded before the answer returns, even the one answered with a failure. The
  // index test uses the size before the append, so with fail_at 1000 the bytes 0 to 999 answer 0
  // and byte 1000 is the first to answer `status`. A negative fail_at turns failing off.
  int send(uint8_t b) override {
    const bool failing = fail_at >= 0 && static_cast<long>(bytes.size()) >= fail_at;
    bytes += static_cast<char>(b);
    return failing ? status : 0;
  }
};

gfx::Framebuffer blank(int w, int h, uint8_t background = 0) {
  gfx::Framebuffer f;
  f.resize(w, h);
  f.clear(background);
  return f;
}

// Builds the expected start of a printout: ESC, '3', 21, then the line feeds, so header(3) is 6
// bytes long and header(12) is 15. The literal is split because a hex escape takes every hex digit
// that follows, and "\x1b3" would be read as one character.
std::string header(int line_feeds) {
  return std::string(
             "\x1b"
             "3\x15",
             3) +
         std::string(line_feeds, '\n');
}

// Strips are eight columns wide and go out from right to left, one byte for each row. Column x
// lands in bit x % 8: 719 gives bit 7 and 712 gives bit 0, both in the first strip sent.
TEST(GraphPrintTest, HerculesStreamByteForByte) {
  gfx::Framebuffer f = blank(720, 348);
  f.set(719, 0, 15);   // rightmost strip, first row: bit 7
  f.set(712, 347, 3);  // rightmost strip, last row: bit 0
  f.set(7, 5, 1);      // leftmost strip
  RecordingPort port;
  EXPECT_EQ(print_screen(f, 11, port, nullptr), PrintEnd::kFinished);
  // Each strip is 432 bytes and a CR LF. The row bytes begin at offset 84, and 84 + 348 rows =
  // 432.
  const size_t line = 432 + 2;
  // 720 / 8 = 90 strips between the six header bytes and the closing form feed.
  ASSERT_EQ(port.bytes.size(), 6 + 90 * line + 1);
  EXPECT_EQ(port.bytes.substr(0, 6), header(3));
  std::string first(432, '\0');
  first[0] = 27;
  first[1] = 'K';
  // The count is sent low byte first: 172 + 1 * 256 = 428, which is the 432 bytes less the four of
  // the command itself.
  first[2] = static_cast<char>(172);
  first[3] = 1;
  first[4] = 32;
  first[84] = static_cast<char>(0x80);
  first[84 + 347] = 0x01;
  EXPECT_EQ(port.bytes.substr(6, 432), first);
  EXPECT_EQ(port.bytes.substr(6 + 432, 2), "\r\n");
  // The strips between hold no ink.
  std::string empty = first;
  // Clearing the two ink bytes leaves the bare frame of a strip, which the second strip (columns
  // 704 to 711) must equal.
  empty[84] = empty[84 + 347] = 0;
  EXPECT_EQ(port.bytes.substr(6 + line, 432), empty);
  std::string last = empty;
  // Strip 89 is the last one and covers columns 0 to 7, so the pixel at (7, 5) is bit 7 of row 5.
  last[84 + 5] = static_cast<char>(0x80);
  EXPECT_EQ(port.bytes.substr(6 + 89 * line, 432), last);
  EXPECT_EQ(port.bytes.back(), '\f');
}

TEST(GraphPrintTest, VgaLinesAndTheBackgroundOfTheCorner) {
  // The background is the pixel at (0, 0): here colour 1; colour 0 is ink.
  gfx::Framebuffer f = blank(640, 480, 1);
  f.set(638, 479, 0);
  RecordingPort port;
  EXPECT_EQ(print_screen(f, 10, port, nullptr), PrintEnd::kFinished);
  const size_t line = 565 + 2;
  ASSERT_EQ(port.bytes.size(), 15 + 80 * line + 1);
  EXPECT_EQ(port.bytes.substr(0, 15), header(12));
  // The count bytes here are 0x30 + 2 * 256 = 560. The explicit length 5 fixes how much of the
  // literal is compared.
  EXPECT_EQ(port.bytes.substr(15, 5), std::string("\x1bK\x30\x02\x20", 5));
  // Rows start at offset 8 for this driver, not 84. Column 638 is bit 638 % 8 = 6, hence 0x40,
  // while row 478 above it holds only background and stays 0.
  EXPECT_EQ(static_cast<uint8_t>(port.bytes[15 + 8 + 479]), 0x40);
  EXPECT_EQ(port.bytes[15 + 8 + 478], 0);
  EXPECT_EQ(port.bytes.substr(15 + 565 - 4, 4), std::string(4, '\0'));  // beyond the rows
}

TEST(GraphPrintTest, EgaColumnCount) {
  RecordingPort port;
  EXPECT_EQ(print_screen(blank(640, 350), 8, port, nullptr), PrintEnd::kFinished);
  EXPECT_EQ(port.bytes.size(), 15 + 80 * (435 + 2) + 1);
  // The count is 0xae + 1 * 256 = 430.
  EXPECT_EQ(port.bytes.substr(15, 4), std::string("\x1bK\xae\x01", 4));
}

TEST(GraphPrintTest, CgaPrintsNothing) {
  RecordingPort port;
  EXPECT_EQ(print_screen(blank(640, 200), 1, port, nullptr), PrintEnd::kNotPrinted);
  EXPECT_TRUE(port.bytes.empty());
}

TEST(GraphPrintTest, PrinterStatusesEndWithoutFormFeed) {
  for (int status : {1, 8, 32}) {
    RecordingPort port;
    port.fail_at = 1000;
    port.status = status;
    EXPECT_EQ(print_screen(blank(720, 348), 11, port, nullptr), PrintEnd::kStatus) << status;
    // The byte that met the bad status is recorded as the 1001st, and nothing may follow it, not
    // even a form feed.
    EXPECT_EQ(port.bytes.size(), 1001u) << status;
    EXPECT_NE(port.bytes.back(), '\f');
  }
  // Other status bits (busy, selected) do not end it.
  RecordingPort port;
  // With fail_at 0 every byte is answered with 0x90, so the whole printout must run through in
  // spite of it.
  port.fail_at = 0;
  port.status = 0x90;
  EXPECT_EQ(print_screen(blank(720, 348), 11, port, nullptr), PrintEnd::kFinished);
}

TEST(GraphPrintTest, AKeyEndsAfterTheStripWithEscTwoAndFormFeed) {
  RecordingPort port;
  int asked = 0;
  // The second question is answered with a key press. By then exactly one strip has gone out,
  // which gives the length 6 + 434 + 3 below.
  const auto key = [&asked] { return ++asked == 2; };
  EXPECT_EQ(print_screen(blank(720, 348), 11, port, key), PrintEnd::kKey);
  EXPECT_EQ(port.bytes.size(), 6 + 434 + 3u);
  // A key, unlike a printer status, still gets a proper close: ESC '2' and the form feed that
  // ejects the page.
  EXPECT_EQ(port.bytes.substr(6 + 434), std::string("\x1b"
                                                    "2\f",
                                                    3));
}

TEST(GraphPrintTest, FilePortsAppendAndUnopenablePortsAnswerIoError) {
  const std::filesystem::path dir = zeb::testing::fresh_temp_dir("zeb-print");
  const std::filesystem::path file = dir / "LPT1.PRN";
  for (int i = 0; i < 2; ++i) {
    // The port goes out of scope at the end of each round, so the second one opens a file that
    // already holds "A" and has to add to it.
    auto port = open_printer(file);
    EXPECT_EQ(port->send('A' + i), 0);
  }
  std::string bytes;
  ASSERT_TRUE(read_file(file, bytes).is_ok());
  EXPECT_EQ(bytes, "AB");
  // Opening gives a port even when the directories do not exist; the failure shows only in the
  // answer to send, and print_screen then ends with kStatus.
  auto missing = open_printer(dir / "NO" / "SUCH" / "LPT1.PRN");
  EXPECT_EQ(missing->send('x'), kPrinterIoError);
  RecordingPort unused;
  EXPECT_EQ(print_screen(blank(720, 348), 11, *missing, nullptr), PrintEnd::kStatus);
  // A device receives the bytes as they are sent.
  auto device = open_printer("/dev/null");
  EXPECT_EQ(device->send('x'), 0);
  // A printer file that cannot be read keeps its earlier printouts: the
  // port answers I/O error and writes nothing.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  // A user such as root can read the file whatever its permissions are, so the check runs only
  // when reading really fails.
  if (std::string probe; !read_file(file, probe).is_ok()) {
    {
      // The inner block destroys the port before the file is read back, so bytes written as late
      // as the destructor would show up too.
      auto unreadable = open_printer(file);
      EXPECT_EQ(unreadable->send('C'), kPrinterIoError);
    }
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(read_file(file, bytes).is_ok());
    EXPECT_EQ(bytes, "AB");
  }
  std::filesystem::remove_all(dir);
}

TEST(GraphPrintTest, PicturesGoBesideThePrinterFileUnderTheFirstFreeName) {
  const std::filesystem::path dir = zeb::testing::fresh_temp_dir("zeb-print-png");
  CoreState core;
  core.dos = DosFileSystem(dir);
  EXPECT_EQ(printer_path(core, 0), dir / "LPT1.PRN");
  EXPECT_EQ(printer_path(core, 1), dir / "LPT2.PRN");
  EXPECT_EQ(print_png_path(core, dir / "LPT1.PRN"), dir / "PRINT001.PNG");
  // print_png_path only picks a name and creates nothing, so the test has to write the file itself
  // to make the number taken.
  write_file_atomic(dir / "PRINT001.PNG", "x");
  EXPECT_EQ(print_png_path(core, dir / "LPT1.PRN"), dir / "PRINT002.PNG");
  // A device has no directory fit for pictures, so the picture goes to the DOS directory instead
  // of /dev.
  EXPECT_EQ(print_png_path(core, "/dev/null"), dir / "PRINT002.PNG");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zeb::graph
