// Helpers for driving the capture import in tests: capture lines built
// column by column, a report sink that keeps what it was given, and a small
// stock list in a memory store.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/market/memory_stock_records.h"
#include "tests/support/calendars.h"
#include "tests/support/temp_dir.h"
#include "updater/capture_import.h"

namespace zeb::testing_support {

// A capture line with texts placed at given columns.
class Cols {
 public:
  Cols& at(int column, std::string_view text) {
    if (line_.size() < column + text.size()) line_.resize(column + text.size(), ' ');
    line_.replace(static_cast<size_t>(column), text.size(), text);
    return *this;
  }
  operator std::string() const { return line_; }

 private:
  std::string line_;
};

inline CaptureLine capture_line(const std::string& text) {
  CaptureLine l;
  l.text = text;
  l.length = static_cast<int>(text.size());
  l.text += "  ";
  return l;
}

struct RecordingSink : ReportSink {
  std::vector<std::string> lines;
  std::vector<std::string> overprints;
  std::map<int, std::string> panel;
  void report(std::string_view line) override { lines.emplace_back(line); }
  void overprint(std::string_view line) override { overprints.emplace_back(line); }
  void status(int row, std::string_view text) override { panel[row] = std::string(text); }
  bool saw(std::string_view line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
};

// The records of a stock list: the index average, then one stock per symbol.
inline std::vector<StockRecord> stock_list(std::initializer_list<const char*> symbols) {
  std::vector<StockRecord> v(1);
  for (const char* s : symbols) {
    StockRecord r;
    r.set_symbol(s);
    r.set_name("");
    v.push_back(r);
  }
  return v;
}

// A capture log file written for one test, and the import's surroundings.
struct ImportRig {
  std::filesystem::path path;
  UpdateSettings settings;
  CalendarState calendar;
  MemoryStockRecords store;
  RecordingSink sink;
  ImportState state;

  ImportRig(UpdateMode mode, std::vector<StockRecord> records, int cache_size = 65,
            CalendarState cal = calendar_1992())
      : calendar(cal), store(std::move(records), cache_size) {
    path = testing::unique_test_path("zeb_capture");
    settings.mode = mode;
    settings.interactive = false;
    settings.run_mode = RunMode::kNonStop;
    if (is_historical(mode)) {
      settings.first_day = calendar.current_day + 1;
      settings.last_day = calendar.current_day;
    } else {
      settings.first_day = settings.last_day = calendar.current_day;
    }
  }
  ~ImportRig() { std::filesystem::remove(path); }

  void write_log(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    write_raw(text);
  }
  void write_raw(const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
  }
  ImportResult run() {
    ImportContext ctx{settings, calendar, store, sink, nullptr, path};
    return run_import(state, ctx);
  }
  // Runs until the import reports it is done (pauses are passed through).
  void run_to_end() {
    for (int guard = 0; guard < 10000 && run() != ImportResult::kDone; ++guard) {
    }
  }
  int32_t price(int stock, int day) const { return store.record(stock).price_cents(day); }
  int32_t volume(int stock, int day) const { return store.record(stock).volume(day); }
};

}  // namespace zeb::testing_support
