/*
 * Serves stock records by number out of a shared stock cache and finds them by symbol. Fetching a
 * stock makes it the current one, and storing works on that stock alone, so a get has to come
 * before a store. Both this class and the cache keep a current number, and the two must agree
 * before a record is stored or written without a new fetch. Symbol lookups use a sorted index and
 * fetch a record only to check a candidate.
 */
#include "core/market/cache_stock_records.h"

#include <algorithm>

#include "core/market/earnings_file.h"

namespace zeb {

Status CacheStockRecords::load_window(int first) {
  // Loading prepares every record of the window in turn: none of them is
  // the current one afterwards.
  current_ = -1;
  return cache_.reload(core_, first);
}

StockRecord* CacheStockRecords::get(int n) {
  current_ = n;
  if (!cache_.get_stock(core_, n) || cache_.current_number() != n) {
    current_ = -1;
    return nullptr;
  }
  return &cache_.current();
}

Status CacheStockRecords::store(int n) {
  // The cache's current record is stock n's only while no one made another
  // stock current through the cache itself since.
  if (current_ != n || cache_.current_number() != n)
    return Status::invalid_argument("stock " + std::to_string(n) + " is not current");
  return cache_.store(core_, n);
}

Status CacheStockRecords::write_file(int n) {
  if ((current_ != n || cache_.current_number() != n) && !get(n))
    return Status::not_found("stock " + std::to_string(n) + " could not be fetched");
  return cache_.write_current(core_);
}

std::string CacheStockRecords::symbol(int n) {
  if (!cache_.get_symbol(core_, n)) return std::string();
  return cache_.symbol_buffer();
}

Status CacheStockRecords::load_earnings() {
  const int before = current_;
  Status st = read_earnings_file(core_, cache_);
  // The fetch is tried even when reading failed, so the caller's stock is current again either
  // way; a read error takes precedence over a failed fetch.
  if (before >= 0 && !get(before) && st)
    st = Status::io_error("stock " + std::to_string(before) + " could not be fetched again");
  return st;
}

namespace {

constexpr size_t kPackedLength = 8;

// Symbols of up to 8 characters as numbers that order as the texts do.
uint64_t packed(std::string_view symbol) {
  // Short symbols are padded with zero bytes: "AB" becomes 0x4142000000000000 and sorts before
  // "ABC", 0x4142430000000000.
  uint64_t key = 0;
  for (size_t i = 0; i < kPackedLength; ++i)
    key = (key << 8) | (i < symbol.size() ? static_cast<unsigned char>(symbol[i]) : 0u);
  return key;
}

}  // namespace

void CacheStockRecords::build_index() {
  indexed_ = true;
  index_.clear();
  long_symbols_.clear();
  index_.reserve(static_cast<size_t>(std::max(cache_.stock_count(), 0)));
  for (int n = 1; n <= cache_.stock_count(); ++n) {
    if (!cache_.get_symbol(core_, n)) continue;
    const std::string& symbol = cache_.symbol_buffer();
    if (symbol.size() > kPackedLength) long_symbols_[symbol].push_back(n);
    else index_.push_back({packed(symbol), n});
  }
  // Equal keys are ordered by stock number; find_symbol relies on this when it stops at the first
  // number above its range.
  std::sort(index_.begin(), index_.end(), [](const Entry& a, const Entry& b) {
    return a.key != b.key ? a.key < b.key : a.stock < b.stock;
  });
  // Position i here matches index_[i], which lets stocks_of turn index positions into plain int
  // pointers: matches at positions 4 to 6 give base + 4 and base + 7.
  stocks_.clear();
  stocks_.reserve(index_.size());
  for (const Entry& e : index_) stocks_.push_back(e.stock);
}

std::pair<const int*, const int*> CacheStockRecords::stocks_of(std::string_view symbol) {
  if (!indexed_) build_index();
  if (symbol.size() > kPackedLength) {
    auto it = long_symbols_.find(std::string(symbol));
    if (it == long_symbols_.end()) return {nullptr, nullptr};
    return {it->second.data(), it->second.data() + it->second.size()};
  }
  const uint64_t key = packed(symbol);
  auto lo = std::lower_bound(index_.begin(), index_.end(), key,
                             [](const Entry& e, uint64_t k) { return e.key < k; });
  auto hi = std::upper_bound(lo, index_.end(), key, [](uint64_t k, const Entry& e) { return k < e.key; });
  const int* base = stocks_.data();
  return {base + (lo - index_.begin()), base + (hi - index_.begin())};
}

// The stock returned is left current by get. Candidates that cannot be fetched or carry the flag
// '$' are passed over, and 0 means none was found.
int CacheStockRecords::find_symbol(std::string_view symbol, int first, int last) {
  auto [begin, end] = stocks_of(symbol);
  first = std::max(first, 1);
  last = std::min(last, cache_.stock_count());
  for (const int* it = begin; it != end; ++it) {
    const int n = *it;
    if (n < first) continue;
    if (n > last) break;
    const StockRecord* record = get(n);
    if (!record || record->flag() == '$') continue;
    return n;
  }
  return 0;
}

// Counts straight from the index without fetching, so stocks flagged '$' are included here, unlike
// in find_symbol.
int CacheStockRecords::first_with_symbol(std::string_view symbol, int& count) {
  auto [begin, end] = stocks_of(symbol);
  count = static_cast<int>(end - begin);
  return count ? *begin : 0;
}

}  // namespace zeb
