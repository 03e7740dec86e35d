#include "analyzer/engine/price_functions.h"

namespace zeb {

void evaluate_stock_price(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

void evaluate_stock_volume(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

void evaluate_target_price(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

void evaluate_stock_earnings(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

void evaluate_stock_pe(EvalContext& ctx, const Column&, int slot) {
  auto s = ctx.slot(slot);
  for (int k = 0; k < kDays; ++k) s[k] = kNoData;
}

}  // namespace zeb
