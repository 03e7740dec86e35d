/*
 * Checks how the updater's command line becomes a start list, an interactive flag and options, and
 * how a time frame, a data source and the kind of memory become run settings. Two parsers are
 * covered: parse_command_line, whose start list is then applied to a CoreState, and
 * parse_updater_options, which adds the date and CSV options. Both return false on input they
 * refuse, and the second must then give an error text as well. The loops over cases build fresh
 * objects for each row, so no row depends on an earlier one.
 */
#include "updater/startup.h"

#include <gtest/gtest.h>

#include "core/files/command_line.h"
#include "core/files/start_list_argument.h"

namespace zeb {
namespace {

// The updater reads the command line both programs share.
TEST(UpdaterCommandLine, StartListArgument) {
  struct Case {
    std::vector<std::string_view> args;
    std::string start_list;
    bool interactive;
  } cases[] = {
      {{}, "\\ZEB2\\START.ZEB", true},
      {{"\\ZEB2\\DAILY.ZEB"}, "\\ZEB2\\DAILY.ZEB", true},
      {{"*\\ZEB2\\START.ZEB"}, "\\ZEB2\\START.ZEB", false},
      // "*" alone runs the default start list without the user.
      {{"*"}, "\\ZEB2\\START.ZEB", false},
      // The first 30 characters are read, the "*" among them.
      {{"*123456789012345678901234567890"}, "12345678901234567890123456789", false},
      {{"--root", "/srv/zeb", "*START.ZEB"}, "START.ZEB", false},
  };
  for (const auto& c : cases) {
    CommandLine cl;
    std::string error;
    EXPECT_TRUE(parse_command_line(c.args, cl, {}, error)) << error;
    CoreState core;
    // Without an argument nothing is applied, so the first row checks what a new CoreState starts
    // with: the default start list and an interactive run.
    if (cl.has_start_list) apply_start_list_argument(core, cl.start_list);
    // The long case has 31 characters: 30 are read, and without the star 29 digits are left as the
    // name.
    EXPECT_EQ(core.files[SystemFile::kStartList], c.start_list);
    EXPECT_EQ(core.run.interactive, c.interactive);
  }
  // The error text is dropped because only the result counts here. Each accepted line gets its own
  // CommandLine, so no flag can be left over from an earlier parse; the refused lines share one,
  // as its contents are not read.
  auto parse = [](std::vector<std::string_view> args, CommandLine& cl) {
    std::string error;
    return parse_command_line(args, cl, {}, error);
  };
  CommandLine root, help, version, other;
  EXPECT_TRUE(parse({"--root=/x"}, root));
  EXPECT_EQ(root.root, "/x");
  EXPECT_TRUE(parse({"--help"}, help) && help.help);
  EXPECT_TRUE(parse({"--version"}, version) && version.version);
  // Refused are an unknown option, an option whose value is missing, and a second start list.
  EXPECT_FALSE(parse({"--bogus"}, other));
  EXPECT_FALSE(parse({"--root"}, other));
  EXPECT_FALSE(parse({"A", "B"}, other));
}

// The date may be the next word or follow "=", and the start list may stand on either side of it.
// The day has to exist: 2011-02-29 is refused since 2011 is no leap year.
TEST(UpdaterCommandLine, SetDateTakesADayAndTheStartList) {
  struct Case {
    std::vector<std::string_view> args;
    bool ok;
    FullDate date;
    std::string start_list;
  } cases[] = {
      {{"--set-date", "2011-12-30"}, true, {2011, 12, 30}, ""},
      {{"--set-date=2011-12-30", "\\ZEB2\\MS.ZEB"}, true, {2011, 12, 30}, "\\ZEB2\\MS.ZEB"},
      {{"\\ZEB2\\MS.ZEB", "--set-date", "1999-02-28"}, true, {1999, 2, 28}, "\\ZEB2\\MS.ZEB"},
      {{"--set-date", "2011-02-29"}, false, {}, ""},
      {{"--set-date", "30.12.2011"}, false, {}, ""},
      {{"--set-date"}, false, {}, ""},
  };
  for (const Case& c : cases) {
    UpdaterOptions options;
    std::string error;
    const bool ok = parse_updater_options(c.args, options, error);
    EXPECT_EQ(ok, c.ok) << error;
    // The options are not looked at after a refusal, so the date and start list in those rows are
    // mere fillers.
    if (!ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    // ASSERT ends the test here, as reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(options.set_date.has_value());
    EXPECT_EQ(*options.set_date, c.date);
    EXPECT_EQ(options.start_list, c.start_list);
  }
  UpdaterOptions plain;
  std::string error;
  ASSERT_TRUE(parse_updater_options({"*"}, plain, error));
  EXPECT_FALSE(plain.set_date.has_value());
}

// --adjusted takes no value, so the word after it is the start list again, while --root takes "/r"
// for itself. A bare "--" ends the file list too; without it "*S.ZEB" would count as a third CSV
// file.
TEST(UpdaterCommandLine, ImportCsvTakesTheFilesUpToTheNextOption) {
  struct Case {
    std::vector<std::string_view> args;
    std::vector<std::string> files;
    bool adjusted;
    std::string start_list;
  } cases[] = {
      {{"--import-csv", "a.csv", "b.csv"}, {"a.csv", "b.csv"}, false, ""},
      {{"--import-csv", "a.csv", "b.csv", "--adjusted", "\\ZEB2\\S.ZEB"},
       {"a.csv", "b.csv"},
       true,
       "\\ZEB2\\S.ZEB"},
      {{"\\ZEB2\\S.ZEB", "--import-csv", "a.csv"}, {"a.csv"}, false, "\\ZEB2\\S.ZEB"},
      {{"--import-csv=a.csv", "b.csv", "--", "*S.ZEB"}, {"a.csv", "b.csv"}, false, "*S.ZEB"},
      {{"--adjusted", "--import-csv", "a.csv", "--root", "/r"}, {"a.csv"}, true, ""},
  };
  for (const Case& c : cases) {
    UpdaterOptions options;
    std::string error;
    ASSERT_TRUE(parse_updater_options(c.args, options, error)) << error;
    EXPECT_EQ(options.import_csv, c.files);
    EXPECT_EQ(options.adjusted, c.adjusted);
    // The star is still in the text at this stage: "*S.ZEB" comes back whole, and it goes only
    // when the start list is applied to a CoreState.
    EXPECT_EQ(options.start_list, c.start_list);
  }
  // Refused are an import without a file, --adjusted without an import, and an import together
  // with --set-date. The first element spells out its type because bare braces give the loop no
  // element type to deduce.
  for (std::vector<std::string_view> bad : {std::vector<std::string_view>{"--import-csv"},
                                            {"--import-csv", "--adjusted"},
                                            {"--adjusted"},
                                            {"--import-csv", "a.csv", "--set-date", "2000-01-03"}}) {
    UpdaterOptions options;
    std::string error;
    EXPECT_FALSE(parse_updater_options(bad, options, error)) << bad.size();
    EXPECT_FALSE(error.empty());
  }
}

// Time frame and source decide together: source 2 gives share volume for historical data but not
// for daily. Daily sources 1 and 5 have the same mode and differ only in share_volume, so the mode
// alone does not tell them apart.
TEST(UpdateSettings, ModeAndShareVolumeFollowTimeFrameAndDataSource) {
  struct Case {
    TimeFrameItem item;
    int source;
    UpdateMode mode;
    bool shares;
  } cases[] = {
      {TimeFrameItem::kDaily, 1, UpdateMode::kDowJonesDaily, false},
      {TimeFrameItem::kDaily, 2, UpdateMode::kCompuServeDaily, false},
      {TimeFrameItem::kDaily, 3, UpdateMode::kGenieDaily, false},
      {TimeFrameItem::kDaily, 4, UpdateMode::kProdigyDaily, true},
      {TimeFrameItem::kDaily, 5, UpdateMode::kDowJonesDaily, true},
      {TimeFrameItem::kHistorical, 1, UpdateMode::kHistorical, false},
      {TimeFrameItem::kHistorical, 2, UpdateMode::kCompuServeHistorical, true},
      {TimeFrameItem::kHistorical, 3, UpdateMode::kHistorical, false},
      {TimeFrameItem::kHistorical, 4, UpdateMode::kHistorical, false},
      {TimeFrameItem::kHistorical, 5, UpdateMode::kHistorical, true},
      // Holiday and script generation do not look at the data source.
      {TimeFrameItem::kHoliday, 4, UpdateMode::kHoliday, false},
      {TimeFrameItem::kScript, 2, UpdateMode::kScript, false},
      // A stored choice out of range reads as DOW JONES.
      {TimeFrameItem::kDaily, 9, UpdateMode::kDowJonesDaily, false},
  };
  for (const auto& c : cases) {
    auto s = update_settings_for(c.item, c.source, 100, true);
    EXPECT_EQ(s.mode, c.mode) << static_cast<int>(c.item) << "/" << c.source;
    EXPECT_EQ(s.share_volume, c.shares) << static_cast<int>(c.item) << "/" << c.source;
    EXPECT_EQ(s.run_mode, RunMode::kStep);
    EXPECT_EQ(s.next_stock, 1);
  }
  EXPECT_FALSE(needs_data_source(TimeFrameItem::kHoliday));
  EXPECT_FALSE(needs_data_source(TimeFrameItem::kScript));
}

// Daily and holiday runs start at the current day. A historical run starts one past it, 259 + 1 =
// 260, so first_day lies beyond last_day until the import lowers it.
TEST(UpdateSettings, UpdateRange) {
  auto daily = update_settings_for(TimeFrameItem::kDaily, 1, 259, true);
  EXPECT_EQ(daily.first_day, 259);
  EXPECT_EQ(daily.last_day, 259);
  auto holiday = update_settings_for(TimeFrameItem::kHoliday, 1, 17, true);
  EXPECT_EQ(holiday.first_day, 17);
  auto historical = update_settings_for(TimeFrameItem::kHistorical, 1, 259, false);
  EXPECT_EQ(historical.first_day, 260);  // the import brings it back to day 0
  EXPECT_EQ(historical.last_day, 259);
  EXPECT_FALSE(historical.interactive);
}

// Without expanded memory the request is ignored, whether below 65 or above. The loop relies on a
// new RunSettings having expanded_memory off.
TEST(UpdaterCacheSize, ConventionalMemoryAlwaysHolds65) {
  for (int requested : {5, 13, 65, 520}) {
    RunSettings run;
    run.cache_size = requested;
    updater_cache_size(run);
    EXPECT_EQ(run.cache_size, 65) << requested;
  }
  RunSettings ems;
  ems.expanded_memory = true;
  ems.cache_size = 520;
  updater_cache_size(ems);
  EXPECT_EQ(ems.cache_size, 520);
  EXPECT_EQ(ems.symbol_capacity, 520);
}

}  // namespace
}  // namespace zeb
