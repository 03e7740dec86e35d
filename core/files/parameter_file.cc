/*
 * Carries the calendar and the settings from run to run as an "x" line and a "y" line, each number
 * held in one character, or two for the current day. apply_parameter_file and
 * format_parameter_file mirror each other, so moving a value means changing both. The read and
 * write functions join them to the file named in the shared state, and a read that meets a line
 * other than "x" also logs the configuration.
 */
#include "core/files/parameter_file.h"

#include <algorithm>

#include "core/base/dos_text.h"
#include "core/files/system_file_text.h"

namespace zeb {
namespace {

// Every value is written as one value character; outside 0..127 it could
// become a line end or a zero and cut the file short.
char value_char(int v) { return encode_value_char(std::clamp(v, 0, 127)); }

}  // namespace

// Several "x" lines may follow one another, a later one replacing the calendar values of an
// earlier one. The first line of another kind ends the reading, whether or not it is the "y" line.
ParameterFileContents apply_parameter_file(std::string_view text, CalendarState& calendar,
                                           Parameters& params) {
  ParameterFileContents found;
  LineReader reader(text);
  TextLine line;
  while (reader.next(line)) {
    if (line.at(0) == 'x') {
      calendar.year = std::clamp(line.value(1), 0, 99);
      calendar.start_prev = std::clamp(line.value(2), 0, 14);
      calendar.start_cur = std::clamp(line.value(3), 0, 14);
      calendar.start_next = std::clamp(line.value(4), 0, 14);
      // The bits are added to those already set, so the file can switch an option on but not off.
      params.option_bits |= line.value(5) & 7;
      // The counter never moves back: 5 in memory and 3 in the file stays 5.
      params.stock_file_counter = std::max(params.stock_file_counter, line.value(6));
      continue;
    }
    found.ended_by_other_line = true;
    if (line.at(0) == 'y') {
      found.y_line = true;
      // The day runs to 259, more than the 127 that value_char allows one character, hence the
      // pair.
      calendar.current_day = std::clamp(decode_value_pair(line.at(1), line.at(2)), 0, 259);
      params.graph_pause = line.value(3) != 0 ? 1 : 0;
      params.graph_pause_time = std::clamp(line.value(4), 0, 99);
      params.data_source = std::clamp(line.value(5), 1, 5);
      params.graph_time_scale = std::clamp(line.value(6), 0, 15);
    }
    break;
  }
  return found;
}

std::string format_parameter_file(const CalendarState& calendar, const Parameters& params) {
  std::string text;
  text += 'x';
  text += value_char(calendar.year);
  text += value_char(calendar.start_prev);
  text += value_char(calendar.start_cur);
  text += value_char(calendar.start_next);
  text += value_char(params.option_bits & 7);
  // value_char caps the counter, so 200 is written as 127.
  text += value_char(params.stock_file_counter);
  text += '\n';
  text += 'y';
  // The pair has no closing zero, so it must be appended with its length.
  char pair[2];
  encode_value_pair(std::clamp(calendar.current_day, 0, 259), pair);
  text.append(pair, 2);
  text += value_char(params.graph_pause);
  text += value_char(params.graph_pause_time);
  text += value_char(params.data_source);
  text += value_char(params.graph_time_scale);
  text += '\n';
  return text;
}

Status read_parameter_file(CoreState& state) {
  std::string text;
  if (Status s = read_system_text(state, SystemFile::kParameters, text); !s) return s;
  // The values are applied before the log is written, so the "Year/Day" line shows what the file
  // held. A file with nothing but "x" lines logs nothing here.
  if (apply_parameter_file(text, state.calendar, state.params).ended_by_other_line) log_configuration(state);
  return Status::ok();
}

Status write_parameter_file(CoreState& state) {
  return write_system_text(state, SystemFile::kParameters,
                           format_parameter_file(state.calendar, state.params), "Parms File");
}

void log_configuration(CoreState& state) {
  Log& log = state.log;
  const SystemFileTable& f = state.files;
  const bool full = state.run.interactive;
  log.printf("\nParms File     = %s", f.padded(SystemFile::kParameters).c_str());
  if (full) log.printf("\nTable File     = %s", f.padded(SystemFile::kTables).c_str());
  log.printf("\nStock List     = %s", f.padded(SystemFile::kStockList).c_str());
  log.printf("\nData Directory = %s", f.padded(SystemFile::kDataDirectory).c_str());
  if (full) {
    log.printf("\nNote Directory = %s", f.padded(SystemFile::kNotesDirectory).c_str());
    log.printf("\nEarnings File  = %s", f.padded(SystemFile::kEarnings).c_str());
    log.printf("\nHelp Messages  = %s", f.padded(SystemFile::kHelpMessages).c_str());
    log.printf("\nHelp Index     = %s", f.padded(SystemFile::kHelpIndex).c_str());
    const CalendarState& c = state.calendar;
    // Days are counted from 0 but logged from 1 with three digits: year 92 and day 0 show as
    // "92/001".
    if (state.log_year_only) log.printf("\nYear/Day       = %d/%3.3d", c.year, c.current_day + 1);
    else
      log.printf("\nYear/Day       = %d/%3.3d  (%d,%d,%d)", c.year, c.current_day + 1, c.start_prev,
                 c.start_cur, c.start_next);
    log.printf("\nMaximum Tables = %d", state.run.max_tables);
    log.printf("\nMaximum Columns= %d", state.run.max_columns);
  }
  log.printf("\nStock Cache    = %d", state.run.cache_size);
}

}  // namespace zeb
