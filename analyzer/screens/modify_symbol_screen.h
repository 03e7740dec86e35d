// The MODIFY SYMBOL form: the current stock's company name and two target
// prices, and the graph pause settings. Whatever closes the form, the
// values are read back, the record is stored and its stock file written.
#pragma once

#include <string>

#include "core/files/run_state.h"
#include "core/market/own_stock_file.h"
#include "core/market/stock_record.h"
#include "core/market/stock_records.h"
#include "core/screens/program_state.h"
#include "core/screens/screen_state.h"
#include "core/ui/kit.h"

namespace zeb {

// The five field texts of the form.
struct ModifySymbolFields {
  std::string company;  // 19 characters
  std::string target1;  // "DDDDD.CC"
  std::string target2;
  std::string pause;       // "YES" or "NO "
  std::string pause_time;  // "D.D"
};

// Whole dollars a target price can hold: the most an own stock file keeps
// (a larger value would come back smaller once the file is read again). A
// larger entry is limited to it.
inline constexpr int kLargestTargetDollars = kMaxOwnFileValue;

// The fields as the form opens on `record` and `params`.
ModifySymbolFields modify_symbol_fields(const StockRecord& record, const Parameters& params);

// Stores the fields into the record and the graph pause settings (the
// parameter file is marked changed).
void apply_modify_symbol(const ModifySymbolFields& fields, StockRecord& record, Parameters& params);

// What the form reads and changes: the stock records (the current stock's
// record is changed and its file written), the user's current stock, the
// screen state and the core state (the graph pause settings, the log).
struct ModifySymbolRun {
  StockRecords& stocks;
  int current_stock;
  ScreenState& screen;
  CoreState& core;
};

// Runs the form on the current stock.
void run_modify_symbol(ui::Kit& kit, const ModifySymbolRun& run);

}  // namespace zeb
