/*
 * Formats printf patterns into strings by measuring first and printing second, and parses whole
 * numbers strictly.
 */
#include "core/base/text_format.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace zeb {

std::string format_text(const char* pattern, ...) {
  va_list ap;
  va_start(ap, pattern);
  std::string text = vformat_text(pattern, ap);
  va_end(ap);
  return text;
}

std::string vformat_text(const char* pattern, va_list args) {
  va_list again;
  // The measuring call uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, pattern, args);
  std::string text;
  if (n > 0) {
    // One extra byte for the terminating zero, cut off again below.
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return text;
}

bool parse_whole_number(std::string_view text, int& value) {
  int parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // "12a" stops at the "a", short of the end, and is refused.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace zeb
