/*
 * Merges a text of quarterly earnings into stock records, one block per stock. A state machine
 * walks the lines: a separator, the symbol line, a second separator, then four year lines whose
 * values wait in a PendingBlock. Only the fourth year line writes them to the record that the
 * target's find() returned, and store() then keeps it. For the cache, this runs once per window
 * and ends by making the earlier current stock current again.
 */
#include "core/market/earnings_file.h"

#include <array>
#include <optional>
#include <string>

#include "core/base/dos_text.h"
#include "core/market/stock_cache.h"

namespace zeb {

namespace {

// A column past the line's end counts as no digit, so short lines need no check of their own.
bool digit(std::string_view line, size_t column, int& value) {
  if (column >= line.size() || line[column] < '0' || line[column] > '9') return false;
  value = line[column] - '0';
  return true;
}

// Month and year of the end of fiscal year 0, columns 1, 2, 4 and 5.
std::optional<int> start_code(std::string_view line) {
  int m1, m2, y1, y2;
  if (!digit(line, 0, m1) || !digit(line, 1, m2) || !digit(line, 3, y1) || !digit(line, 4, y2))
    return std::nullopt;
  int month = 10 * m1 + m2;
  if (month < 1 || month > 12) return std::nullopt;
  // "06/95" gives 695; the character between month and year is not looked at.
  return month * 100 + 10 * y1 + y2;
}

// The values of one block, kept until its fourth year line so that a block
// cut short changes nothing.
struct PendingBlock {
  // Borrowed from the target: no other stock may become current between find() and store(), or
  // apply() would write to the wrong record.
  StockRecord* record = nullptr;
  std::string name;  // taken when the record's name is blank
  std::optional<int> start_code;
  std::array<std::optional<int>, 16> quarters;

  void take_year_line(std::string_view line, int year) {
    for (int k = 0; k < 4; ++k) {
      int cents;
      // Fields start at columns 7, 14, 21 and 28; the last one of year 2 goes to quarter 11. An
      // unreadable field stays empty and is later passed over.
      if (parse_earnings_field(line, static_cast<size_t>(7 + 7 * k), cents))
        quarters[static_cast<size_t>(4 * year + k)] = cents;
    }
  }
  void apply() {
    // The first byte alone decides whether the record's name counts as blank.
    if (!name.empty() && record->bytes()[StockRecord::kNameOffset] == ' ') {
      record->set_name(name);
      record->bytes()[StockRecord::kNameOffset + StockRecord::kNameLength] = 0;
    }
    if (start_code) record->set_earnings(kEarningsStartCode, static_cast<int16_t>(*start_code));
    for (int q = 0; q < 16; ++q)
      if (quarters[static_cast<size_t>(q)])
        record->set_earnings(q, static_cast<int16_t>(*quarters[static_cast<size_t>(q)]));
  }
};

}  // namespace

bool parse_earnings_field(std::string_view line, size_t column, int& cents) {
  int dollars, tens, units;
  if (!digit(line, column + 1, dollars) || !digit(line, column + 3, tens) || !digit(line, column + 4, units))
    return false;
  // "-1.25" gives -125. With a single dollar digit the range is -999 to 999, which fits the
  // record's 16-bit values.
  cents = 100 * dollars + 10 * tens + units;
  if (column < line.size() && line[column] == '-') cents = -cents;
  return true;
}

Status apply_earnings_text(std::string_view text, EarningsTarget& target) {
  Status result;
  enum State {
    kOutside = 0,
    kSeparator = 10,
    kYear0 = 11,
    kYear1 = 12,
    kYear2 = 13,
    kYear3 = 14,
    kSkipping = 20
  };
  State state = kOutside;
  PendingBlock block;
  size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at a line feed or after 320 characters; a last line without
    // a line feed is not read.
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    // The rest of an overlong line is read as a line of its own: 700 characters before the line
    // feed come as 320, 320 and 60.
    bool cut = end - pos > static_cast<size_t>(kEarningsLineLength);
    if (cut) end = pos + kEarningsLineLength;
    else if (end == text.size()) break;
    std::string_view line = text.substr(pos, end - pos);
    pos = cut ? end : end + 1;

    bool separator = !line.empty() && line[0] == '-';
    switch (state) {
      case kOutside:
        if (separator) state = kSeparator;
        break;
      case kSeparator:
        if (separator) {
          state = kYear0;
          break;
        }
        block = PendingBlock();
        block.record = target.find(line.substr(0, StockRecord::kSymbolLength));
        if (!block.record) {
          // The separator after the symbol line leads back to kOutside, where the unknown stock's
          // year lines are passed over until the next block opens.
          state = kSkipping;
          break;
        }
        // The length check keeps substr from throwing on a line that ends before the name column.
        if (line.size() > 42) block.name = std::string(line.substr(42, StockRecord::kNameLength));
        break;
      case kYear0:
      case kYear1:
      case kYear2:
      case kYear3:
        // A separator among the year lines drops the unfinished block and counts as the opening
        // one of the next.
        if (separator) {
          block = PendingBlock();
          state = kSeparator;
          break;
        }
        if (state == kYear0) block.start_code = start_code(line);
        block.take_year_line(line, state - kYear0);
        if (state != kYear3) {
          // This relies on the year states being numbered in sequence, as does the year index
          // state - kYear0 above.
          state = static_cast<State>(state + 1);
          break;
        }
        // Year lines that follow no symbol line of this window belong to no stock.
        if (block.record) {
          block.apply();
          if (Status stored = target.store(); !stored && result) result = stored;
        }
        block = PendingBlock();
        state = kOutside;
        break;
      case kSkipping:
        if (separator) state = kOutside;
        break;
    }
  }
  return result;
}

namespace {

class CacheTarget final : public EarningsTarget {
 public:
  CacheTarget(CoreState& core, StockCache& cache) : core_(core), cache_(cache) {}
  StockRecord* find(std::string_view symbol) override {
    int position = 0;
    if (!cache_.search(core_, symbol, position)) {
      found_ = 0;
      return nullptr;
    }
    // Positions in the window count from 1: position 3 in a window starting at stock 51 is stock
    // 53.
    found_ = cache_.window_first() + position - 1;
    return &cache_.current();
  }
  Status store() override { return found_ > 0 ? cache_.store(core_, found_) : Status::ok(); }

 private:
  CoreState& core_;
  StockCache& cache_;
  int found_ = 0;
};

}  // namespace

Status read_earnings_file(CoreState& core, StockCache& cache) {
  if (cache.earnings_window() == cache.window_first()) return Status::ok();
  const int remembered = cache.current_number();
  const std::string& path = core.files[SystemFile::kEarnings];
  std::string text;
  Status status = path.empty() ? Status::not_found("no earnings file")
                               : read_dos_text(core.host_path(SystemFile::kEarnings), text);
  if (!status) {
    if (core.log.on() && core.run.interactive)
      core.log.printf("\nOpen Failed For EPS File : %s", path.c_str());
  } else {
    CacheTarget target(core, cache);
    status = apply_earnings_text(text, target);
  }
  // Marked after a failure too, so a missing file is not tried again for each request in the same
  // window.
  cache.set_earnings_window(cache.window_first());
  // The stock that was current is current again.
  Status back = cache.get_stock(core, remembered);
  return status ? back : status;
}

}  // namespace zeb
