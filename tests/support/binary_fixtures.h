// Builders of small binary stock files for tests: IEEE and Microsoft Binary
// Format encoders written independently of the readers, and records of the
// formats P, T and M.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zeb::testing {

// IEEE single, least significant byte first.
inline std::string ieee_bytes(float value) {
  uint32_t u;
  std::memcpy(&u, &value, sizeof u);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(u >> (8 * i));
  return out;
}

// Microsoft Binary Format single: the IEEE fields rearranged, the exponent
// raised by 2 (MBF puts the binary point before the leading one, with a bias
// of 128) and the sign moved to the top bit of the third byte.
inline std::string mbf_bytes(float value) {
  std::string out(4, '\0');
  uint32_t u;
  std::memcpy(&u, &value, sizeof u);
  const uint32_t exponent = (u >> 23) & 0xff;
  if (exponent == 0) return out;  // zero (denormals are too small for MBF)
  out[0] = static_cast<char>(u & 0xff);
  out[1] = static_cast<char>((u >> 8) & 0xff);
  out[2] = static_cast<char>(((u >> 16) & 0x7f) | ((u >> 24) & 0x80));
  out[3] = static_cast<char>(exponent + 2);
  return out;
}

// (year - 1900) x 10000 + month x 100 + day, as MetaStock stores dates.
inline float metastock_date(int full_year, int month, int day) {
  return static_cast<float>((full_year - 1900) * 10000 + month * 100 + day);
}

// One MBF record: the date, then `fields - 1` numbers; the close and volume
// go where a file of that many fields holds them, the rest are `filler`.
inline std::string mbf_record(int fields, float date, float close, float volume, float filler = 1.5f) {
  const int close_at = fields >= 7 ? 4 : 3;
  std::string out = mbf_bytes(date);
  for (int n = 1; n < fields; ++n)
    out += mbf_bytes(n == close_at ? close : n == close_at + 1 ? volume : filler);
  return out;
}

// One format P record: the 2-byte count of days since 31 December 1982,
// then six IEEE numbers with the close fourth and the volume fifth.
inline std::string p_record(unsigned days, float close, float volume) {
  std::string out;
  out += static_cast<char>(days & 0xff);
  out += static_cast<char>((days >> 8) & 0xff);
  for (int n = 1; n < 7; ++n) out += ieee_bytes(n == 4 ? close : n == 5 ? volume : 2.25f);
  return out;
}

}  // namespace zeb::testing
