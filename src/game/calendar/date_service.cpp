/*
 * Converts between calendar fields, text keys and Unix seconds, and maps real dates onto a year of
 * twelve 30-day months. Key arithmetic turns a key into a day count with days_from_civil, works in
 * seconds, then returns through floor_div and civil_from_days. get_today hands the clock's local
 * fields to get_from_datetime, which clamps them and fills the DateInfo from the smaller helpers.
 * No state is kept between calls, so they may come in any order.
 */
#include "game/calendar/date_service.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"

namespace sv {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm): no time_t or
// time zone involved, so every platform agrees.
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  // January and February count as the last months of the year before, which puts the leap day at
  // the very end of the shifted year.
  y -= m <= 2;
  // Rounds down for negative years too: year -1 gives era -1, where plain division would give 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so the sum
  // before the offset is 719468 and the result is 0.
  return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days, so that the last day of a leap year is not read as the
  // first day of the next.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  year = static_cast<int>(yoe + era * 400 + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  // C++ division truncates toward zero: -1 / 86400 is 0 and is lowered here to -1, so the second
  // before 1970 falls on 1969-12-31.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Whole-text integer read; "" or trailing junk is not an integer.
bool read_int(const std::string& text, int& out) {
  // At most nine characters keep the value inside an int, so the cast below cannot lose digits.
  if (text.empty() || text.size() > 9) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

DateInfo DateService::get_today(const Clock& clock) {
  LocalDateTime now = clock.local_now();
  DateTimeFields f;
  f.year = now.year;
  f.month = now.month;
  f.day = now.day;
  f.hour = now.hour;
  f.minute = now.minute;
  return get_from_datetime(f);
}

DateInfo DateService::get_from_datetime(const DateTimeFields& fields) {
  DateInfo info;
  info.year = fields.year.value_or(1970);
  info.month = std::clamp(fields.month.value_or(1), 1, 12);
  // The month is clamped first because the length depends on it, and the day is then cut to that
  // length: 31 February 2026 becomes the 28th.
  info.days_in_month = get_days_in_month(info.year, info.month);
  info.day = std::clamp(fields.day.value_or(1), 1, info.days_in_month);
  info.hour = std::clamp(fields.hour.value_or(0), 0, 23);
  info.minute = std::clamp(fields.minute.value_or(0), 0, 59);
  info.normalized_day_in_month = get_normalized_day_in_month(info.day, info.days_in_month);
  // Runs from 0 to 359: 1 March gives 2 * 30 + 0 = 60 and 31 December gives 11 * 30 + 29 = 359.
  info.normalized_year_day = (info.month - 1) * NORMALIZED_DAYS_PER_MONTH + info.normalized_day_in_month;
  info.date_key = make_date_key(info.year, info.month, info.day);
  info.season = get_season_for_month(info.month);
  info.valid = true;
  return info;
}

std::string DateService::make_date_key(int year, int month, int day) {
  return format("%04d-%02d-%02d", year, month, day);
}

DateParts DateService::parse_date_key(const std::string& key) {
  DateParts parts;
  std::vector<std::string> pieces = split(key, '-');
  if (pieces.size() != 3) return parts;
  int y = 0, m = 0, d = 0;
  // A part that does not read as an integer reads as 0, like a lenient text-to-int conversion.
  if (!read_int(pieces[0], y)) y = 0;
  if (!read_int(pieces[1], m)) m = 0;
  if (!read_int(pieces[2], d)) d = 0;
  parts.year = y;
  parts.month = m;
  parts.day = d;
  // Says only that the key had three pieces; month and day are not checked against the calendar.
  parts.valid = true;
  return parts;
}

int64_t DateService::date_key_to_unix(const std::string& key) {
  DateParts p = parse_date_key(key);
  if (!p.valid) return 0;
  return days_from_civil(p.year, p.month, p.day) * 86400 + 12 * 3600;
}

std::string DateService::unix_to_date_key(int64_t unix_time) {
  int y = 1970, m = 1, d = 1;
  civil_from_days(floor_div(unix_time, 86400), y, m, d);
  return make_date_key(y, m, d);
}

std::string DateService::add_days(const std::string& key, int64_t days) {
  // A negative count goes back, across month and year ends as well: 2026-03-01 with -1 gives
  // 2026-02-28.
  return unix_to_date_key(date_key_to_unix(key) + days * 86400);
}

int64_t DateService::days_between(const std::string& from_key, const std::string& to_key) {
  if (from_key.empty() || to_key.empty()) return 0;
  // Positive when to_key is the later date, negative when it is the earlier one.
  double diff = static_cast<double>(date_key_to_unix(to_key) - date_key_to_unix(from_key)) / 86400.0;
  return static_cast<int64_t>(std::llround(diff));
}

int DateService::get_days_in_month(int year, int month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return is_leap_year(year) ? 29 : 28;
    default: return 30;
  }
}

