/*
 * Reads, searches and builds the two halves of the help store: an index of keys with byte
 * positions, and the message text those positions point into. The parsers turn raw bytes into
 * index entries and display lines, and a lookup chains find_help_position into help_text_at.
 * HelpFiles keeps both halves together, because a position has meaning only against the message
 * bytes it was counted in. build_help_files goes the other way, turning one source text into both
 * halves in the layout the readers expect.
 */
#include "core/files/help_files.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/base/text_format.h"

namespace zeb {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A record is a key ended by a zero byte or a line end, then anything up to the first digit, then
// a decimal number.
HelpIndex parse_help_index(std::string_view file_bytes) {
  const std::string text = dos_text_from_bytes(file_bytes);
  const size_t n = text.size();
  std::vector<HelpIndexEntry> records;
  size_t pos = 0;
  while (pos < n) {
    HelpIndexEntry rec;
    bool key_ended = false;
    while (pos < n) {
      char c = text[pos++];
      if (c == '\0') {
        key_ended = true;
        break;
      }
      // A key longer than the index holds keeps its first bytes; the rest
      // cannot run over into anything.
      if (rec.key.size() < kHelpMaxKeyBytes) rec.key.push_back(c);
      // The line end has already been added to the key if there was room, so such an entry does
      // not match a key looked up without it.
      if (c == '\n') {
        key_ended = true;
        break;
      }
    }
    // Text that stops inside a key or before its number gives no record; the records read so far
    // are kept.
    if (!key_ended) break;
    while (pos < n && !is_digit(text[pos])) ++pos;
    if (pos >= n) break;
    int64_t value = 0;
    while (pos < n && is_digit(text[pos])) {
      // Capping at each digit keeps the product within 64 bits however many digits follow:
      // 99999999999 ends as 2147483647.
      value = std::min<int64_t>(value * 10 + (text[pos] - '0'), INT32_MAX);
      ++pos;
    }
    rec.position = static_cast<int32_t>(value);
    while (pos < n && static_cast<unsigned char>(text[pos]) < ' ') ++pos;
    records.push_back(std::move(rec));
    // Record 0 and 100 keys are all the index holds; the surplus is refused.
    if (records.size() > static_cast<size_t>(kHelpMaxKeys)) break;
  }
  HelpIndex index;
  if (records.empty()) return index;
  // Record 0 carries the number of keys, which is trusted only as far as records exist: a header
  // of 5 followed by 2 records gives 2 entries.
  size_t count = std::min<size_t>(static_cast<size_t>(records[0].position), records.size() - 1);
  count = std::min<size_t>(count, kHelpMaxKeys);
  index.entries.assign(records.begin() + 1, records.begin() + 1 + static_cast<long>(count));
  return index;
}

// Only the wanted key is upper-cased, so a key stored in lower case is not found. The first of two
// equal keys wins.
int32_t find_help_position(const HelpIndex& index, std::string_view key) {
  const std::string wanted = ascii_upper(key);
  for (const HelpIndexEntry& e : index.entries) {
    if (e.key == wanted) return e.position;
  }
  return -1;
}

std::vector<std::string> help_text_at(std::string_view message_bytes, int32_t position) {
  std::vector<std::string> lines;
  if (position < 0 || static_cast<size_t>(position) >= message_bytes.size()) return lines;
  // The cut comes before the text conversion because positions count stored bytes, including the
  // CR of each line end.
  const std::string text = dos_text_from_bytes(message_bytes.substr(static_cast<size_t>(position)));
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line[0] == '@') break;
    // A zero byte ends the line early. Cutting there first lets the CR removal below also drop a
    // CR that stood just before the zero.
    if (size_t z = line.find('\0'); z != std::string::npos) line.resize(z);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    // A long line goes on as the next line; a line of exactly 79
    // characters is one line, not one and an empty one.
    if (line.empty()) lines.emplace_back();
    // A line of 200 characters becomes pieces of 79, 79 and 42.
    for (size_t i = 0; i < line.size(); i += kHelpLineWidth) {
      lines.push_back(line.substr(i, kHelpLineWidth));
    }
  }
  return lines;
}

