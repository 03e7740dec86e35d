/*
 * Words the import's events and counts and passes them to the sink. Running counts go to status()
 * with a fixed row, while messages go to report() as lines of text. Short lines are put together
 * in ReportText, a buffer of fixed size whose calls chain, and longer ones by format_text. Write
 * failures can also be counted in the sink.
 */
#include "updater/import_report.h"

#include <algorithm>
#include <cstring>

#include "core/base/text_format.h"
#include "updater/capture_fields.h"

namespace zeb {

// Text that does not fit is cut at kCapacity without any sign to the caller, so a line must be
// kept shorter than that.
ReportText& ReportText::text(std::string_view s) {
  size_t n = std::min(s.size(), kCapacity - size_);
  std::memcpy(buf_ + size_, s.data(), n);
  size_ += n;
  return *this;
}

// `digits` is the least number of digits, filled up with zeros and held between 1 and 20. The sign
// is not counted: -5 with two digits gives "-05".
ReportText& ReportText::number(long value, int digits) {
  // Room for the 20 digits the padding can reach and a sign.
  char tmp[24];
  // Digits from the right; the magnitude taken digit by digit so that the
  // most negative value needs no negation.
  size_t n = 0;
  long v = value;
  do {
    long d = v % 10;
    tmp[n++] = static_cast<char>('0' + (d < 0 ? -d : d));
    v /= 10;
  } while (v != 0);
  while (n < static_cast<size_t>(std::clamp(digits, 1, 20))) tmp[n++] = '0';
  if (value < 0) tmp[n++] = '-';
  while (n > 0 && size_ < kCapacity) buf_[size_++] = tmp[--n];
  return *this;
}

ReportText panel_text(std::string_view label, int value, bool trailing) {
  ReportText t;
  t.text(label).number(value);
  if (trailing) t.text("   ");
  return t;
}

void ImportReport::stocks_updated(int n) {
  sink_.status(kStatusUpdatedRow, panel_text("Stocks Updated   = ", n).view());
}

void ImportReport::stocks_processed(int n) {
  sink_.status(kStatusProcessedRow, panel_text("Stocks Processed = ", n).view());
}

// Uses the same row as stocks_processed, so the two counts share one place in the status display.
void ImportReport::days_updated(int n) {
  sink_.status(kStatusProcessedRow, panel_text("Days Updated     = ", n).view());
}

void ImportReport::total_stocks(int n) {
  sink_.status(kStatusTotalRow, panel_text("Total Stocks     = ", n).view());
}

void ImportReport::total_errors(int n, bool trailing) {
  sink_.status(kStatusErrorsRow, panel_text("Total Errors     = ", n, trailing).view());
}

// The copy into a string gives %s the terminating null that a string_view may lack.
void ImportReport::log_not_opened(std::string_view path) {
  sink_.report(format_text("*** Quote File Could Not Be Opened: %s ", std::string(path).c_str()));
}

// The first line is reported for any code; a code without a case below gets no explanation after
// it.
void ImportReport::field_error(int code) {
  sink_.report(ReportText().text("*** Error ").number(code).text(" In Preceding Record ").view());
  switch (code) {
    case kFieldBlank: sink_.report(">>> Input Field Is Blank "); break;
    case kFieldNonNumeric: sink_.report(">>> Non-Numeric Character In Input Field Value "); break;
    case kFieldPriceTooHigh: sink_.report(">>> Price > 9999.99 "); break;
    default: break;
  }
}

// The cents are padded to two digits, so 1205 shows as 12.05 and not 12.5. The split expects a
// price that is not negative, as the remainder would carry a sign of its own.
void ImportReport::daily_quote(int32_t cents, int32_t volume, std::string_view symbol) {
  ReportText t;
  t.text(">>> CLOSE=").number(cents / 100).text(".").number(cents % 100, 2);
  t.text(" VOLUME=").number(volume).text(" SYMBOL=").text(symbol).text(" ");
  sink_.report(t.view());
}

// `day` counts from 0 and is shown from 1 with three digits: day 0 appears as 001.
void ImportReport::historical_day(int day, int32_t volume, int32_t cents) {
  ReportText t;
  t.text(">>> DAY=").number(day + 1, 3).text("  VOLUME=").number(volume);
  t.text("  CLOSE=").number(cents / 100).text(".").number(cents % 100, 2).text(" ");
  sink_.report(t.view());
}

void ImportReport::end_of_file(int updated, int last_stock, int errors) {
  sink_.report(format_text(">>> End Of File:  Updates = %d/%d,  Errors = %d ", updated, last_stock, errors));
}

void ImportReport::writing_stock_files() { sink_.report("... Writing Updated Stock Files To Disk"); }

void ImportReport::not_updated(std::string_view symbol) {
  sink_.report(format_text(">** Symbol=%s Not Updated ", std::string(symbol).c_str()));
}

// The message is reported either way; `count` decides whether the sink also counts a failed stock
// file.
void ImportReport::stock_file_not_written(std::string_view why, bool count) {
  sink_.report("*** Write Failed For Stock File : " + std::string(why));
  if (count) sink_.stock_file_failed();
}

void ImportReport::window_not_loaded(std::string_view why) {
  sink_.report("*** Read Failed For Stock Files : " + std::string(why));
  sink_.stock_file_failed();
}

void ImportReport::end_of_stock(int days, int errors) {
  sink_.report(">>> End Of Data For Symbol ");
  sink_.report(ReportText().text(">>> Days Updated = ").number(days).text("   ").view());
  sink_.report(ReportText().text(">>> Errors       = ").number(errors).text("   ").view());
}

void ImportReport::totals(int days, int errors, int stocks_updated, int stock_count) {
  sink_.report(format_text(">>> Total Days Updated = %d   ", days));
  sink_.report(format_text(">>> Total Errors       = %d   ", errors));
  sink_.report(format_text(">>> Stocks Updated     = %d/%d   ", stocks_updated, stock_count));
}

void ImportReport::holiday_started() { sink_.report(">>> Holiday Stock File Update In Progress"); }

// Stock 1 starts a new line and later stocks overprint it, so the stocks must be reported from 1
// upwards for the progress to stay on one line.
void ImportReport::holiday_stock(int stock) {
  ReportText line;
  line.text("... Setting Price and Volume To Zero For Symbol ").number(stock).text("    ");
  if (stock == 1) sink_.report(line.view());
  else sink_.overprint(line.view());
}

}  // namespace zeb
