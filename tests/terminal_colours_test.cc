// The terminal backend's colours as terminals of the common descriptions
// receive them: the backend draws into a file for a named terminal, and the
// bytes are read back as a terminal would, the colours and bold of each
// marked cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/ui/backend.h"
#include "core/ui/terminal_backend.h"

namespace zeb::ui {
namespace {

// What a cell is drawn in: terminal colours (-1 the terminal's default).
struct Drawn {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Drawn& d) {
  return os << "{fg " << d.fg << ", bg " << d.bg << (d.bold ? ", bold}" : "}");
}

// Applies one SGR parameter list ("0;1;33") to `d`.
void apply_sgr(const std::string& params, Drawn& d) {
  std::vector<int> p;
  size_t start = 0;
  while (true) {
    const size_t end = params.find(';', start);
    const std::string item = params.substr(start, end == std::string::npos ? end : end - start);
    p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) d = Drawn{};
    else if (v == 1) d.bold = true;
    else if (v == 22) d.bold = false;
    else if (v >= 30 && v <= 37) d.fg = v - 30;
    else if (v == 39) d.fg = -1;
    else if (v >= 40 && v <= 47) d.bg = v - 40;
    else if (v == 49) d.bg = -1;
    else if (v >= 90 && v <= 97) d.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107) d.bg = v - 100 + 8;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? d.fg : d.bg) = p[i + 2];
      i += 2;
    }
  }
}

// How each character of `marks` was first drawn in the terminal output.
std::map<char, Drawn> drawn_marks(const std::string& bytes, const std::string& marks) {
  std::map<char, Drawn> found;
  Drawn now;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b' && i + 1 < bytes.size()) {
      if (bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
        if (j < bytes.size() && bytes[j] == 'm') apply_sgr(bytes.substr(i + 2, j - i - 2), now);
        i = j;
      } else {
        size_t j = i + 1;
        while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F) ++j;
        i = j;  // the final byte of a short sequence
      }
      continue;
    }
    if (marks.find(c) != std::string::npos && !found.count(c)) found[c] = now;
  }
  return found;
}

// The screen with each mark at a place of its own in its PC attribute.
struct Mark {
  char ch;
  uint8_t attr;
};
const std::vector<Mark> kMarks = {
    {'A', 0x6E},  // yellow on brown: the header boxes
    {'B', 0x1F},  // white on blue
    {'C', 0x07},  // light grey on black
    {'D', 0x4E},  // yellow on red
    {'E', 0x2A},  // light green on green
    {'F', 0x30},  // black on cyan
    {'G', 0x00},  // black on black
};

std::string terminal_output(const char* term) {
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  std::string bytes;
  if (!out || !in) return bytes;
  {
    std::unique_ptr<Backend> backend = make_terminal_backend_on(term, out, in, false);
    if (!backend) return bytes;
    static const int window = 0;
    backend->open_window(&window, {0, 0, 25, 80});
    CellGrid cells(25, 80, Cell{' ', 0x07});
    for (size_t i = 0; i < kMarks.size(); ++i) {
      cells.set(2 + 2 * static_cast<int>(i), 10, Cell{static_cast<uint8_t>(kMarks[i].ch), kMarks[i].attr});
    }
    backend->draw_window(&window, cells, true);
    backend->present(cells, CursorState{});
    backend->stop();
  }
  std::fflush(out);
  std::rewind(out);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) bytes.append(buf, n);
  std::fclose(out);
  std::fclose(in);
  ::unsetenv("LINES");
  ::unsetenv("COLUMNS");
  return bytes;
}

