/*
 * Converts between DOS text bytes and text whose lines end in LF, and cuts text into lines of at
 * most 400 characters. Reading loads the whole file and translates it in memory; writing
 * translates the whole text and then hands the bytes to the atomic writer. LineReader holds only a
 * view and a position, so the text must outlive both the reader and the character views it gives
 * out.
 */
#include "core/base/dos_text.h"

#include "core/base/atomic_file.h"

#include <algorithm>
#include <cstring>

namespace zeb {

std::string dos_text_from_bytes(std::string_view bytes) {
  // Up to the first Ctrl-Z; each CR LF loses its CR.
  const size_t end = std::min(bytes.size(), bytes.find('\x1a'));
  // Dropping CRs only shortens the text, so this size is an upper bound; the resize at the end
  // trims it.
  std::string out(end, '\0');
  char* to = out.data();
  const char* from = bytes.data();
  size_t i = 0;
  while (i < end) {
    const void* cr = std::memchr(from + i, '\r', end - i);
    const size_t stop = cr ? static_cast<size_t>(static_cast<const char*>(cr) - from) : end;
    std::memcpy(to, from + i, stop - i);
    to += stop - i;
    i = stop;
    if (i == end) break;
    // A CR before LF goes; any other CR stays.
    if (i + 1 < bytes.size() && from[i + 1] == '\n') {
      // Only the CR is skipped here; the LF goes out with the next copied run.
      ++i;
      continue;
    }
    *to++ = '\r';
    ++i;
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return out;
}

Status read_dos_text(const std::filesystem::path& path, std::string& text) {
  std::string bytes;
  Status s = read_file(path, bytes);
  if (!s) return s;
  text = dos_text_from_bytes(bytes);
  return Status::ok();
}

std::string dos_bytes_from_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

Status write_dos_text(const std::filesystem::path& path, std::string_view text) {
  return write_file_atomic(path, dos_bytes_from_text(text));
}

// A new TextLine counts all its columns as dirty, so the first call initialises both arrays.
bool LineReader::next(TextLine& line) {
  // Only the columns the last line used need clearing again.
  std::fill(line.chars.begin(), line.chars.begin() + line.dirty, ' ');
  std::fill(line.values.begin(), line.values.begin() + line.dirty, 0);
  std::string_view chars;
  const bool whole = next(chars);
  std::memcpy(line.chars.data(), chars.data(), chars.size());
  for (size_t i = 0; i < chars.size(); ++i) line.values[i] = decode_value_char(chars[i]);
  line.length = static_cast<int>(chars.size());
  line.dirty = line.length;
  return whole;
}

bool LineReader::next(std::string_view& chars) {
  const size_t left = text_.size() - std::min(pos_, text_.size());
  const char* start = text_.data() + (text_.size() - left);
  const size_t window = std::min<size_t>(left, TextLine::kColumns);
  size_t n = 0;
  while (n < window && start[n] != '\0' && start[n] != '\r' && start[n] != '\n') ++n;
  chars = std::string_view(start, n);
  // Tested before the end of input, so exactly 400 last characters are still delivered. A line end
  // right after them then reads as an empty line.
  if (n == TextLine::kColumns) {
    pos_ += n;
    return true;
  }
  if (n == left) {
    // The input ended inside the line: it is not delivered.
    pos_ += n;
    return false;
  }
  pos_ += n + 1;  // the line end
  return true;
}

}  // namespace zeb
