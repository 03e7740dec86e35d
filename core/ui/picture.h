// Entry-field pictures: one picture character per position of the field.
//   x any printable, X printable upper-cased, 9 digit, # digit, point or
//   minus, a letter, A letter upper-cased; any other character is fixed text
//   (the "." of "99999.99").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zeb::ui {

// True when position `pos` of the picture takes input.
bool picture_editable(std::string_view picture, size_t pos);
// The character stored when `typed` is entered at `pos`, or none when the
// picture refuses it (fixed positions refuse everything).
std::optional<char> picture_accept(std::string_view picture, size_t pos, char typed);
// True for a numeric picture: digits ("9") with at most one fixed point
// among them ("999999999", "99999.99", "9.9"). Such a field takes typing
// as a calculator does (EntryField).
bool picture_numeric(std::string_view picture);
// The field text for an initial text: as long as the picture, fixed
// positions holding their fixed characters, missing positions blank.
std::string picture_format(std::string_view picture, std::string_view initial);

}  // namespace zeb::ui
