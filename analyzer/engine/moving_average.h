// The three moving averages that evaluation applies to every smoothed column
// and that some functions use inside: simple, weighted and exponential, in
// place over rows 0..259 of a slot, skipping no-data rows.
#pragma once

#include <cstdint>
#include <span>

namespace zeb {

enum class AverageKind : int { kSimple = 0, kWeighted = 1, kExponential = 2 };

void simple_average(std::span<int32_t> rows, int n);
void weighted_average(std::span<int32_t> rows, int n);
void exponential_average(std::span<int32_t> rows, int n);
// Applies the kind (0..2; others do nothing) when n >= 2. `rows` is rows
// 0..259 of a slot.
void moving_average(std::span<int32_t> rows, int kind, int n);

}  // namespace zeb
