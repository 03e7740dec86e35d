// Placeholder bodies until the indicator family lands: every row is no-data.
#include "analyzer/engine/volume_indicators.h"

namespace zeb {

void evaluate_volume_trend(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

void evaluate_volume_accumulator(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

void evaluate_ease_of_movement(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

void evaluate_wvad(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

}  // namespace zeb
