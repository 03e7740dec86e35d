// printf-style formatting into a std::string, for the report, log and
// screen texts that the system gives as printf patterns; and the reading of
// a number typed as text.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace zeb {

std::string format_text(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

// The whole of `text` as a decimal int (a "-" in front for a negative one);
// false, `value` unchanged, for anything else (empty, other characters, out
// of range).
bool parse_whole_number(std::string_view text, int& value);

// `text` with its letters a-z in upper case; other bytes stay (names and
// symbols are matched without regard to case in ASCII only).
inline std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The part of a blank-padded field before its first blank or zero: "IBM    "
// -> "IBM". A plain loop, since it runs for every stock of every window
// loaded (find_first_of calls the library once for every character).
inline std::string_view before_blank(std::string_view padded) {
  size_t end = 0;
  while (end < padded.size() && padded[end] != ' ' && padded[end] != '\0') ++end;
  return padded.substr(0, end);
}

}  // namespace zeb
