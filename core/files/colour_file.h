// The colour files: the colour table (26 maps of 16 colours 0..63) as lines
// of value characters, one file per kind of display.
#pragma once

#include <string>
#include <string_view>

#include "core/base/status.h"
#include "core/files/run_state.h"

namespace zeb {

// The colour table before any colour file is read: entry 0 black and the
// rest colour 1, except maps 20..23, which hold the identity.
void reset_colour_table(ColourTable& colours);

// The colour file entry for the display type and palette programming.
SystemFile colour_file_for(const RunSettings& run);

// Applies a colour file's lines: "a".."e" set five maps each; lines with
// any other first character are ignored. Values are clamped to 0..63.
void apply_colour_file(std::string_view text, ColourTable& colours);

// The file's exact text: lines "a" to "d" (maps 0..19).
std::string format_colour_file(const ColourTable& colours);

// Reads the colour file chosen for the display. A file that cannot be
// opened changes nothing; its status names the file.
Status read_colour_file(CoreState& state);

// Replaces the chosen colour file (no questions asked; see save_dialog.h).
// A failure is logged and returned.
Status write_colour_file(CoreState& state);

}  // namespace zeb
