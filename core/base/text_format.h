// printf-style formatting into a std::string, for the report, log and
// screen texts that the system gives as printf patterns.
#pragma once

#include <cstdarg>
#include <string>

namespace zeb {

std::string format_text(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char* pattern, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace zeb
