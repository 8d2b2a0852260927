/*
 * Checks the date service, which maps real dates onto a year of twelve 30-day months, numbered 0
 * to 359, and does arithmetic on "YYYY-MM-DD" keys. Reference dates, every day of a leap year and
 * every month length pin down the mapping. Further tests cover key arithmetic, time zones and
 * malformed input. The zone tests change TZ for the whole process through a scoped helper that
 * restores it.
 */
#include "game/calendar/date_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "engine/core/clock.h"

using namespace sv;

namespace {
DateInfo info_for(int y, int m, int d) {
  DateTimeFields f;
  f.year = y;
  f.month = m;
  f.day = d;
  return DateService::get_from_datetime(f);
}

// Switches the process time zone for one test.
class ScopedTz {
 public:
  // The old value is copied before setenv can invalidate it. tzset then makes the C library read
  // the new zone; the destructor needs the same call after restoring.
  explicit ScopedTz(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    // An unset TZ means the system's zone, which is not the same as an empty one, so had_
    // remembers which it was.
    if (had_) setenv("TZ", old_.c_str(), 1); else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};
}  // namespace

TEST(DateService, SeasonsAndNormalizedDaysOfReferenceDates) {
  // year_day is (month - 1) * 30 plus the normalized day: 14 July gives 6 * 30 + 13 = 193. Short
  // months skip numbers and long ones repeat one, which is why 7 February gives 6 but 8 February
  // gives 8, and 16 and 17 March both give 15.
  struct Case { int y, m, d; Season season; int normalized; int year_day; };
  const Case cases[] = {
      {2026, 1, 1, WINTER, 0, 0},    {2026, 1, 31, WINTER, 29, 29}, {2026, 2, 1, WINTER, 0, 30},
      {2026, 2, 28, WINTER, 29, 59}, {2028, 2, 29, WINTER, 29, 59}, {2026, 3, 1, SPRING, 0, 60},
      {2026, 6, 1, SUMMER, 0, 150},  {2026, 9, 1, AUTUMN, 0, 240},  {2026, 12, 1, WINTER, 0, 330},
      {2026, 3, 16, SPRING, 15, 75}, {2026, 3, 17, SPRING, 15, 75}, {2026, 2, 7, WINTER, 6, 36},
      {2026, 2, 8, WINTER, 8, 38},   {2026, 7, 14, SUMMER, 13, 193}, {2026, 12, 31, WINTER, 29, 359},
  };
  for (const Case& c : cases) {
    DateInfo info = info_for(c.y, c.m, c.d);
    EXPECT_EQ(info.season, c.season) << info.date_key;
    EXPECT_EQ(info.normalized_day_in_month, c.normalized) << info.date_key;
    EXPECT_EQ(info.normalized_year_day, c.year_day) << info.date_key;
  }
  EXPECT_TRUE(DateService::run_debug_assertions());
}

TEST(DateService, DayIndexHelpersAgreeWithTheRealMonthAndClamp) {
  // Every real date of a leap year: its day index falls in its own month, and the calendar page
  // is the normalized day in that month.
  for (std::string key = "2028-01-01"; key != "2029-01-01"; key = DateService::add_days(key, 1)) {
    const DateParts parts = DateService::parse_date_key(key);
    const DateInfo info = info_for(parts.year, parts.month, parts.day);
    EXPECT_EQ(DateService::get_month_index(info.normalized_year_day), parts.month - 1) << key;
    EXPECT_EQ(DateService::get_day_in_month_index(info.normalized_year_day), info.normalized_day_in_month) << key;
  }
  // Out-of-range indexes are clamped before they are split into month and day: 400 becomes 359,
  // then 359 / 30 = 11 and 359 % 30 = 29.
  struct Case { int index, clamped, month, day_in_month; };
  for (const Case& c : {Case{-5, 0, 0, 0}, Case{-1, 0, 0, 0}, Case{360, 359, 11, 29}, Case{400, 359, 11, 29}}) {
    EXPECT_EQ(DateService::clamp_day_index(c.index), c.clamped) << c.index;
    EXPECT_EQ(DateService::get_month_index(c.index), c.month) << c.index;
    EXPECT_EQ(DateService::get_day_in_month_index(c.index), c.day_in_month) << c.index;
  }
}

// Every month length must start at 0 and end at 29. A 31-day month therefore uses 15 twice, a
// 29-day month leaves out 14, and a 28-day month leaves out 7 and 22. Only 30 days map one to one.
TEST(DateService, MappingTableForEveryMonthLength) {
  // 31 days: 1-16 -> 0-15, 17 -> 15, 18-31 -> 16-29.
  for (int d = 1; d <= 31; ++d) {
    int expected = d <= 16 ? d - 1 : (d == 17 ? 15 : d - 2);
    EXPECT_EQ(DateService::get_normalized_day_in_month(d, 31), expected) << d;
  }
  for (int d = 1; d <= 30; ++d) EXPECT_EQ(DateService::get_normalized_day_in_month(d, 30), d - 1);
  // 29 days: 1-14 -> 0-13, 15-29 -> 15-29.
  for (int d = 1; d <= 29; ++d) {
    EXPECT_EQ(DateService::get_normalized_day_in_month(d, 29), d <= 14 ? d - 1 : d) << d;
  }
  // 28 days: 1-7 -> 0-6, 8-21 -> 8-21, 22-28 -> 23-29.
  for (int d = 1; d <= 28; ++d) {
    int expected = d <= 7 ? d - 1 : (d <= 21 ? d : d + 1);
    EXPECT_EQ(DateService::get_normalized_day_in_month(d, 28), expected) << d;
  }
}

TEST(DateService, KeyArithmeticAcrossYearEndsAndLeapDays) {
  EXPECT_EQ(DateService::days_between("2026-12-31", "2027-01-01"), 1);
  EXPECT_EQ(DateService::days_between("2027-01-01", "2026-12-31"), -1);
  EXPECT_EQ(DateService::days_between("", "2027-01-01"), 0);
  EXPECT_EQ(DateService::add_days("2026-12-31", 1), "2027-01-01");
  EXPECT_EQ(DateService::add_days("2028-02-28", 1), "2028-02-29");
  EXPECT_EQ(DateService::add_days("2026-03-01", -1), "2026-02-28");
  EXPECT_EQ(DateService::add_days("2026-08-06", 365), "2027-08-06");
  // A date before 1970 has a negative time, so the way back must round down to the day. Rounding
  // toward zero would turn 1969-12-31 into 1970-01-01.
  EXPECT_EQ(DateService::unix_to_date_key(DateService::date_key_to_unix("1969-12-31")), "1969-12-31");
  // A key stands for noon UTC: 20648 days * 86400 + 43200 = 1784030400.
  EXPECT_EQ(DateService::date_key_to_unix("2026-07-14"), 1784030400);
}

TEST(DateService, ArithmeticIgnoresTimeZonesAndDaylightSaving) {
  // New York changes its clocks on 8 March and 1 November 2026, so both spans below cross a day of
  // 23 or 25 hours. Counting 86400 seconds from local midnight would fail there: 30 October plus
  // three such days ends at 23:00 on 1 November, not on the 2nd.
  for (const char* tz : {"America/New_York", "Europe/Moscow", "Australia/Lord_Howe", "UTC"}) {
    ScopedTz scoped(tz);
    // Each day across the spring-forward and fall-back weekends moves exactly one calendar day.
    std::string key = "2026-03-06";
    for (int i = 0; i < 10; ++i) {
      std::string next = DateService::add_days(key, 1);
      EXPECT_EQ(DateService::days_between(key, next), 1) << tz << " " << key;
      key = next;
    }
    EXPECT_EQ(key, "2026-03-16") << tz;
    EXPECT_EQ(DateService::add_days("2026-10-30", 3), "2026-11-02") << tz;
  }
}

TEST(DateService, TodayIsTheLocalCalendarDate) {
  ScopedTz scoped("America/New_York");
  // 03:30 UTC on 15 July is still 14 July in New York.
  const FakeClock clock(DateService::date_key_to_unix("2026-07-15") - 12 * 3600 + 3 * 3600 + 1800);
  // New York is four hours behind UTC in July, so the clock reads 23:30 on the previous day. Both
  // the date and the hour must come from local time.
  DateInfo today = DateService::get_today(clock);
  EXPECT_EQ(today.date_key, "2026-07-14");
  EXPECT_EQ(today.hour, 23);
}

TEST(DateService, MalformedInputIsClampedOrEmpty) {
  EXPECT_FALSE(DateService::parse_date_key("2026-07").valid);
  EXPECT_FALSE(DateService::parse_date_key("").valid);
  EXPECT_EQ(DateService::date_key_to_unix("garbage"), 0);
  // A bad key counts as time 0, so adding nothing to it gives the epoch's date and not an empty
  // key.
  EXPECT_EQ(DateService::add_days("garbage", 0), "1970-01-01");
  DateTimeFields f;
  f.year = 2026;
  f.month = 14;
  f.day = 40;
  f.hour = 30;
  f.minute = -3;
  DateInfo info = DateService::get_from_datetime(f);
  // Each field is clamped to its own range: month 14 to 12, day 40 to December's 31, hour 30 to 23
  // and minute -3 to 0.
  EXPECT_EQ(info.date_key, "2026-12-31");
  EXPECT_EQ(info.hour, 23);
  EXPECT_EQ(info.minute, 0);
  DateTimeFields only_date;
  only_date.year = 2026;
  only_date.month = 7;
  only_date.day = 14;
  DateInfo d = DateService::get_from_datetime(only_date);
  EXPECT_EQ(d.hour, 0);
  EXPECT_EQ(d.minute, 0);
  // These helpers do not clamp the month as get_from_datetime does. Month 13 gets a fixed answer,
  // 30 days and AUTUMN, where December would give 31 and WINTER.
  EXPECT_EQ(DateService::get_days_in_month(2026, 13), 30);
  EXPECT_EQ(DateService::get_season_for_month(13), AUTUMN);
  EXPECT_EQ(DateService::season_to_string(7), "UNKNOWN");
}
