// StockRecord: one stock's data as the system holds it in memory and in the
// stock cache, exactly 1640 bytes in a fixed little-endian layout: symbol,
// flag byte, company name, 24 earnings-block values, 260 whole-dollar prices
// and 260 volume fields (volume x 100 + cents of the close).
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/base/text_format.h"

namespace zeb {

inline constexpr int kTradingDays = 260;  // slots of a trading year
inline constexpr int kEarningsElements = 24;
// The largest volume a slot holds whatever its cents: the volume field is
// volume x 100 + cents in a signed 32-bit number, (2^31 - 1 - 99) / 100.
inline constexpr int32_t kMaxRecordVolume = 21474835;

// Earnings-block elements with a fixed meaning.
enum EarningsElement : int {
  kEarningsStartCode = 16,
  kTargetDollars1 = 17,
  kTargetDollars2 = 18,
  kTargetCents = 19,  // cents of target 1 x 100 + cents of target 2
  kWriteCounter = 20,
  kLastUpdateDay = 21,
};

class StockRecord {
 public:
  static constexpr size_t kSize = 1640;
  static constexpr size_t kSymbolOffset = 0;
  static constexpr size_t kSymbolLength = 7;
  static constexpr size_t kFlagOffset = 8;
  static constexpr size_t kNameOffset = 12;
  static constexpr size_t kNameLength = 19;
  static constexpr size_t kEarningsOffset = 32;
  static constexpr size_t kDollarsOffset = 80;
  static constexpr size_t kVolumeOffset = 600;

  StockRecord() { bytes_.fill(0); }

  std::array<uint8_t, kSize>& bytes() { return bytes_; }
  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

  // Symbol, blank-padded to 7 characters.
  std::string symbol() const { return field(kSymbolOffset, kSymbolLength); }
  // The symbol up to its first blank or zero.
  std::string symbol_trimmed() const;
  void set_symbol(std::string_view s) { set_field(kSymbolOffset, kSymbolLength, s); }

  char flag() const { return static_cast<char>(bytes_[kFlagOffset]); }
  void set_flag(char c) { bytes_[kFlagOffset] = static_cast<uint8_t>(c); }

  std::string name() const { return field(kNameOffset, kNameLength); }
  void set_name(std::string_view s) { set_field(kNameOffset, kNameLength, s); }

  int16_t earnings(int i) const { return get16(kEarningsOffset + 2 * i); }
  void set_earnings(int i, int16_t v) { put16(kEarningsOffset + 2 * i, v); }

  int16_t dollars(int slot) const { return get16(kDollarsOffset + 2 * slot); }
  void set_dollars(int slot, int16_t v) { put16(kDollarsOffset + 2 * slot, v); }

  int32_t volume_field(int slot) const { return get32(kVolumeOffset + 4 * slot); }
  void set_volume_field(int slot, int32_t v) { put32(kVolumeOffset + 4 * slot, v); }

  // Closing price in cents: 100 x dollars + volume field mod 100.
  int32_t price_cents(int slot) const { return 100 * dollars(slot) + volume_field(slot) % 100; }
  // Volume: volume field / 100.
  int32_t volume(int slot) const { return volume_field(slot) / 100; }
  // Stores a close in cents and a volume into a slot.
  void set_day(int slot, int32_t cents, int32_t volume) {
    set_dollars(slot, static_cast<int16_t>(cents / 100));
    set_volume_field(slot, volume * 100 + cents % 100);
  }

  friend bool operator==(const StockRecord& a, const StockRecord& b) { return a.bytes_ == b.bytes_; }

 private:
  std::string field(size_t off, size_t len) const {
    return std::string(reinterpret_cast<const char*>(bytes_.data() + off), len);
  }
  void set_field(size_t off, size_t len, std::string_view s);
  int16_t get16(size_t off) const { return static_cast<int16_t>(bytes_[off] | (bytes_[off + 1] << 8)); }
  void put16(size_t off, int16_t v) {
    bytes_[off] = static_cast<uint8_t>(v & 0xff);
    bytes_[off + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xff);
  }
  int32_t get32(size_t off) const {
    uint32_t u = uint32_t(bytes_[off]) | uint32_t(bytes_[off + 1]) << 8 | uint32_t(bytes_[off + 2]) << 16 |
                 uint32_t(bytes_[off + 3]) << 24;
    return static_cast<int32_t>(u);
  }
  void put32(size_t off, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_[off + i] = static_cast<uint8_t>((u >> (8 * i)) & 0xff);
  }

  std::array<uint8_t, kSize> bytes_;
};

inline std::string StockRecord::symbol_trimmed() const { return std::string(before_blank(symbol())); }

inline void StockRecord::set_field(size_t off, size_t len, std::string_view s) {
  for (size_t i = 0; i < len; ++i) bytes_[off + i] = static_cast<uint8_t>(i < s.size() ? s[i] : ' ');
}

}  // namespace zeb
