// Date keys ("YYYY-MM-DD") and the normalized 360-day year. Stateless; only get_today reads a
// clock, the one it is given. Key arithmetic goes through noon UTC so that time zones and
// daylight saving never shift a day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/clock.h"

namespace sv {

enum Season { WINTER = 0, SPRING = 1, SUMMER = 2, AUTUMN = 3 };

struct DateInfo {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  std::string date_key;
  int days_in_month = 31;
  int normalized_day_in_month = 0;
  int normalized_year_day = 0;
  Season season = WINTER;
  // False for the empty record (nothing read yet).
  bool valid = false;
};

struct DateParts {
  int year = 0;
  int month = 0;
  int day = 0;
  bool valid = false;  // false: the empty record
};

// Calendar fields of get_from_datetime; a missing field takes its default.
struct DateTimeFields {
  std::optional<int> year, month, day, hour, minute;
};

class DateService {
 public:
  static constexpr int NORMALIZED_DAYS_PER_MONTH = 30;
  static constexpr int NORMALIZED_MONTHS_PER_YEAR = 12;
  static constexpr int NORMALIZED_YEAR_DAYS = NORMALIZED_DAYS_PER_MONTH * NORMALIZED_MONTHS_PER_YEAR;

  // Day-index helpers; each clamps its argument to 0-359 first.
  static constexpr int clamp_day_index(int day_index) {
    return day_index < 0 ? 0 : (day_index >= NORMALIZED_YEAR_DAYS ? NORMALIZED_YEAR_DAYS - 1 : day_index);
  }
  static constexpr int get_month_index(int day_index) { return clamp_day_index(day_index) / NORMALIZED_DAYS_PER_MONTH; }
  static constexpr int get_day_in_month_index(int day_index) {
    return clamp_day_index(day_index) % NORMALIZED_DAYS_PER_MONTH;
  }

  static DateInfo get_today(const Clock& clock);
  static DateInfo get_from_datetime(const DateTimeFields& fields);
  static std::string make_date_key(int year, int month, int day);
  static DateParts parse_date_key(const std::string& key);
  static int64_t date_key_to_unix(const std::string& key);
  static std::string unix_to_date_key(int64_t unix_time);
  static std::string add_days(const std::string& key, int64_t days);
  static int64_t days_between(const std::string& from_key, const std::string& to_key);
  static int get_days_in_month(int year, int month);
  static bool is_leap_year(int year);
  static int get_normalized_day_in_month(int real_day, int days_in_month);
  static Season get_season_for_month(int month);
  static std::string season_to_string(int season);
  // Start-up self-check of developer builds: logs an error per failed reference date and
  // returns whether all held.
  static bool run_debug_assertions();
};

}  // namespace sv
