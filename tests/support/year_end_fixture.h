// A small installation on the last trading day of 1995 (Friday 29 December,
// trading day 259, year start days 3, 2, 1): the next day's roll moves
// 1995's start one week later. Eight stocks in format R, each slot holding
// a price and volume of its own; the odd stocks' files carry the year line
// of 1995 (start day 2, as the analyzer writes them), the even ones have
// none (as the updater writes them). The capture log holds the Dow Jones
// quotes of Monday 1 January 1996, the day the roll makes current
// (trading day 255).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/dos_text.h"
#include "core/files/colour_file.h"
#include "core/files/parameter_file.h"
#include "core/market/calendar.h"
#include "core/market/own_stock_file.h"
#include "tests/support/temp_dir.h"
#include "updater/startup.h"

namespace zeb::testing_support {

class YearEndInstallation {
 public:
  static constexpr int kStocks = 8;
  static constexpr int kNewDay = 255;  // Monday 1 January 1996 after the roll

  // `cache_size` stocks per window; `expanded` keeps them in expanded memory.
  explicit YearEndInstallation(int cache_size = 5, bool expanded = true, bool date_screen = false)
      : root(testing::fresh_temp_dir("year_end")) {
    for (const char* d : {"ZEB2/DATA", "PCPLUS"}) std::filesystem::create_directories(root / d);
    std::string start =
        "#01=\\ZEB2\\STOCKS.LST\r\n#02=\\ZEB2\\DATA\\\r\n#03=\\ZEB2\\PARMS.ZEB\r\n"
        "#04=\\ZEB2\\TABLE.ZEB\r\n#05=\\ZEB2\\LOG.ZEB\r\n#11=\\ZEB2\\C01.ZEB\r\n"
        "#12=\\ZEB2\\C02.ZEB\r\n#13=\\ZEB2\\C03.ZEB\r\n#14=\\PCPLUS\\PCPLUS.LOG\r\n"
        "#20=R\r\n#22=V\r\n#28=0\r\n#24=" +
        std::to_string(cache_size) + "\r\n";
    if (expanded) start += "#25=Y\r\n";
    if (date_screen) start += "#30=Y\r\n";
    put("ZEB2/START.ZEB", start);
    Parameters params;
    params.data_source = 1;
    put("ZEB2/PARMS.ZEB", dos(format_parameter_file(before_roll(), params)));
    ColourTable colours;
    reset_colour_table(colours);
    for (const char* c : {"ZEB2/C01.ZEB", "ZEB2/C02.ZEB", "ZEB2/C03.ZEB"})
      put(c, dos(format_colour_file(colours)));
    std::string table;
    read_file(std::filesystem::path(ZEB_SOURCE_DIR) / "sample" / "ZEB2" / "TABLE.ZEB", table);
    put("ZEB2/TABLE.ZEB", table);

    std::string list, capture = "DOW JONES NEWS/RETRIEVAL\r\n";
    for (int s = 1; s <= kStocks; ++s) {
      const std::string sym = symbol(s);
      list += sym + " DAT 1640 12-29-95 5:00p\r\n";
      std::string text = format_own_stock_file(original(s), before_roll());
      if (s % 2 == 0) text = without_year_line(text);
      put("ZEB2/DATA/" + sym + ".DAT", dos(text));
      std::string line = sym;
      line.resize(20, ' ');
      line += "01/01/96";
      line.resize(48, ' ');
      line += std::to_string(quote_cents(s) / 100) + "." + std::to_string(quote_cents(s) % 100);
      line.resize(58, ' ');
      line += std::to_string(quote_volume(s));
      capture += line + "\r\n";
    }
    put("ZEB2/STOCKS.LST", list);
    put("PCPLUS/PCPLUS.LOG", capture);
  }
  ~YearEndInstallation() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  // The calendar the files were written in.
  static CalendarState before_roll() {
    CalendarState c;
    c.year = 95;
    c.start_prev = 3;
    c.start_cur = 2;
    c.start_next = 1;
    c.current_day = 259;
    set_up_calendar(c);
    return c;
  }
  static std::string symbol(int s) { return std::string(2, static_cast<char>('A' + s - 1)); }
  // Stock s's record before the run: every slot a price and volume of its own.
  static StockRecord original(int s) {
    StockRecord r;
    r.set_symbol(symbol(s));
    r.set_name("");
    for (int d = 0; d < kTradingDays; ++d) r.set_day(d, s * 1000 + d + 1, 10 * s + d);
    return r;
  }
  static int quote_cents(int s) { return 5000 + 25 * s; }
  static int quote_volume(int s) { return 700 + s; }

  // What the new day's slot holds after the move.
  enum class NewDay {
    kShifted,   // what the week shift moved into it (the date screen's shift)
    kImported,  // the quote of 1 January 1996
    kEmpty,     // no data: a date move passed over it
  };
  // Checks that stock s's record holds every slot moved five slots towards
  // slot 0, once, and the new day as `new_day` says.
  static void expect_moved_once(const StockRecord& r, int s, bool imported) {
    expect_moved_once(r, s, imported ? NewDay::kImported : NewDay::kShifted);
  }
  static void expect_moved_once(const StockRecord& r, int s, NewDay new_day) {
    const StockRecord old = original(s);
    for (int d = 0; d < kTradingDays; ++d) {
      if (new_day != NewDay::kShifted && d == kNewDay) {
        const bool imported = new_day == NewDay::kImported;
        EXPECT_EQ(r.price_cents(d), imported ? quote_cents(s) : 0) << symbol(s);
        EXPECT_EQ(r.volume(d), imported ? quote_volume(s) : 0) << symbol(s);
        continue;
      }
      const int from = (d + kWeekShiftDays) % kTradingDays;
      ASSERT_EQ(r.price_cents(d), old.price_cents(from)) << symbol(s) << " slot " << d;
      ASSERT_EQ(r.volume(d), old.volume(from)) << symbol(s) << " slot " << d;
    }
  }

  // Stock s's file as a later run reads it, in `calendar`.
  StockRecord read_back(int s, const CalendarState& calendar) const {
    std::string bytes;
    read_file(root / "ZEB2" / "DATA" / (symbol(s) + ".DAT"), bytes);
    StockRecord r;
    int counter = 0;
    EXPECT_TRUE(read_own_stock_file(dos_text_from_bytes(bytes), calendar, r, counter)) << symbol(s);
    return r;
  }
  CalendarState parameter_calendar() const {
    std::string bytes;
    read_file(root / "ZEB2" / "PARMS.ZEB", bytes);
    CalendarState c;
    Parameters p;
    apply_parameter_file(dos_text_from_bytes(bytes), c, p);
    set_up_calendar(c);
    return c;
  }

  std::filesystem::path root;

 private:
  static std::string dos(const std::string& text) {
    std::string out;
    for (char ch : text) {
      if (ch == '\n') out += '\r';
      out += ch;
    }
    return out;
  }
  void put(const std::string& rel, const std::string& bytes) {
    ASSERT_TRUE(write_file_atomic(root / rel, bytes));
  }
};

}  // namespace zeb::testing_support
