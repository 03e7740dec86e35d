// Placeholder bodies until the indicator family lands: every row is no-data.
#include "analyzer/engine/relative_strength.h"

namespace zeb {

void evaluate_relative_strength(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

}  // namespace zeb
