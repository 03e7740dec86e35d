// Texts of analysis values: the 9-character screen field of the table
// display, the 12-character log field, and the plain decimal of the export.
// The table display only draws what these return.
#pragma once

#include <cstdint>
#include <string>

namespace zeb {

// "  No Data", "%9ld" of a volume's magnitude, "%c*****.**" from a whole
// part of 99999 up, else "%c%5ld.%2.2ld".
std::string value_screen_text(int32_t value, bool volume);
// The screen text followed by three blanks.
std::string value_log_text(int32_t value, bool volume);
// Export: "" for no data, whole numbers for volumes, else hundredths with
// two places ("-0.05", "12345.67").
std::string value_plain_text(int32_t value, bool volume);

// The three heading lines (9 characters each, blank-padded) of a column name.
struct ColumnHeading {
  std::string lines[3];
};
ColumnHeading column_heading(const std::string& name);

}  // namespace zeb
