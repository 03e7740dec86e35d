// DOS text files: reading them as DOS text mode delivered them (CR LF is one
// line end, Ctrl-Z ends the file), writing them with CR LF line ends, the
// shared 400-column line reader, and value characters.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/status.h"

namespace zeb {

// What a DOS program reading `bytes` in text mode sees: every CR LF becomes
// LF and the first Ctrl-Z (26) ends the text.
std::string dos_text_from_bytes(std::string_view bytes);

// Reads a file in DOS text mode.
Status read_dos_text(const std::filesystem::path& path, std::string& text);

// What DOS text mode writes for `text`: every LF becomes CR LF.
std::string dos_bytes_from_text(std::string_view text);

// Writes `text` in DOS text mode, replacing the file atomically.
Status write_dos_text(const std::filesystem::path& path, std::string_view text);

// One line of the shared line reader: 400 columns, blank-filled past the
// line's end, with the decoded value of every column beside it.
struct TextLine {
  static constexpr int kColumns = 400;
  std::array<char, kColumns> chars;
  std::array<int, kColumns> values;  // value character of each column (0 past the end)
  int length = 0;                    // characters actually read
  int dirty = kColumns;              // columns the reader must clear before the next line

  char at(int column) const { return column >= 0 && column < kColumns ? chars[column] : ' '; }
  int value(int column) const { return column >= 0 && column < kColumns ? values[column] : 0; }
  // The text read, without the blank fill.
  std::string_view text() const { return std::string_view(chars.data(), length); }
};

// Reads lines as the system always has: a zero character, CR or LF ends a
// line, and so does the 400th character (the rest is the next line). End of
// input ends the reading at once, so a last line without a line end is never
// delivered.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool next(TextLine& line);
  // The same line as its characters only (up to 400, without the blank
  // fill), for readers that decode columns themselves.
  bool next(std::string_view& chars);
  // Position of the next unread character (for readers that resume).
  size_t position() const { return pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Value characters: a small number v stored as the character v + 32. On
// reading, the code minus 32 is taken as a signed byte.
inline int decode_value_char(char c) {
  return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint8_t>(c) - 32));
}
inline char encode_value_char(int v) { return static_cast<char>(static_cast<uint8_t>(v + 32)); }

// Value pairs store 0..9999 as two value characters, v / 100 first.
inline int decode_value_pair(char high, char low) {
  return 100 * decode_value_char(high) + decode_value_char(low);
}
inline void encode_value_pair(int v, char* out) {
  out[0] = encode_value_char(v / 100);
  out[1] = encode_value_char(v % 100);
}

}  // namespace zeb
