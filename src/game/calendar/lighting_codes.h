// The lighting, weather and moon codes shared by the lighting, the dust renderer, the visitors
// and the developer tools, with their log texts and the pure rules that pick them.
#pragma once
#include <cstdint>
#include <string>

namespace sv::lighting {

// The phase of the day by the clock; the lighting mode is the phase's unless a developer override
// picks another.
enum class DayPhase { MORNING, DAY, SUNSET, EVENING, NIGHT };
enum class LightingMode : int { MORNING = 0, DAY = 1, SUNSET = 2, EVENING = 3, NIGHT = 4 };
enum class WeatherMode : int { CLEAR = 0, CLOUDY = 1, STORMY = 2 };
enum class MoonPhase : int {
  WAXING_CRESCENT = 0,
  WAXING = 1,
  ALMOST_FULL = 2,
  FULL = 3,
  WANING = 4,
  NEWISH_CRESCENT = 5,
};

inline constexpr int MODE_MORNING = 0;
inline constexpr int MODE_DAY = 1;
inline constexpr int MODE_SUNSET = 2;
inline constexpr int MODE_EVENING = 3;
inline constexpr int MODE_NIGHT = 4;
inline constexpr int WEATHER_CLEAR = 0;
inline constexpr int WEATHER_CLOUDY = 1;
inline constexpr int WEATHER_STORMY = 2;

// Roles travel as texts: they are stored on nodes ("lighting_role") and may be set in the scene.
inline constexpr const char* ROLE_SKY = "SKY";
inline constexpr const char* ROLE_CLOUDS = "CLOUDS";
inline constexpr const char* ROLE_BUILDINGS = "BUILDINGS";
inline constexpr const char* ROLE_TREES = "TREES";
inline constexpr const char* ROLE_WINDOW_FRAME = "WINDOW_FRAME";
inline constexpr const char* ROLE_ROOM_WALL = "ROOM_WALL";
inline constexpr const char* ROLE_FURNITURE = "FURNITURE";
inline constexpr const char* ROLE_DECOR = "DECOR";
inline constexpr const char* ROLE_PLANT = "PLANT";
inline constexpr const char* ROLE_UI_DEBUG = "UI_DEBUG";

// Out-of-range codes are clamped into the tables.
LightingMode clamp_mode(int code);
WeatherMode clamp_weather(int code);

// "MORNING" … "NIGHT"; any other code reads as "DAY".
std::string mode_to_string(int code);
// "clear", "cloudy", "stormy"; any other code reads as "clear".
std::string weather_to_string(int code);
// "Waxing crescent" … "New-ish crescent"; any other code reads as "Unknown".
std::string moon_phase_to_string(int code);

// "MORNING", "DAY", "SUNSET", "EVENING", "NIGHT".
const char* day_phase_to_string(DayPhase phase);
// Hour of the local clock (0–23, wrapped) → phase: morning 5–8, day 9–16, sunset 17–18,
// evening 19–21, night 22–4.
DayPhase day_phase_for_hour(int hour);
LightingMode lighting_mode_for_phase(DayPhase phase);
LightingMode lighting_mode_for_hour(int hour);
// The day phase texts ("MORNING", "SUNSET", "EVENING", "NIGHT"); anything else is DAY.
LightingMode lighting_mode_for_phase(const std::string& phase);

// Moon phase of a day-in-month index (0–29, clamped).
MoonPhase moon_phase_for_month_day_index(int month_day_index);
// Moon phase of a day of the normalized year (0–359; its day in the month decides).
MoonPhase moon_phase_for_day_index(int day_index);

// The stormy roll of a cloudy day: (year seed + (visual day + 1) × 37) mod 100, never negative.
// The year seed is taken whole (no 31-bit mask), in 64 bits.
int stormy_roll(int64_t year_seed, int visual_day_index);
inline constexpr int STORMY_ROLL_LIMIT = 24;
// The weather of a day: clear unless cloudy; a cloudy day with a roll below 24 is stormy.
WeatherMode weather_for_day(bool cloudy, int64_t year_seed, int visual_day_index);

}  // namespace sv::lighting
