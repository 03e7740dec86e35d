// Parameter file, colour files and the log lines of the system files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/files/colour_file.h"
#include "core/files/parameter_file.h"
#include "core/files/run_log.h"
#include "core/screens/save_dialog.h"
#include "tests/support/temp_dir.h"

namespace zeb {
namespace {

namespace fs = std::filesystem;

// Gives each test its own installation under a temporary root. Because dos is bound to that root,
// a path such as \ZEB2\PARMS.ZEB lands in ZEB2/PARMS.ZEB below root_. A test that builds a second
// CoreState must bind its dos to root_ too, or it will not see these files.
class InstallationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::fresh_temp_dir("sysfiles");
    fs::create_directories(root_ / "ZEB2");
    state_.dos = DosFileSystem(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // Returns the stored bytes, so the \r\n line ends show in comparisons. EXPECT does not stop the
  // test, so after a failed read the caller goes on with whatever bytes holds.
  std::string read(const char* name) {
    std::string bytes;
    EXPECT_TRUE(read_file(root_ / "ZEB2" / name, bytes)) << name;
    return bytes;
  }
  fs::path root_;
  CoreState state_;
};

TEST(ParameterFileTest, RoundTripKeepsEveryValue) {
  CalendarState c;
  c.year = 39;
  c.start_prev = 2;
  c.start_cur = 7;
  c.start_next = 6;
  c.current_day = 259;
  Parameters p;
  p.option_bits = 5;
  p.stock_file_counter = 1;
  p.graph_pause = 1;
  p.graph_pause_time = 99;
  p.data_source = 4;
  p.graph_time_scale = 15;
  const std::string text = format_parameter_file(c, p);
  // A value is written as the character with code value + 32: year 39 is G (71), time scale 15 is
  // / (47) and 99 is \x83 (131). The day takes two characters, hundreds and rest, so 259 becomes 2
  // and 59, written as " and [.
  EXPECT_EQ(text, std::string("xG\"'&%!\ny\"[!\x83$/\n"));

  CalendarState c2;
  Parameters p2;
  ParameterFileContents found = apply_parameter_file(text, c2, p2);
  EXPECT_TRUE(found.y_line);
  EXPECT_EQ(c2.year, 39);
  EXPECT_EQ(c2.start_prev, 2);
  EXPECT_EQ(c2.start_cur, 7);
  EXPECT_EQ(c2.start_next, 6);
  EXPECT_EQ(c2.current_day, 259);
  EXPECT_EQ(p2.option_bits, 5);
  EXPECT_EQ(p2.stock_file_counter, 1);
  EXPECT_EQ(p2.graph_pause, 1);
  EXPECT_EQ(p2.graph_pause_time, 99);
  EXPECT_EQ(p2.data_source, 4);
  EXPECT_EQ(p2.graph_time_scale, 15);
}

TEST(ParameterFileTest, LinesAndRanges) {
  struct Case {
    const char* name;
    std::string text;
    // True when a finished line that is not an x line ended the reading, even an empty one; y_line
    // then tells whether it was a y line.
    bool ends_with_other_line;
    bool y_line;
    int current_day;
    int time_scale;
    int counter;
  } cases[] = {
      {"no lines", "", false, false, 0, 0, 0},
      {"x only", "x|&&&  \n", false, false, 0, 0, 0},
      {"empty second line", "x|&&&  \n\n", true, false, 0, 0, 0},
      {"no line end on y", "x|&&&  \ny!!    ", false, false, 0, 0, 0},
      {"time scale clamped", "x|&&&  \ny  !!!?\n", true, true, 0, 15, 0},
      {"day beyond the year", "x|&&&  \ny~~    \n", true, true, 259, 0, 0},
      {"counter kept at its largest", "x|&&& %\nx|&&& \"\ny    \n", true, true, 0, 0, 5},
      {"a line after y is not read", "x|&&&  \ny    \nx|&&& )\n", true, true, 0, 0, 0},
  };
  // An unfinished y line does not count: its !! would give day 101, yet the day stays 0. Values
  // too large are brought to the limit: ? is 63 - 32 = 31 and becomes 15, and ~~ is 94 * 100 + 94
  // = 9494 and becomes 259. Over several x lines the largest counter wins, so 5 from % outlasts
  // the later 2 from ".
  for (const Case& c : cases) {
    CalendarState cal;
    Parameters p;
    ParameterFileContents found = apply_parameter_file(c.text, cal, p);
    EXPECT_EQ(found.ended_by_other_line, c.ends_with_other_line) << c.name;
    EXPECT_EQ(found.y_line, c.y_line) << c.name;
    EXPECT_EQ(cal.current_day, c.current_day) << c.name;
    EXPECT_EQ(p.graph_time_scale, c.time_scale) << c.name;
    EXPECT_EQ(p.stock_file_counter, c.counter) << c.name;
  }
}

TEST(ParameterFileTest, YearStartDaysOfAYearMovedOneWeekLaterAreKept) {
  CalendarState c;
  Parameters p;
  apply_parameter_file("x_*)(  \ny      \n", c, p);  // 1995 moved: start days 10, 9, 8
  EXPECT_EQ(c.start_prev, 10);
  EXPECT_EQ(c.start_cur, 9);
  EXPECT_EQ(c.start_next, 8);
  // Code 127 stands for 95, which is brought down to 14. The limit has to lie above 7, or the
  // moved year's 10, 9 and 8 would be lost.
  apply_parameter_file("x_\x7f\x7f\x7f  \ny      \n", c, p);
  EXPECT_EQ(c.start_prev, 14);
}

TEST(ParameterFileTest, WrittenValuesNeverBreakTheLines) {
  CalendarState c;
  c.year = -40;  // would be a line feed as a plain value character
  Parameters p;
  p.stock_file_counter = 500;
  const std::string text = format_parameter_file(c, p);
  // Two lines, each a letter, six value characters and a line feed, make 2 * 8 = 16. A value that
  // came out as a line feed would end the x line before index 7.
  ASSERT_EQ(text.size(), 16u);
  EXPECT_EQ(text[7], '\n');
  EXPECT_EQ(text.find('\n'), 7u);
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

TEST_F(InstallationTest, ParameterFileWriteAndReadBack) {
  state_.calendar.year = 93;
  state_.calendar.current_day = 123;
  state_.params.data_source = 3;
  ASSERT_TRUE(write_parameter_file(state_));
  // } is 125 - 32 = 93 and !7 is 1 * 100 + 23 = 123. The test sets no start days, so 7, 6 and 4
  // are the calendar's defaults.
  EXPECT_EQ(read("PARMS.ZEB"), "x}'&$  \r\ny!7  # \r\n");
  CoreState again;
  again.dos = DosFileSystem(root_);
  again.log.open_in_memory();
  ASSERT_TRUE(read_parameter_file(again));
  EXPECT_EQ(again.calendar.year, 93);
  EXPECT_EQ(again.calendar.current_day, 123);
  EXPECT_EQ(again.params.data_source, 3);
}

TEST_F(InstallationTest, FailedWritesAreLoggedAndLeaveTheOldFile) {
  // A directory where the file should be: the write cannot replace it.
  fs::create_directories(root_ / "ZEB2" / "PARMS.ZEB");
  state_.log.open_in_memory();
  const Status written = write_parameter_file(state_);
  EXPECT_FALSE(written);
  EXPECT_NE(written.message().find("PARMS.ZEB"), std::string::npos) << written.message();
  EXPECT_NE(state_.log.memory().find("Parms File write failed"), std::string::npos);
  // What stood at the path before the failed write must still be there, neither removed nor
  // replaced.
  EXPECT_TRUE(fs::is_directory(root_ / "ZEB2" / "PARMS.ZEB"));
}

// A path as the log shows it: blank-padded to 30 characters.
std::string pad(std::string path) {
  // resize also cuts a path longer than 30 characters.
  path.resize(30, ' ');
  return path;
}

TEST_F(InstallationTest, ConfigurationLinesInteractiveAndNot) {
  // The day characters " and 2 give 2 * 100 + 18 = 218. The log counts days from one and therefore
  // shows 219.
  ASSERT_TRUE(write_file_atomic(root_ / "ZEB2" / "PARMS.ZEB", "x|'&$  \r\ny\"2    \r\n"));
  state_.files[SystemFile::kStockList] = "\\ZEB2\\STOCKS.LST";
  state_.log.open_in_memory();
  ASSERT_TRUE(read_parameter_file(state_));
  EXPECT_EQ(
      state_.log.memory(),
      "\nParms File     = " + pad("\\ZEB2\\PARMS.ZEB") + "\nTable File     = " + pad("\\ZEB2\\TABLE.ZEB") +
          "\nStock List     = " + pad("\\ZEB2\\STOCKS.LST") + "\nData Directory = " + pad("\\ZEB2\\DATA\\") +
          "\nNote Directory = " + pad("\\ZEB2\\NOTES\\") + "\nEarnings File  = " + pad("\\ZEB2\\EPS.ZEB") +
          "\nHelp Messages  = " + pad("\\ZEB2\\ZEBHELP.MSG") +
          "\nHelp Index     = " + pad("\\ZEB2\\ZEBHELP.NDX") +
          "\nYear/Day       = 92/219  (7,6,4)"
          "\nMaximum Tables = 60"
          "\nMaximum Columns= 10"
          "\nStock Cache    = 52");

  // The same file read by a run that is not interactive logs four lines: the table, note, earnings
  // and help paths, the year and the table limits are left out. This state sets no stock list,
  // hence MASTER.
  CoreState batch;
  batch.dos = DosFileSystem(root_);
  batch.run.interactive = false;
  batch.log.open_in_memory();
  ASSERT_TRUE(read_parameter_file(batch));
  EXPECT_EQ(batch.log.memory(), "\nParms File     = " + pad("\\ZEB2\\PARMS.ZEB") +
                                    "\nStock List     = " + pad("MASTER") +
                                    "\nData Directory = " + pad("\\ZEB2\\DATA\\") + "\nStock Cache    = 52");
}

TEST_F(InstallationTest, MissingFilesChangeNothing) {
  state_.calendar.year = 77;
  const Status parameters = read_parameter_file(state_);
  EXPECT_TRUE(parameters.is_not_found());
  EXPECT_NE(parameters.message().find("PARMS.ZEB"), std::string::npos) << parameters.message();
  EXPECT_EQ(state_.calendar.year, 77);
  reset_colour_table(state_.colours);
  // The copy is taken after the reset, so a failed read that touched the maps would show up as a
  // difference.
  ColourTable before = state_.colours;
  const Status colours = read_colour_file(state_);
  EXPECT_TRUE(colours.is_not_found());
  EXPECT_NE(colours.message().find("C01.ZEB"), std::string::npos) << colours.message();
  EXPECT_EQ(state_.colours.maps, before.maps);
}

TEST(ColourFileTest, StartContentsAndChoiceOfFile) {
  ColourTable t;
  reset_colour_table(t);
  EXPECT_EQ(t.maps[0][0], 0);
  EXPECT_EQ(t.maps[0][15], 1);
  EXPECT_EQ(t.maps[19][7], 1);
  EXPECT_EQ(t.maps[21][7], 7);
  EXPECT_EQ(t.maps[24][7], 1);

  // The palette flag makes a difference for types 8 and 10: it moves them from kColoursEgaVga to
  // kColoursPalette. Types 6, 9 and 11 stay with kColoursOther even when it is set.
  struct Case {
    int type;
    bool palette;
    SystemFile file;
  } cases[] = {
      {1, false, SystemFile::kColoursOther},   {6, true, SystemFile::kColoursOther},
      {8, false, SystemFile::kColoursEgaVga},  {8, true, SystemFile::kColoursPalette},
      {9, true, SystemFile::kColoursOther},    {10, false, SystemFile::kColoursEgaVga},
      {10, true, SystemFile::kColoursPalette}, {11, true, SystemFile::kColoursOther},
  };
  for (const Case& c : cases) {
    RunSettings run;
    run.display_type = c.type;
    run.palette_programming = c.palette;
    EXPECT_EQ(colour_file_for(run), c.file) << c.type << " " << c.palette;
  }
}

TEST(ColourFileTest, RoundTripOfMapsZeroToNineteen) {
  ColourTable t;
  reset_colour_table(t);
  for (int m = 0; m < 20; ++m)
    for (int e = 0; e < 16; ++e) t.maps[m][e] = static_cast<int16_t>((m * 7 + e * 3) % 64);
  const std::string text = format_colour_file(t);
  // Lines a to d hold five maps of 16 entries each: a letter, 80 values and a line feed are 82
  // characters. Maps from 20 up are not written, though an e line is read.
  ASSERT_EQ(text.size(), 4u * 82);
  for (char c : text) EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '_') || (c >= 'a' && c <= 'd'));
  ColourTable back;
  reset_colour_table(back);
  apply_colour_file(text, back);
  EXPECT_EQ(back.maps, t.maps);
}

TEST(ColourFileTest, ValuesAreClampedAndForeignLinesIgnored) {
  ColourTable t;
  reset_colour_table(t);
  ColourTable start = t;
  // The e line fills maps 20 to 24, from [20][0] to [24][15]. Its filler % is 37 - 32 = 5.
  std::string e_line = "e" + std::string(80, '%');
  e_line[1] = '\x7f';  // code 127: 95 -> 63
  e_line[2] = '\xc0';  // code 192: negative -> 0
  std::string text = e_line + "\nf" + std::string(80, '!') + "\nA" + std::string(80, '!') + "\n" + "b" +
                     std::string(20, '#');  // no line end: not read
  apply_colour_file(text, t);
  EXPECT_EQ(t.maps[20][0], 63);
  EXPECT_EQ(t.maps[20][1], 0);
  EXPECT_EQ(t.maps[20][2], 5);
  EXPECT_EQ(t.maps[24][15], 5);
  // Must be checked before the a line below is applied, since that line rewrites maps 0 to 4. A
  // stored b line would have put 3 into map 5.
  for (int m = 0; m < 20; ++m) EXPECT_EQ(t.maps[m], start.maps[m]) << m;
  EXPECT_EQ(t.maps[25], start.maps[25]);
  // A short line reads blanks as 0 past its end.
  apply_colour_file("a!!\n", t);
  EXPECT_EQ(t.maps[0][1], 1);
  EXPECT_EQ(t.maps[0][2], 0);
  EXPECT_EQ(t.maps[4][15], 0);
}

TEST_F(InstallationTest, SaveDialogAnswersDecideTheColourWrite) {
  struct Case {
    bool interactive;
    SaveAnswer answer;
    bool written;
  } cases[] = {
      {true, SaveAnswer::kSave, true},
      {true, SaveAnswer::kDoNotSave, false},
      {false, SaveAnswer::kDoNotSave, true},  // never asked
  };
  for (const Case& c : cases) {
    // Without this, the file from the first case would still exist and make the refused save look
    // written.
    fs::remove(root_ / "ZEB2" / "C01.ZEB");
    state_.run.interactive = c.interactive;
    bool asked = false;
    std::string note;
    Status s = save_colour_file(state_, [&](std::string_view n) {
      asked = true;
      note = std::string(n);
      return c.answer;
    });
    // Declining to save is not an error, so the status is good in all three cases.
    EXPECT_TRUE(s);
    EXPECT_EQ(asked, c.interactive);
    if (c.interactive) {
      EXPECT_EQ(note, "   NOTE - COLOR FILE HAS BEEN MODIFIED   ");
    }
    EXPECT_EQ(fs::exists(root_ / "ZEB2" / "C01.ZEB"), c.written) << static_cast<int>(c.answer);
  }
}

TEST_F(InstallationTest, RunLogOpeningAndEnd) {
  state_.files[SystemFile::kStartList] = "\\ZEB2\\START.ZEB";
  open_run_log(state_, kAnalyzerLogBanner, true);
  ASSERT_TRUE(state_.log.on());
  state_.memory.note(123456);
  // Closing writes the second memory line, with the figure given to note, and the end line, so it
  // has to come before the file is read.
  close_run_log(state_);
  EXPECT_EQ(read("LOG.ZEB"),
            "\r\nStart ZEB/2 Version 1.3\r\nStart List     = \\ZEB2\\START.ZEB"
            "\r\nMemory Unused  = 300000\r\nMemory Unused  = 123456 \r\nZEB : End");

  CoreState off;
  off.dos = DosFileSystem(root_);
  off.files[SystemFile::kLog] = "";
  open_run_log(off, kAnalyzerLogBanner, true);
  EXPECT_FALSE(off.log.on());
  // The directory does not exist, so the file cannot be opened. The run goes on with the log off,
  // which callers can see from log.on().
  off.files[SystemFile::kLog] = "\\NODIR\\X\\LOG.ZEB";
  open_run_log(off, kAnalyzerLogBanner, true);
  EXPECT_FALSE(off.log.on());
}

}  // namespace
}  // namespace zeb
