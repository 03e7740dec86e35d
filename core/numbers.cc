/*
 * Converts between doubles and four-byte singles, in IEEE and in Microsoft binary format (MBF),
 * and turns amounts into whole hundredths. Both formats are stored lowest byte first, and callers
 * supply four bytes. The functions share no state.
 */
#include "core/numbers.h"

#include <cmath>
#include <cstring>

namespace zeb {

std::optional<double> decode_ieee_single(const uint8_t* b) {
  const uint32_t u = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  const int exponent = static_cast<int>((u >> 23) & 0xff);
  const uint32_t fraction = u & 0x7fffff;
  const bool negative = (u >> 31) != 0;
  if (exponent == 0xff) return std::nullopt;
  // Exponent 0 has no implied leading one. Otherwise bit 23 is added: 1.0 has exponent 127, so
  // 2^23 x 2^(127-150) = 1.
  double v = exponent == 0 ? std::ldexp(static_cast<double>(fraction), -149)
                           : std::ldexp(static_cast<double>(fraction | 0x800000), exponent - 150);
  return negative ? -v : v;
}

double decode_mbf_single(const uint8_t* b) {
  const int exponent = b[3];
  if (exponent == 0) return 0.0;
  const uint32_t mantissa = 0x800000u | uint32_t(b[2] & 0x7f) << 16 | uint32_t(b[1]) << 8 | b[0];
  // MBF bytes 00 00 00 81 hold 1.0: exponent 129 gives 2^23 x 2^(129-152) = 1.
  const double v = std::ldexp(static_cast<double>(mantissa), exponent - 152);
  return (b[2] & 0x80) ? -v : v;
}

void encode_ieee_single(double value, uint8_t* out) {
  const float f = static_cast<float>(value);
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (8 * i));
}

void encode_mbf_single(double value, uint8_t* out) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (value == 0.0 || !std::isfinite(value)) return;
  const bool negative = value < 0;
  int exp2 = 0;
  // value = fraction x 2^exp2 with fraction in [0.5, 1); MBF keeps the
  // fraction's 24 bits with the leading one replaced by the sign.
  const double fraction = std::frexp(std::fabs(value), &exp2);
  auto mantissa = static_cast<uint32_t>(std::lround(std::ldexp(fraction, 24)));
  // Rounding up can carry into a 25th bit; halving the mantissa and raising the exponent keeps the
  // value.
  if (mantissa == 0x1000000u) {
    mantissa >>= 1;
    ++exp2;
  }
  const int exponent = exp2 + 128;
  if (exponent <= 0) return;  // too small: zero
  // Too large for MBF: the largest magnitude is stored, and the sign is still added below.
  if (exponent > 255) {
    out[0] = out[1] = 0xff;
    out[2] = 0x7f;
    out[3] = 0xff;
  } else {
    out[0] = static_cast<uint8_t>(mantissa);
    out[1] = static_cast<uint8_t>(mantissa >> 8);
    out[2] = static_cast<uint8_t>((mantissa >> 16) & 0x7f);
    out[3] = static_cast<uint8_t>(exponent);
  }
  if (negative) out[2] |= 0x80;
}

int32_t to_hundredths(double value, int32_t limit) {
  if (!(value > 0)) return 0;  // negative, zero or not a number
  const double h = std::round(value * 100.0);
  // Compared as a double, because converting an out-of-range value to int32_t is undefined.
  if (h >= static_cast<double>(limit)) return limit;
  return static_cast<int32_t>(h);
}

}  // namespace zeb
