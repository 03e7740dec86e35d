// The two binary number forms of the read-only stock files: IEEE single
// precision (format P) and Microsoft Binary Format single precision
// (formats T and M: exponent in the fourth byte, sign in the top bit of the
// third), both stored least significant byte first, and their conversion
// into the hundredths a stock record holds.
#pragma once

#include <cstdint>
#include <optional>

namespace zeb {

inline constexpr int kBinaryNumberSize = 4;

// The exact value of four bytes, least significant first. NaN and the
// infinities of IEEE have no value.
std::optional<double> decode_ieee_single(const uint8_t* bytes);
// An exponent byte of 0 is zero whatever the other bytes hold.
double decode_mbf_single(const uint8_t* bytes);

// A value in hundredths, rounded to the nearest hundredth; 0 for negative
// values and values that are not numbers; values of `limit` hundredths and
// above become `limit`.
int32_t to_hundredths(double value, int32_t limit);

}  // namespace zeb
