#include "core/market/stock_records.h"

#include <algorithm>

namespace zeb {

StockRecord& StockRecords::fetch(int n) {
  if (StockRecord* record = get(n)) return *record;
  missing_ = StockRecord();
  return missing_;
}

void StockRecords::for_each(int first, int last, const std::function<void(int, StockRecord&)>& fn) {
  // Stock 0 lives beside the window; the rest in ascending order loads each
  // cache window once.
  if (first <= 0 && last >= 0) fn(0, fetch(0));
  for (int n = std::max(first, 1); n <= last && n <= count(); ++n) fn(n, fetch(n));
}

}  // namespace zeb
