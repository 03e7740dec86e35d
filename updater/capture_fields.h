// The fields of a capture log line: the line as the import keeps it, and
// the pure readers of its prices, volumes and symbols. Nothing here knows
// an online service's layout; the readers take the column to start at and
// survive any bytes (the capture-import fuzz target drives them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zeb {

// A capture line as the import keeps it: at most 90 characters of blank..'z',
// two blanks after them; columns past those read as the end of the line.
struct CaptureLine {
  static constexpr int kMaxLength = 90;
  std::string text;  // the L characters kept, then two blanks
  int length = 0;    // L
  char at(int column) const {
    return column >= 0 && column < static_cast<int>(text.size()) ? text[column] : '\0';
  }
  // Whether `s` stands at `column`.
  bool has(int column, std::string_view s) const {
    for (size_t i = 0; i < s.size(); ++i)
      if (at(column + static_cast<int>(i)) != s[i]) return false;
    return true;
  }
};

// Reads one capture line from `text` at `pos` (advanced). Returns false at
// the end of the log (a last line of fewer than two characters is not read).
bool read_capture_line(std::string_view text, size_t& pos, CaptureLine& line);

// The first non-blank column among the first 50, or -1 for a line to skip.
int first_column(const CaptureLine& line);

// Field error codes of a capture line.
enum FieldError : int {
  kFieldOk = 0,
  kFieldBlank = 1,
  kFieldNonNumeric = 2,
  kFieldPriceTooHigh = 3,
  kFieldNotTraded = 9,
};

struct PriceField {
  int32_t cents = 0;
  int error = kFieldOk;
};
// Reads a price beginning at or after column `start` (blanks skipped for at
// most 11 columns). With `held_prefix` (CompuServe historical) a leading "H"
// is reported through `held` (price and volume 0).
PriceField read_price(const CaptureLine& line, int start, bool held_prefix = false, bool* held = nullptr);

struct VolumeField {
  int32_t volume = -1;
  int error = kFieldOk;
};
VolumeField read_volume(const CaptureLine& line, int start);

struct CaptureSymbol {
  std::string text;  // upper-cased, at most 7 characters; empty when none
  int column = -1;   // where it begins
};
// Reads a symbol within 15 columns of `start`.
CaptureSymbol read_symbol(const CaptureLine& line, int start);

}  // namespace zeb