// Terminal colours are in curses order: 1 red, 3 yellow, 4 blue, 6 cyan.
TEST(TerminalColoursTest, EveryCommonTerminalShowsTheScreensColours) {
  // Eight colours and 64 pairs: bright foregrounds are bold. Yellow on the
  // terminal's colour 3 (where brown lands) would not read: the background
  // is the nearest that keeps them apart, red; light green on green gets
  // black.
  const Drawn bold_yellow_on_red{3, 1, true};
  const std::map<char, Drawn> eight = {{'A', bold_yellow_on_red}, {'B', {7, 4, true}},
                                       {'D', bold_yellow_on_red}, {'E', {2, 0, true}},
                                       {'F', {0, 6, false}},      {'G', {0, 0, false}}};
  struct Case {
    const char* term;
    std::map<char, Drawn> want;
  };
  const std::vector<Case> cases = {
      {"xterm", eight},
      {"screen", eight},
      {"linux", eight},
      // 16 colours: bright colours are colours 8..15, brown is colour 3.
      {"xterm-16color",
       {{'A', {11, 1, false}},
        {'B', {15, 4, false}},
        {'C', {7, 0, false}},
        {'D', {11, 1, false}},
        {'E', {10, 0, false}},
        {'F', {0, 6, false}}}},
      // 256 colours: bright colours are colours 8..15; brown is the cube's
      // AF5F00 (130), light green's green the cube's is too near, so black.
      {"xterm-256color",
       {{'A', {11, 130, false}},
        {'B', {15, 4, false}},
        {'C', {7, 0, false}},
        {'D', {11, 1, false}},
        {'E', {10, 0, false}},
        {'F', {0, 6, false}},
        {'G', {0, 0, false}}}},
  };
  for (const Case& c : cases) {
    const std::string bytes = terminal_output(c.term);
    ASSERT_FALSE(bytes.empty()) << c.term << ": no such terminal description";
    const std::map<char, Drawn> drawn = drawn_marks(bytes, "ABCDEFG");
    for (const auto& [mark, want] : c.want) {
      ASSERT_TRUE(drawn.count(mark)) << c.term << " " << mark;
      EXPECT_EQ(drawn.at(mark), want) << c.term << " " << mark;
    }
    // Light grey on black is the terminal's default pair or said outright.
    ASSERT_TRUE(drawn.count('C')) << c.term;
    const Drawn grey = drawn.at('C');
    EXPECT_TRUE(grey.fg == 7 || grey.fg == -1) << c.term << " " << grey;
    EXPECT_TRUE(grey.bg == 0 || grey.bg == -1) << c.term << " " << grey;
    EXPECT_FALSE(grey.bold) << c.term;
  }
}

// The pair rule itself, on the colours the PC and xterm show.
TEST(TerminalColoursTest, PairsThatTerminalsDrawAlikeAreKeptApart) {
  const uint32_t yellow = 0xFFFF55, brown = 0xAA5500, white = 0xFFFFFF, blue = 0x0000AA;
  struct Case {
    int fg;
    bool bold;
    int bg;
    uint32_t wanted_fg, wanted_bg;
    int colours;
    TerminalPair want;
  } cases[] = {
      {11, false, 3, yellow, brown, 16, {11, 1}},  // the header on 16 colours
      {3, true, 3, yellow, brown, 8, {3, 1}},      // and on 8, bold
      {11, false, 3, yellow, brown, 256, {11, 130}},
      {15, false, 4, white, blue, 16, {15, 4}},  // apart already
      {3, false, 3, brown, brown, 8, {3, 3}},    // meant alike: kept
      {4, true, 4, 0x5555FF, blue, 8, {4, 4}},   // bright blue stands apart
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clash_free_pair(c.fg, c.bold, c.bg, c.wanted_fg, c.wanted_bg, c.colours), c.want)
        << c.fg << " on " << c.bg << " with " << c.colours;
  }
}

TEST(TerminalColoursTest, PairNumbersFitTheTerminalsPairs) {
  // 64 pairs: 0..63, light grey on black in pair 0, black on black in 56.
  EXPECT_EQ(colour_pair_number(7, 0, true), 0);
  EXPECT_EQ(colour_pair_number(0, 0, true), 56);
  EXPECT_EQ(colour_pair_number(7, 7, true), 63);
  EXPECT_EQ(colour_pair_number(15, 7, true), 127);
  EXPECT_EQ(colour_pair_number(7, 0, false), 57);
  EXPECT_EQ(colour_pair_number(0, 0, false), 1);
}

}  // namespace
}  // namespace zeb::ui
