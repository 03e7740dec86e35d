// Feeds arbitrary bytes to the earnings file's block reader, as the file
// would arrive through DOS text mode, over a window of three stocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/dos_text.h"
#include "core/market/earnings_file.h"
#include "core/market/stock_record.h"

namespace {

class Window final : public zeb::EarningsTarget {
 public:
  Window() {
    const char* symbols[] = {"IBM", "C", "CAT"};
    for (int i = 0; i < 3; ++i) records_[i].set_symbol(symbols[i]);
  }
  zeb::StockRecord* find(std::string_view symbol) override {
    current_ = nullptr;
    for (auto& r : records_)
      if (r.symbol_trimmed() == symbol.substr(0, symbol.find(' '))) current_ = &r;
    return current_;
  }
  zeb::Status store() override {
    if (!current_) __builtin_trap();  // a store without a found record
    return zeb::Status::ok();
  }

 private:
  zeb::StockRecord records_[3];
  zeb::StockRecord* current_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Window window;
  if (!zeb::apply_earnings_text(zeb::dos_text_from_bytes(bytes), window)) __builtin_trap();
  int cents = 0;
  for (size_t column = 0; column < 16 && column <= size; ++column)
    zeb::parse_earnings_field(bytes, column, cents);
  return 0;
}
