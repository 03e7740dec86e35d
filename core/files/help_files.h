// Help files: the help index (up to 100 help keys with the byte position of
// each text) and the help message file (plain text, each text ended by a
// line that begins with "@"). The kit reads both when the program names
// them and looks a key up when the user presses F4.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/status.h"

namespace zeb {

inline constexpr int kHelpMaxKeys = 100;
inline constexpr size_t kHelpMaxKeyBytes = 40;
inline constexpr size_t kHelpLineWidth = 79;
inline constexpr const char* kNoHelpFound = "NO HELP FOUND";

struct HelpIndexEntry {
  std::string key;
  int32_t position = 0;
};

// The help index as read: the keys of records 1 .. n (n from record 0,
// limited to the records present and to 100).
struct HelpIndex {
  std::vector<HelpIndexEntry> entries;
};

// Reads the bytes of a help index file (as stored on disk; read in DOS text
// mode). Any bytes give an index, perhaps empty.
HelpIndex parse_help_index(std::string_view file_bytes);

// The position filed under `key` (compared in upper case), or -1.
int32_t find_help_position(const HelpIndex& index, std::string_view key);

// The lines of the text that starts at byte `position` of the message file's
// bytes: up to the first line beginning with "@" or the end of the file,
// each line cut into pieces of at most 79 characters. A position outside
// the file gives no lines.
std::vector<std::string> help_text_at(std::string_view message_bytes, int32_t position);

// Both files of a run, read when the program names them.
class HelpFiles {
 public:
  HelpFiles() = default;
  // Reads both files. A file that cannot be read leaves the index empty;
  // the status says which file failed, and nothing needs to show it.
  Status open(const std::filesystem::path& messages, const std::filesystem::path& index);
  // From bytes already at hand.
  void assign(std::string message_bytes, HelpIndex index);
  void close();

  const HelpIndex& index() const { return index_; }
  // The text filed under `key`, or the single line "NO HELP FOUND".
  std::vector<std::string> lookup(std::string_view key) const;

 private:
  std::string messages_;
  HelpIndex index_;
};

// The two files built from a help source text: blocks, each headed by a
// line "@KEY" (an optional title may follow the key after a blank), the
// lines below it up to the next header being the text. Lines before the
// first header are comments. Keys are upper-cased; a duplicate key, an
// empty key, a key over 40 bytes or more than 100 keys is an error.
struct BuiltHelp {
  std::string message_bytes;  // CR LF line ends, each text after its "@KEY" line
  std::string index_bytes;
};
Status build_help_files(std::string_view source, BuiltHelp& out);

// The files as a lookup by help key, the form the text-window kit takes.
std::function<std::vector<std::string>(std::string_view key)> help_lookup(HelpFiles files);

}  // namespace zeb
