/*
 * Cuts a capture log into cleaned lines and reads prices, volumes and symbols out of them at given
 * columns. Each reader returns its value with an error code or an empty result, and leaves the
 * line unchanged. They look ahead without checking the length, relying on the two blanks added to
 * each line and on at() giving '\0' outside the text.
 */
#include "updater/capture_fields.h"

#include <algorithm>

namespace zeb {

namespace {

// A captured volume stops growing here: the most a stock record's day holds.
constexpr int32_t kVolumeCap = 9999999;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool blank_or_end(char c) { return c == ' ' || c == '\0'; }

// Reads a fraction "n/d" or "nn/dd" beginning at `col`; adds its cents.
int read_fraction(const CaptureLine& line, int col, int32_t& cents) {
  int numerator = 0;
  int i = col;
  if (is_digit(line.at(i)) && line.at(i + 1) == '/') {
    numerator = line.at(i) - '0';
    i += 2;
  } else if (is_digit(line.at(i)) && is_digit(line.at(i + 1)) && line.at(i + 2) == '/') {
    numerator = (line.at(i) - '0') * 10 + (line.at(i + 1) - '0');
    i += 3;
  } else {
    return kFieldNonNumeric;
  }
  if (!is_digit(line.at(i))) return kFieldNonNumeric;
  int denominator = line.at(i) - '0';
  if (!blank_or_end(line.at(i + 1))) {
    if (!is_digit(line.at(i + 1))) return kFieldNonNumeric;
    denominator = denominator * 10 + (line.at(i + 1) - '0');
  }
  // A zero denominator is no number at all.
  if (denominator == 0) return kFieldNonNumeric;
  // Cents are cut off, not rounded: 3/8 adds 300 / 8 = 37.
  cents += numerator * 100 / denominator;
  return kFieldOk;
}

}  // namespace

// Takes at most 90 bytes a call, dropped ones included; the rest of a longer line comes back as
// the next line.
bool read_capture_line(std::string_view text, size_t& pos, CaptureLine& line) {
  if (pos >= text.size()) return false;
  char buf[CaptureLine::kMaxLength + 2];
  int kept = 0;
  const size_t limit = std::min<size_t>(text.size() - pos, CaptureLine::kMaxLength);
  const char* p = text.data() + pos;
  size_t count = 0;
  bool ended = false;
  for (; count < limit; ++count) {
    unsigned char ch = static_cast<unsigned char>(p[count]);
    if (ch == '\n') {
      ended = true;
      break;
    }
    // Dropped characters, such as a tab or carriage return, leave no gap, so the columns after
    // them move left.
    if (ch >= 32 && ch <= 122) buf[kept++] = static_cast<char>(ch);
  }
  pos += count + (ended ? 1 : 0);
  // pos has already moved past the leftover, so the next call ends at once as well.
  if (!ended && count < 2 && pos >= text.size()) return false;
  buf[kept] = ' ';
  buf[kept + 1] = ' ';
  line.text.assign(buf, static_cast<size_t>(kept + 2));
  line.length = kept;
  return true;
}

int first_column(const CaptureLine& line) {
  for (int c = 0; c < 50 && c < line.length; ++c)
    if (line.at(c) != ' ') return c;
  return -1;
}

PriceField read_price(const CaptureLine& line, int start, bool held_prefix, bool* held) {
  PriceField r;
  if (held) *held = false;
  int c = -1;
  for (int i = std::max(start, 0); i <= start + 10 && i < line.length; ++i) {
    if (line.at(i) != ' ') {
      c = i;
      break;
    }
  }
  if (c < 0) {
    r.error = kFieldBlank;
    return r;
  }
  // A held quote returns price 0 without an error, so the caller must look at held to tell it from
  // a real zero.
  if (held_prefix && line.at(c) == 'H') {
    if (held) *held = true;
    return r;
  }
  int32_t dollars = 0, cents = 0;
  int err = kFieldOk;
  // A slash one or two columns on means a bare fraction without dollars, such as "7/8" or "15/16".
  if (line.at(c + 1) == '/' || line.at(c + 2) == '/') {
    err = read_fraction(line, c, cents);
  } else {
    int i = c;
    for (;;) {
      char ch = line.at(i);
      if (is_digit(ch)) {
        dollars = dollars * 10 + (ch - '0');
        // Tested after each digit, so dollars never passes 99999 and cannot overflow.
        if (dollars > 9999) {
          err = kFieldPriceTooHigh;
          break;
        }
        ++i;
      } else if (ch == ' ') {
        // One blank may part dollars from a fraction: "25 3/8" gives 2500 + 37 = 2537 cents. Two
        // blanks end the price, and other text right after one blank is an error.
        if (!blank_or_end(line.at(i + 1))) err = read_fraction(line, i + 1, cents);
        break;
      } else if (ch == '.') {
        char t = line.at(i + 1);
        if (t == ' ') break;
        if (!is_digit(t)) {
          err = kFieldNonNumeric;
          break;
        }
        // The first decimal counts tens, so "12.5" gives 1250 cents; decimals after the second are
        // ignored.
        cents = (t - '0') * 10;
        char u = line.at(i + 2);
        if (u != ' ') {
          if (!is_digit(u)) {
            err = kFieldNonNumeric;
            break;
          }
          cents += u - '0';
        }
        break;
      } else {
        err = kFieldNonNumeric;
        break;
      }
    }
  }
  // Dollars or cents read before the error are discarded, and cents stays 0.
  if (err != kFieldOk) {
    r.error = err;
    return r;
  }
  r.cents = dollars * 100 + cents;
  return r;
}

VolumeField read_volume(const CaptureLine& line, int start) {
  VolumeField r;
  int i = std::max(start, 0);
  while (i < line.length && line.at(i) == ' ') ++i;
  if (i >= line.length) {
    r.error = kFieldBlank;
    return r;
  }
  int32_t v = 0;
  for (;; ++i) {
    char ch = line.at(i);
    if (is_digit(ch)) {
      // Capping at every digit keeps the next product below 100 million, within 32 bits.
      v = std::min<int32_t>(v * 10 + (ch - '0'), kVolumeCap);
    } else if (ch == ',') {
      continue;
    } else if (blank_or_end(ch)) {
      break;
    } else if (ch == '/') {
      // A slash discards the digits before it: "12/31" reads as volume 0 without an error.
      v = 0;
      break;
    } else {
      r.error = kFieldNonNumeric;
      return r;
    }
  }
  r.volume = v;
  return r;
}

CaptureSymbol read_symbol(const CaptureLine& line, int start) {
  CaptureSymbol s;
  int end = std::min(start + 15, line.length);
  int i = start;
  auto in_range = [](char c) { return c >= '!' && c <= '}'; };
  while (i < end && !in_range(line.at(i))) ++i;
  if (i >= end) return s;
  s.column = i;
  // Stops at seven characters even inside a longer word, so "ABCDEFGHI" yields "ABCDEFG".
  while (i < end && in_range(line.at(i)) && s.text.size() < 7) {
    char c = line.at(i++);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    s.text.push_back(c);
  }
  return s;
}

}  // namespace zeb
