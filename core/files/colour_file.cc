/*
 * Converts the colour table to and from text lines made of a letter and five maps of value
 * characters, and moves that text through the system file chosen for the display. Reading lays the
 * lines over the table already in the state, so maps that no line addresses keep their colours.
 */
#include "core/files/colour_file.h"

#include <algorithm>

#include "core/base/dos_text.h"
#include "core/files/system_file_text.h"

namespace zeb {
namespace {

constexpr int kMapsPerLine = 5;
constexpr int kWrittenLines = 4;

}  // namespace

void reset_colour_table(ColourTable& colours) {
  for (int m = 0; m < kColourMaps; ++m)
    for (int e = 0; e < kColourEntries; ++e)
      colours.maps[m][e] = static_cast<int16_t>(m >= 20 && m <= 23 ? e : (e == 0 ? 0 : 1));
}

SystemFile colour_file_for(const RunSettings& run) {
  if (run.display_type == 8 || run.display_type == 10)
    return run.palette_programming ? SystemFile::kColoursPalette : SystemFile::kColoursEgaVga;
  return SystemFile::kColoursOther;
}

void apply_colour_file(std::string_view text, ColourTable& colours) {
  LineReader reader(text);
  TextLine line;
  while (reader.next(line)) {
    const char letter = line.at(0);
    // Only "a".."e" address maps of the table; anything else is not a colour line.
    if (letter < 'a' || letter > 'e') continue;
    // Letter "c" gives 10, so its line sets maps 10 to 14; "e" ends at map 24, and no line reaches
    // map 25.
    const int first = (letter - 'a') * kMapsPerLine;
    // On line "b", group 2 and entry 3 are column 1 + 32 + 3 = 36 and set map 7. Columns past the
    // end of a short line read as 0, so they set colour 0.
    for (int g = 0; g < kMapsPerLine && first + g < kColourMaps; ++g)
      for (int e = 0; e < kColourEntries; ++e)
        colours.maps[first + g][e] =
            static_cast<int16_t>(std::clamp(line.value(1 + g * kColourEntries + e), 0, 63));
  }
}

std::string format_colour_file(const ColourTable& colours) {
  std::string text;
  for (int l = 0; l < kWrittenLines; ++l) {
    text += static_cast<char>('a' + l);
    for (int g = 0; g < kMapsPerLine; ++g)
      for (int e = 0; e < kColourEntries; ++e)
        text += encode_value_char(std::clamp<int>(colours.maps[l * kMapsPerLine + g][e], 0, 63));
    // The last line needs its line end too, since LineReader never delivers a line without one.
    text += '\n';
  }
  return text;
}

Status read_colour_file(CoreState& state) {
  std::string text;
  if (Status s = read_system_text(state, colour_file_for(state.run), text); !s) return s;
  apply_colour_file(text, state.colours);
  return Status::ok();
}

Status write_colour_file(CoreState& state) {
  Status s =
      write_system_text(state, colour_file_for(state.run), format_colour_file(state.colours), "Color File");
  // A failed write leaves the flag alone, so the table still counts as changed if it did before.
  if (s) state.colours.changed = false;
  return s;
}

}  // namespace zeb
