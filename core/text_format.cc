/*
 * Formats printf-style arguments into a string by measuring the result first and then writing it
 * into a buffer of that size.
 */
#include "core/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace zeb {

std::string format_text(const char* pattern, ...) {
  va_list ap;
  va_start(ap, pattern);
  va_list again;
  // The measuring pass uses up `ap`, so the second pass needs its own copy.
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, pattern, ap);
  va_end(ap);
  std::string text;
  if (n > 0) {
    // The extra byte holds the terminating null and is cut off again below; an empty or failed
    // result leaves the string empty.
    text.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, again);
    text.resize(static_cast<size_t>(n));
  }
  va_end(again);
  return text;
}

}  // namespace zeb
