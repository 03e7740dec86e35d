/*
 * Answers symbol searches from a sorted array of symbols and stock numbers, and passes record
 * loads, stores and file writes on to the stock cache. The first search builds the array and later
 * ones reuse it, so a symbol changed after that is not noticed here.
 */
#include "updater/cache_quote_store.h"

#include <algorithm>
#include <type_traits>

namespace zeb {

// reload is given no stock number, so the window and both stock numbers must be set before it.
Status CacheQuoteStore::load_window(int first) {
  cache_.set_window_first(first);
  cache_.requested_stock = first;
  cache_.current_stock = first;
  return cache_.reload(core_);
}

void CacheQuoteStore::build_index() {
  indexed_ = true;
  index_.clear();
  index_.reserve(static_cast<size_t>(std::max(cache_.stock_count(), 0)));
  for (int n = 1; n <= cache_.stock_count(); ++n) {
    if (cache_.get_symbol(core_, n) != n) continue;
    index_.push_back({cache_.symbol_buffer(), n});
  }
  // With ties broken by stock number, {GE,17}, {GM,5}, {GE,3} becomes {GE,3}, {GE,17}, {GM,5}, and
  // GE is the range 0 to 2.
  std::sort(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) {
    return a.symbol != b.symbol ? a.symbol < b.symbol : a.stock < b.stock;
  });
}

std::pair<size_t, size_t> CacheQuoteStore::entries_of(std::string_view symbol) {
  if (!indexed_) build_index();
  auto range = std::equal_range(index_.begin(), index_.end(), symbol,
                                [](const auto& a, const auto& b) {
                                  // equal_range compares in both directions, entry with symbol and
                                  // symbol with entry, so either argument may be either type.
                                  auto key = [](const auto& x) -> std::string_view {
                                    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, Entry>)
                                      return x.symbol;
                                    else
                                      return x;
                                  };
                                  return key(a) < key(b);
                                });
  return {static_cast<size_t>(range.first - index_.begin()),
          static_cast<size_t>(range.second - index_.begin())};
}

int CacheQuoteStore::find_symbol(std::string_view symbol, int first, int last) {
  auto [begin, end] = entries_of(symbol);
  first = std::max(first, 1);
  last = std::min(last, cache_.stock_count());
  for (size_t i = begin; i < end; ++i) {
    const int n = index_[i].stock;
    if (n < first) continue;
    // Stock numbers ascend within a symbol, so no later entry can fall back inside the range.
    if (n > last) break;
    if (cache_.get_stock(core_, n) != n) continue;
    if (cache_.current().flag() == '$') continue;
    return n;
  }
  return 0;
}

// Answers from the index alone: no record is loaded, and stocks flagged '$' are counted too.
int CacheQuoteStore::first_with_symbol(std::string_view symbol, int& count) {
  auto [begin, end] = entries_of(symbol);
  count = static_cast<int>(end - begin);
  return count ? index_[begin].stock : 0;
}

StockRecord& CacheQuoteStore::fetch(int stock) {
  cache_.get_stock(core_, stock);
  return cache_.current();
}

void CacheQuoteStore::store(int stock) { cache_.store(core_, stock); }

Status CacheQuoteStore::write_stock_file(int stock) {
  // write_current takes no stock number, so the wanted stock must be the current one first.
  if (cache_.current_stock != stock && cache_.get_stock(core_, stock) != stock)
    return Status::not_found("stock not in the stock list");
  return cache_.write_current(core_);
}

}  // namespace zeb
