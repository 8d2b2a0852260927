#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace sv {

namespace {
std::shared_ptr<Clock> g_clock;
std::mutex g_clock_mutex;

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
  return start_ + static_cast<int64_t>(std::floor(elapsed_ + 1e-9));
}

void FakeClock::advance(double seconds) {
  if (seconds > 0.0) elapsed_ += seconds;
}

Clock& clock() {
  std::lock_guard<std::mutex> lock(g_clock_mutex);
  if (!g_clock) g_clock = std::make_shared<SystemClock>();
  return *g_clock;
}

void set_clock(std::shared_ptr<Clock> c) {
  std::lock_guard<std::mutex> lock(g_clock_mutex);
  g_clock = std::move(c);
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
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && !(local.year == 1969 || local.year == 1970)) {
    return std::nullopt;
  }
  return static_cast<int64_t>(t);
}

std::optional<LocalDateTime> parse_local_date_time(const std::string& text) {
  LocalDateTime v;
  char sep = 0;
  int consumed = 0;
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &v.year, &v.month, &v.day, &sep,
                      &v.hour, &v.minute, &consumed);
  if (n != 6 || (sep != 'T' && sep != ' ')) return std::nullopt;
  std::string rest = text.substr(static_cast<size_t>(consumed));
  if (!rest.empty()) {
    int extra = 0;
    if (std::sscanf(rest.c_str(), ":%2d%n", &v.second, &extra) != 1 ||
        static_cast<size_t>(extra) != rest.size()) {
      return std::nullopt;
    }
  }
  // Only digits in the fixed-width fields: "2026-7-4T1:2" is rejected.
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[13] != ':') return std::nullopt;
  if (v.year < 1970 || v.year > 9999) return std::nullopt;
  if (v.month < 1 || v.month > 12) return std::nullopt;
  if (v.day < 1 || v.day > days_in_month(v.year, v.month)) return std::nullopt;
  if (v.hour < 0 || v.hour > 23 || v.minute < 0 || v.minute > 59) return std::nullopt;
  if (v.second < 0 || v.second > 59) return std::nullopt;
  return v;
}

}  // namespace sv
