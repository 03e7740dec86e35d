#include "core/base/dos_text.h"

#include "core/base/atomic_file.h"

namespace zeb {

std::string dos_text_from_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\x1a') break;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(c);
  }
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

bool LineReader::next(TextLine& line) {
  line.chars.fill(' ');
  line.values.fill(0);
  line.length = 0;
  while (true) {
    if (pos_ >= text_.size()) return false;
    char c = text_[pos_++];
    if (c == '\0' || c == '\r' || c == '\n') return true;
    line.chars[line.length] = c;
    line.values[line.length] = decode_value_char(c);
    if (++line.length == TextLine::kColumns) return true;
  }
}

}  // namespace zeb
