/*
 * Supplies the current time from the system or from a fake clock, and converts between Unix
 * seconds, local calendar fields and text. local_now() goes through the virtual unix_time(), so
 * both clocks share one conversion. Parsing checks the fields by itself and does not touch the
 * time zone.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace sv {

namespace {
int days_in_month(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    bool leap = (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
    return leap ? 29 : 28;
  }
  return (month >= 1 && month <= 12) ? kDays[month - 1] : 30;
}
}  // namespace

LocalDateTime Clock::local_now() const { return unix_to_local(unix_time()); }

int64_t SystemClock::unix_time() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t FakeClock::unix_time() const {
  // Sixty steps of 1/60 s can add up to just under 1, say 0.9999999999; the small nudge lets floor
  // count that as a full second.
  return start_ + static_cast<int64_t>(std::floor(elapsed_ + 1e-9));
}

void FakeClock::advance(double seconds) {
  // Zero and negative steps are ignored, so advancing cannot turn the clock back.
  if (seconds > 0.0) elapsed_ += seconds;
}

LocalDateTime unix_to_local(int64_t unix_time) {
  std::time_t t = static_cast<std::time_t>(unix_time);
  std::tm tm{};
#if defined(_WIN32)
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  LocalDateTime out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  return out;
}

std::optional<int64_t> local_to_unix(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // Lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  // mktime returns -1 on failure but also for the second before the epoch, which falls in local
  // 1969 or 1970 depending on the zone; in those years it is taken as a time.
  if (t == static_cast<std::time_t>(-1) && !(local.year == 1969 || local.year == 1970)) {
    return std::nullopt;
  }
  return static_cast<int64_t>(t);
}

std::optional<LocalDateTime> parse_local_date_time(const std::string& text) {
  // The length check comes first because the fixed positions below are read without bounds checks.
  if (text.size() != 16 && text.size() != 19) return std::nullopt;
  // Every field is its full count of digits: "2026-7-4T1:2", "+7" and " 7" are refused.
  const auto digits = [&text](std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  LocalDateTime v;
  if (!digits(0, 4, v.year) || text[4] != '-' || !digits(5, 2, v.month) || text[7] != '-' ||
      !digits(8, 2, v.day) || (text[10] != 'T' && text[10] != ' ') || !digits(11, 2, v.hour) || text[13] != ':' ||
      !digits(14, 2, v.minute))
    return std::nullopt;
  if (text.size() == 19 && (text[16] != ':' || !digits(17, 2, v.second))) return std::nullopt;
  if (v.year < 1970 || v.month < 1 || v.month > 12) return std::nullopt;
  // 2024-02-29 passes; 2023-02-29 is refused.
  if (v.day < 1 || v.day > days_in_month(v.year, v.month)) return std::nullopt;
  if (v.hour > 23 || v.minute > 59 || v.second > 59) return std::nullopt;
  return v;
}

}  // namespace sv