// Both files are read into locals after the old contents are dropped, so a failure in either
// leaves both halves empty and never pairs new messages with an old index.
Status HelpFiles::open(const std::filesystem::path& messages, const std::filesystem::path& index) {
  close();
  std::string msg, ndx;
  if (Status s = read_file(messages, msg); !s) return s;
  if (Status s = read_file(index, ndx); !s) return s;
  messages_ = std::move(msg);
  index_ = parse_help_index(ndx);
  return Status::ok();
}

void HelpFiles::assign(std::string message_bytes, HelpIndex index) {
  messages_ = std::move(message_bytes);
  index_ = std::move(index);
}

void HelpFiles::close() {
  messages_.clear();
  index_ = HelpIndex{};
}

// A key whose position lies past the message bytes gives no lines at all, not the "NO HELP FOUND"
// line.
std::vector<std::string> HelpFiles::lookup(std::string_view key) const {
  int32_t pos = find_help_position(index_, key);
  if (pos < 0) return {kNoHelpFound};
  return help_text_at(messages_, pos);
}

// The returned function owns the files, so it does not depend on the caller's object staying
// alive.
std::function<std::vector<std::string>(std::string_view key)> help_lookup(HelpFiles files) {
  return [files = std::move(files)](std::string_view key) { return files.lookup(key); };
}

// The whole source is checked before `out` is touched, so an error leaves the caller's earlier
// result as it was.
Status build_help_files(std::string_view source, BuiltHelp& out) {
  struct Block {
    std::string key;
    std::vector<std::string> lines;
  };
  std::vector<Block> blocks;
  std::set<std::string> keys;
  size_t pos = 0;
  int line_no = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string line(source.substr(pos, end - pos));
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '@') {
      // For "@F4 Title" the blank is at 3, so 2 characters from position 1 give "F4". A blank
      // right after "@" gives an empty key.
      std::string key = ascii_upper(
          line.substr(1, line.find(' ') == std::string::npos ? std::string::npos : line.find(' ') - 1));
      std::string where = "line " + std::to_string(line_no) + ": ";
      if (key.empty()) return Status::invalid_argument(where + "help key missing after @");
      if (key.size() > kHelpMaxKeyBytes) {
        return Status::invalid_argument(where + "help key longer than 40 bytes");
      }
      // The index ends a key at its first zero byte, so one inside the key would split the record.
      if (key.find('\0') != std::string::npos) {
        return Status::invalid_argument(where + "zero byte in help key");
      }
      if (!keys.insert(key).second) return Status::invalid_argument(where + "duplicate help key " + key);
      if (blocks.size() >= static_cast<size_t>(kHelpMaxKeys)) {
        return Status::invalid_argument(where + "more than 100 help keys");
      }
      blocks.push_back({key, {}});
      continue;
    }
    if (!blocks.empty()) blocks.back().lines.push_back(line);
  }
  out = BuiltHelp{};
  std::string index = "ZEBHELP";
  index.push_back('\0');
  index += " " + std::to_string(blocks.size()) + "\r\n";
  for (Block& b : blocks) {
    // Blank lines at the end of a text are dropped; those between its lines stay.
    while (!b.lines.empty() && b.lines.back().find_first_not_of(' ') == std::string::npos) {
      b.lines.pop_back();
    }
    out.message_bytes += "@" + b.key + "\r\n";
    index += b.key;
    index.push_back('\0');
    // The position is taken after the "@KEY" line, so it points at the text itself. With key A
    // holding "hi" and then key B, A gets 4 and B gets 12.
    index += " " + std::to_string(out.message_bytes.size()) + "\r\n";
    for (const std::string& l : b.lines) out.message_bytes += l + "\r\n";
  }
  out.index_bytes = std::move(index);
  return Status::ok();
}

}  // namespace zeb
