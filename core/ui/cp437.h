// Code page 437, the PC's character set, and its Unicode equivalents: the
// screens keep printing the PC's byte values (frames 186..206, shades 176..178,
// junctions 199 and 182); terminals get the matching Unicode characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb::ui {

// The Unicode character that code page 437 shows for `byte` (0 shows as a blank).
char32_t cp437_to_unicode(uint8_t byte);
// The code page 437 byte for a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t ch);
// UTF-8 text of a run of code page 437 bytes.
std::string cp437_to_utf8(std::string_view bytes);
// UTF-8 encoding of one character.
void append_utf8(std::string& out, char32_t ch);

}  // namespace zeb::ui