bool DateService::is_leap_year(int year) {
  return (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
}

int DateService::get_normalized_day_in_month(int real_day, int days_in_month) {
  // Stretches or squeezes the month so that its first day is 0 and its last 29. In a 31-day month
  // days 16 and 17 share 15 (14.5 and 15.47); in a 28-day month day 7 gives 6 and day 8 gives 8,
  // so 7 is skipped. The max avoids dividing by zero.
  double value = static_cast<double>(real_day - 1) * 29.0 / static_cast<double>(std::max(days_in_month - 1, 1));
  // std::round takes halves away from zero, which decides days 17 of 31 and 8/22 of 28.
  return std::clamp(static_cast<int>(std::round(value)), 0, 29);
}

Season DateService::get_season_for_month(int month) {
  switch (month) {
    case 12: case 1: case 2: return WINTER;
    case 3: case 4: case 5: return SPRING;
    case 6: case 7: case 8: return SUMMER;
    default: return AUTUMN;
  }
}

std::string DateService::season_to_string(int season) {
  switch (season) {
    case WINTER: return "WINTER";
    case SPRING: return "SPRING";
    case SUMMER: return "SUMMER";
    case AUTUMN: return "AUTUMN";
    default: return "UNKNOWN";
  }
}

bool DateService::run_debug_assertions() {
  struct Reference {
    int y, m, d;
    Season season;
    int normalized_day;
  };
  // Month starts must give 0 and month ends 29, with February checked at both 28 and 29 days.
  static const Reference kReferences[] = {
      {2026, 1, 1, WINTER, 0},  {2026, 1, 31, WINTER, 29}, {2026, 2, 1, WINTER, 0},
      {2026, 2, 28, WINTER, 29}, {2028, 2, 29, WINTER, 29}, {2026, 3, 1, SPRING, 0},
      {2026, 6, 1, SUMMER, 0},  {2026, 9, 1, AUTUMN, 0},  {2026, 12, 1, WINTER, 0},
  };
  // A failure only clears the flag, so the remaining checks still run and log.
  bool ok = true;
  for (const Reference& r : kReferences) {
    DateTimeFields f;
    f.year = r.y;
    f.month = r.m;
    f.day = r.d;
    DateInfo info = get_from_datetime(f);
    if (info.season != r.season || info.normalized_day_in_month != r.normalized_day) {
      log_error(format("DateService: self-check failed for %s: season=%s, normalized_day=%d",
                       info.date_key.c_str(), season_to_string(info.season).c_str(),
                       info.normalized_day_in_month));
      ok = false;
    }
  }
  if (days_between("2026-12-31", "2027-01-01") != 1) {
    log_error("DateService: self-check failed: days_between(2026-12-31, 2027-01-01) != 1");
    ok = false;
  }
  DateTimeFields ny;
  ny.year = 2027;
  ny.month = 1;
  ny.day = 1;
  if (get_from_datetime(ny).normalized_year_day != 0) {
    log_error("DateService: self-check failed: 2027-01-01 is not day 0");
    ok = false;
  }
  return ok;
}

}  // namespace sv
