/*
 * Checks a date-time text in one left-to-right pass and hands back only success or an error, no
 * parsed value. A cursor reads fixed-width numbers and separators. The shape of the whole text is
 * settled before the calendar ranges are looked at, apart from the offset's, which is checked as
 * soon as it is read.
 */
#include "host/update/rfc3339.hpp"

#include <string>

namespace pollux::update {
namespace {

class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  // Exactly `width` digits as a number, or -1.
  int digits(std::size_t width) {
    // A failed read leaves the position where it was, and -1 cannot be a real value because no
    // sign is accepted.
    if (pos_ + width > s_.size()) return -1;
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = s_[pos_ + i];
      if (c < '0' || c > '9') return -1;
      value = value * 10 + (c - '0');
    }
    pos_ += width;
    return value;
  }
  bool take(std::string_view options) {
    if (pos_ < s_.size() && options.find(s_[pos_]) != std::string_view::npos) {
      ++pos_;
      return true;
    }
    return false;
  }
  char peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  bool done() const { return pos_ == s_.size(); }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year and 1900 is not: both divide by 100, but only 2000 divides by 400.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

webhost::Result<void> check_rfc3339(std::string_view text) {
  const auto bad_format = [] { return webhost::fail("invalid format: expected an RFC 3339 date-time"); };
  const auto out_of_range = [](const char* what) {
    return webhost::fail(std::string("component out of range: ") + what);
  };
  Cursor c(text);
  const int year = c.digits(4);
  if (year < 0 || !c.take("-")) return bad_format();
  const int month = c.digits(2);
  if (month < 0 || !c.take("-")) return bad_format();
  const int day = c.digits(2);
  if (day < 0 || !c.take("Tt ")) return bad_format();
  const int hour = c.digits(2);
  if (hour < 0 || !c.take(":")) return bad_format();
  const int minute = c.digits(2);
  if (minute < 0 || !c.take(":")) return bad_format();
  const int second = c.digits(2);
  if (second < 0) return bad_format();
  if (c.take(".")) {
    // A point needs at least one digit after it, so "20:00:00." is refused; further digits are
    // skipped without limit.
    if (c.digits(1) < 0) return bad_format();
    while (c.peek() >= '0' && c.peek() <= '9') c.take("0123456789");
  }
  if (!c.take("Zz")) {
    if (!c.take("+-")) return bad_format();
    const int offset_hour = c.digits(2);
    if (offset_hour < 0 || !c.take(":")) return bad_format();
    const int offset_minute = c.digits(2);
    if (offset_minute < 0) return bad_format();
    if (offset_hour > 23 || offset_minute > 59) return out_of_range("offset");
  }
  if (!c.done()) return webhost::fail("trailing input after the date-time");
  // The month must be checked before the day, because days_in_month indexes its table with month -
  // 1. 2026-02-29 fails on the day, as 2026 % 4 is 2 and February then ends at 28.
  if (month < 1 || month > 12) return out_of_range("month");
  if (day < 1 || day > days_in_month(year, month)) return out_of_range("day");
  if (hour > 23) return out_of_range("hour");
  if (minute > 59) return out_of_range("minute");
  if (second > 60) return out_of_range("second");  // 60: a leap second
  return {};
}

}  // namespace pollux::update
