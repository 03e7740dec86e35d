/*
 * Decodes four-byte binary numbers by scaling an integer mantissa with a power of two, and rounds
 * values into capped hundredths.
 */
#include "core/base/numbers.h"

#include <cmath>

namespace zeb {

std::optional<double> decode_ieee_single(const uint8_t* b) {
  const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  const int exponent = static_cast<int>((u >> 23) & 0xff);
  const uint32_t fraction = u & 0x7fffff;
  const bool negative = (u >> 31) != 0;
  if (exponent == 0xff) return std::nullopt;
  // The 150 is the bias 127 plus 23 fraction bits: 1.0 has exponent 127, giving 2^23 * 2^-23.
  // Exponent 0 has no hidden bit.
  double v = exponent == 0 ? std::ldexp(static_cast<double>(fraction), -149)
                           : std::ldexp(static_cast<double>(fraction | 0x800000), exponent - 150);
  return negative ? -v : v;
}

double decode_mbf_single(const uint8_t* b) {
  const int exponent = b[3];
  if (exponent == 0) return 0.0;
  const uint32_t mantissa = 0x800000u | uint32_t(b[2] & 0x7f) << 16 | uint32_t(b[1]) << 8 | b[0];
  // Here 1.0 has exponent byte 129: 2^23 * 2^(129 - 152) = 1.
  const double v = std::ldexp(static_cast<double>(mantissa), exponent - 152);
  return (b[2] & 0x80) ? -v : v;
}

int32_t to_hundredths(double value, int32_t limit) {
  if (!(value > 0)) return 0;  // negative, zero or not a number
  const double h = std::round(value * 100.0);
  // Compared as doubles before the cast, which is undefined for values outside int32_t.
  if (h >= static_cast<double>(limit)) return limit;
  return static_cast<int32_t>(h);
}

}  // namespace zeb
