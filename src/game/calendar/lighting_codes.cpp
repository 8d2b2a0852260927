/*
 * Turns clock hours, day indexes and integer codes into lighting, weather and moon values and
 * their texts. An hour becomes a day phase and then a lighting mode; a day of the year is reduced
 * to a day of the month and then to a moon phase; a cloudy flag, a seed and a day give the
 * weather. The functions keep no state, so equal inputs give equal results.
 */
#include "game/calendar/lighting_codes.h"

#include <algorithm>

namespace sv::lighting {

// Clamping picks the nearest end, so 7 becomes NIGHT and -1 MORNING, while mode_to_string reads
// both as "DAY". The bounds must follow the enum.
LightingMode clamp_mode(int code) { return static_cast<LightingMode>(std::clamp(code, 0, 4)); }
WeatherMode clamp_weather(int code) { return static_cast<WeatherMode>(std::clamp(code, 0, 2)); }

std::string mode_to_string(int code) {
  switch (code) {
    case MODE_MORNING: return "MORNING";
    case MODE_SUNSET: return "SUNSET";
    case MODE_EVENING: return "EVENING";
    case MODE_NIGHT: return "NIGHT";
    default: return "DAY";
  }
}

std::string weather_to_string(int code) {
  switch (code) {
    case WEATHER_CLOUDY: return "cloudy";
    case WEATHER_STORMY: return "stormy";
    default: return "clear";
  }
}

std::string moon_phase_to_string(int code) {
  switch (code) {
    case 0: return "Waxing crescent";
    case 1: return "Waxing";
    case 2: return "Almost full";
    case 3: return "Full";
    case 4: return "Waning";
    case 5: return "New-ish crescent";
    default: return "Unknown";
  }
}

const char* day_phase_to_string(DayPhase phase) {
  switch (phase) {
    case DayPhase::MORNING: return "MORNING";
    case DayPhase::DAY: return "DAY";
    case DayPhase::SUNSET: return "SUNSET";
    case DayPhase::EVENING: return "EVENING";
    case DayPhase::NIGHT: return "NIGHT";
  }
  return "DAY";
}

DayPhase day_phase_for_hour(int hour) {
  // The remainder of a negative number is negative in C++, so 24 is added before the second
  // modulo: -1 becomes 23, which is night.
  const int h = ((hour % 24) + 24) % 24;
  if (h >= 5 && h <= 8) return DayPhase::MORNING;
  if (h >= 9 && h <= 16) return DayPhase::DAY;
  if (h >= 17 && h <= 18) return DayPhase::SUNSET;
  if (h >= 19 && h <= 21) return DayPhase::EVENING;
  return DayPhase::NIGHT;
}

LightingMode lighting_mode_for_phase(DayPhase phase) {
  switch (phase) {
    case DayPhase::MORNING: return LightingMode::MORNING;
    case DayPhase::SUNSET: return LightingMode::SUNSET;
    case DayPhase::EVENING: return LightingMode::EVENING;
    case DayPhase::NIGHT: return LightingMode::NIGHT;
    case DayPhase::DAY: break;
  }
  return LightingMode::DAY;
}

LightingMode lighting_mode_for_hour(int hour) { return lighting_mode_for_phase(day_phase_for_hour(hour)); }

LightingMode lighting_mode_for_phase(const std::string& phase) {
  if (phase == "MORNING") return LightingMode::MORNING;
  if (phase == "SUNSET") return LightingMode::SUNSET;
  if (phase == "EVENING") return LightingMode::EVENING;
  if (phase == "NIGHT") return LightingMode::NIGHT;
  return LightingMode::DAY;
}

MoonPhase moon_phase_for_month_day_index(int month_day_index) {
  // The limits below count days from 1, so index 12 is day 13, the first FULL day, and index 16 is
  // day 17, already WANING.
  const int day = std::clamp(month_day_index, 0, 29) + 1;
  if (day <= 5) return MoonPhase::WAXING_CRESCENT;
  if (day <= 9) return MoonPhase::WAXING;
  if (day <= 12) return MoonPhase::ALMOST_FULL;
  if (day <= 16) return MoonPhase::FULL;
  if (day <= 24) return MoonPhase::WANING;
  return MoonPhase::NEWISH_CRESCENT;
}

MoonPhase moon_phase_for_day_index(int day_index) {
  // Clamped before the modulo, so 400 becomes 359 and then 29, the month's last day. Index 45
  // gives 15, which is FULL.
  return moon_phase_for_month_day_index(std::clamp(day_index, 0, 359) % 30);
}

int stormy_roll(int64_t year_seed, int visual_day_index) {
  // Reduced term by term so that no year seed can overflow 64 bits; same remainder as the sum.
  const int64_t seed_part = year_seed % 100;
  const int64_t day_part = ((static_cast<int64_t>(visual_day_index) + 1) * 37) % 100;
  // Seed 2026 on day index 1 gives 26 + 74 = 100, so the roll is 0 and a cloudy day turns stormy.
  // A negative sum is lifted: seed -50 on day index 0 gives -13, then 87.
  const int64_t roll = (((seed_part + day_part) % 100) + 100) % 100;
  return static_cast<int>(roll);
}

WeatherMode weather_for_day(bool cloudy, int64_t year_seed, int visual_day_index) {
  if (!cloudy) return WeatherMode::CLEAR;
  return stormy_roll(year_seed, visual_day_index) < STORMY_ROLL_LIMIT ? WeatherMode::STORMY
                                                                       : WeatherMode::CLOUDY;
}

}  // namespace sv::lighting
