// The line layouts of the online services: for each update mode that reads
// a capture log, where its symbols, prices and volumes stand, which
// fallback columns a blank price field leads to, how a stock that did not
// trade is marked, which extra lines are noise, and how its dates are
// written. The import's steps read these descriptions instead of naming
// services.
#pragma once

#include <array>
#include <string_view>

#include "updater/update_settings.h"

namespace zeb {

// Where a layout's quote lines find their stock.
enum class SymbolSource {
  kLineStart,   // the symbol begins the quote line, in column 0 or 1 (Dow Jones, Prodigy daily)
  kIssueLine,   // an issue line names the stock of the lines after it (CompuServe daily)
  kDatedLine,   // column 0 of a line dated the update day, or the last stock found (GEnie)
  kSymbolLine,  // an issue or short symbol line before the dated lines (historical)
};

// A daily line dated after the update day.
enum class LaterDate {
  kNextColumn,  // look on along the line (Dow Jones)
  kSkipLine,    // the line is dropped (CompuServe, Prodigy)
  kSymbolStep,  // the line goes to the symbol step, not matched (GEnie)
};

// The fallback price column that stands for a quote without a volume.
enum class NoVolumeQuote {
  kNone,
  kVolumeZero,  // the volume is read but stored as 0 (Prodigy)
  kPriceKept,   // the volume is not read; the price is stored even when in error (Dow Jones)
};

struct CaptureLayout {
  UpdateMode mode = UpdateMode::kDowJonesDaily;
  SymbolSource symbols = SymbolSource::kLineStart;
  // The price column, then the fallbacks tried while the field is blank.
  std::array<int, 3> price_columns{};
  int price_column_count = 1;
  NoVolumeQuote no_volume = NoVolumeQuote::kNone;  // applies to the last fallback
  int volume_column = 0;
  // Not traded: "NOT" standing at a column from here to 60; -1: never.
  int not_traded_from = -1;
  bool held_prefix = false;             // a price field beginning "H": price 0, volume 0
  bool zero_price_zero_volume = false;  // a price of 0 is stored with volume 0
  bool fills_company_name = false;      // a blank company name takes the line's first 19 characters
  // Lines dropped beside the common noise (words at the first column).
  std::array<std::string_view, 2> skip_words{};
  // Dates: six digits YYMMDD at the first ten columns; "MM/DD" without a
  // year taken as the current year; the last column a date may begin at.
  bool six_digit_dates = false;
  bool dates_without_year = false;
  int last_date_column = 1 << 20;
  LaterDate later_date = LaterDate::kNextColumn;
};

// The layout of an update mode that reads the capture log (daily and
// historical modes); nullptr for holiday and script generation.
const CaptureLayout* capture_layout(UpdateMode mode);

}  // namespace zeb
