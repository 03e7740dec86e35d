// Placeholder bodies until the indicator family lands: every row is no-data.
#include "analyzer/engine/breadth.h"

namespace zeb {

void evaluate_breadth(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

}  // namespace zeb
