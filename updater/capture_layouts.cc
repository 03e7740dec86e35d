/*
 * Holds one constant description per log-reading update mode and hands out a pointer to it. Fields
 * that a table leaves out take the defaults of CaptureLayout, so not_traded_from stays -1 and
 * skip_words stays empty unless set. The tables are never changed and last as long as the program,
 * so callers may keep the pointer. A caller must test for nullptr before reading a layout, since
 * the holiday and script modes have none.
 */
#include "updater/capture_layouts.h"

namespace zeb {

namespace {

// A blank field at 48 leads to 18 and then to 8; being the last fallback, 8 is the one kPriceKept
// applies to.
constexpr CaptureLayout kDowJonesDaily{
    .mode = UpdateMode::kDowJonesDaily,
    .symbols = SymbolSource::kLineStart,
    .price_columns = {48, 18, 8},
    .price_column_count = 3,
    .no_volume = NoVolumeQuote::kPriceKept,
    .volume_column = 58,
    .six_digit_dates = true,
    .later_date = LaterDate::kNextColumn,
};

constexpr CaptureLayout kProdigyDaily{
    .mode = UpdateMode::kProdigyDaily,
    .symbols = SymbolSource::kLineStart,
    .price_columns = {10, 31},
    .price_column_count = 2,
    .no_volume = NoVolumeQuote::kVolumeZero,
    .volume_column = 65,
    .skip_words = {"-", "St"},
    .later_date = LaterDate::kSkipLine,
};

constexpr CaptureLayout kCompuServeDaily{
    .mode = UpdateMode::kCompuServeDaily,
    .symbols = SymbolSource::kIssueLine,
    .price_columns = {54},
    .price_column_count = 1,
    .volume_column = 25,
    .zero_price_zero_volume = true,
    .fills_company_name = true,
    .dates_without_year = true,
    .later_date = LaterDate::kSkipLine,
};

constexpr CaptureLayout kGenieDaily{
    .mode = UpdateMode::kGenieDaily,
    .symbols = SymbolSource::kDatedLine,
    .price_columns = {61, 43, 52},
    .price_column_count = 3,
    .volume_column = 70,
    .not_traded_from = 41,
    .zero_price_zero_volume = true,
    .fills_company_name = true,
    .dates_without_year = true,
    .later_date = LaterDate::kSymbolStep,
};

// With not_traded_from at 0, NOT may stand anywhere from column 0 to 60; leaving the field out
// would mean never, as the default is -1.
constexpr CaptureLayout kDowJonesHistorical{
    .mode = UpdateMode::kHistorical,
    .symbols = SymbolSource::kSymbolLine,
    .price_columns = {30, 20, 10},
    .price_column_count = 3,
    .volume_column = 41,
    .not_traded_from = 0,
    .six_digit_dates = true,
    .last_date_column = 5,
};

constexpr CaptureLayout kCompuServeHistorical{
    .mode = UpdateMode::kCompuServeHistorical,
    .symbols = SymbolSource::kSymbolLine,
    .price_columns = {48},
    .price_column_count = 1,
    .volume_column = 9,
    .held_prefix = true,
    .last_date_column = 5,
};

}  // namespace

const CaptureLayout* capture_layout(UpdateMode mode) {
  switch (mode) {
    case UpdateMode::kDowJonesDaily: return &kDowJonesDaily;
    case UpdateMode::kHistorical: return &kDowJonesHistorical;
    case UpdateMode::kGenieDaily: return &kGenieDaily;
    case UpdateMode::kCompuServeDaily: return &kCompuServeDaily;
    case UpdateMode::kCompuServeHistorical: return &kCompuServeHistorical;
    case UpdateMode::kProdigyDaily: return &kProdigyDaily;
    case UpdateMode::kHoliday:
    case UpdateMode::kScript: return nullptr;
  }
  // Reached only by a value without a case above.
  return nullptr;
}

}  // namespace zeb
