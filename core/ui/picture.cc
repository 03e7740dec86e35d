/*
 * Checks and shapes entry-field text against a picture, position by position. One switch says
 * which positions are editable, another which characters each of them takes; both must list the
 * same picture characters, or a field would offer a position that refuses everything.
 */
#include "core/ui/picture.h"

#include <cctype>

namespace zeb::ui {
namespace {

// Codes from 128 up count as printable; as a signed char they would be negative and fail.
bool printable(unsigned char c) { return c >= 32 && c != 127; }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); }

}  // namespace

bool picture_editable(std::string_view picture, size_t pos) {
  if (pos >= picture.size()) return false;
  switch (picture[pos]) {
    case 'x':
    case 'X':
    case '9':
    case '#':
    case 'a':
    case 'A': return true;
    default: return false;
  }
}

std::optional<char> picture_accept(std::string_view picture, size_t pos, char typed) {
  if (pos >= picture.size()) return std::nullopt;
  unsigned char c = static_cast<unsigned char>(typed);
  switch (picture[pos]) {
    case 'x':
      if (printable(c)) return typed;
      break;
    case 'X':
      if (printable(c)) return upper(c);
      break;
    case '9':
      if (digit(c)) return typed;
      break;
    case '#':
      if (digit(c) || c == '.' || c == '-') return typed;
      break;
    case 'a':
      if (letter(c)) return typed;
      break;
    case 'A':
      if (letter(c)) return upper(c);
      break;
    default: break;
  }
  return std::nullopt;
}

bool picture_numeric(std::string_view picture) {
  const size_t point = picture.find('.');
  if (picture.empty() || picture.find_first_not_of("9.") != std::string_view::npos) return false;
  if (point == std::string_view::npos) return true;
  // The point needs a digit on both sides and no second point: "9.9" passes, ".9", "9." and
  // "9.9.9" do not.
  return point > 0 && point + 1 < picture.size() && picture.find('.', point + 1) == std::string_view::npos;
}

std::string picture_format(std::string_view picture, std::string_view initial) {
  std::string text(picture.size(), ' ');
  for (size_t i = 0; i < picture.size(); ++i) {
    if (!picture_editable(picture, i)) {
      text[i] = picture[i];
    } else if (i < initial.size()) {
      // Text is taken by position and not checked against the picture: "12345" in "99.99" gives
      // "12.45", the 3 giving way to the point.
      text[i] = initial[i];
    }
  }
  return text;
}

}  // namespace zeb::ui
