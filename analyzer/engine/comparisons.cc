// Placeholder bodies until the indicator family lands: every row is no-data.
#include "analyzer/engine/comparisons.h"

namespace zeb {

void evaluate_comparison(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

}  // namespace zeb
