// The parameter file: two lines of value characters that carry the calendar
// state, the graph settings and the updater's last data source from one run
// (and one program) to the next.
#pragma once

#include <string>
#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"

namespace zeb {

// What reading the parameter file's text found.
struct ParameterFileContents {
  bool ended_by_other_line = false;  // a line not beginning with "x" ended the file
  bool y_line = false;               // ...and it was the "y" line
};

// Applies the file's lines to the calendar state and the parameters. Values
// are kept within their ranges.
ParameterFileContents apply_parameter_file(std::string_view text, CalendarState& calendar,
                                           Parameters& params);

// The file's exact text: "x" and six value characters, "y" and six more.
std::string format_parameter_file(const CalendarState& calendar, const Parameters& params);

// Reads the parameter file (table entry 0); when the file ends with a line
// that does not begin with "x", writes the configuration lines to the log.
// A file that cannot be opened changes nothing; its status names the file.
Status read_parameter_file(CoreState& state);

// Replaces the parameter file. A failure is logged and returned.
Status write_parameter_file(CoreState& state);

// The configuration block of the log (the shorter one in a non-interactive
// run); the year start days are shown as read, before any are worked out.
void log_configuration(CoreState& state);

}  // namespace zeb
