// What the room shows right now: today's date, the day of the normalized year, the phase of the
// day and the day's lighting, weather, wind and scheduled state. Computed by update_day_view
// (room_context.h), the one place where developer overrides replace the live values.
#pragma once

#include <string>

#include "game/calendar/date_service.h"
#include "game/calendar/year_state_schedule.h"
#include "game/calendar/lighting_codes.h"
#include "game/plant/plant_state.h"
#include "game/plant/statistics_record.h"

namespace sv {

// The codes live with the lighting (lighting_codes.h); the room speaks of them by these names.
using lighting::DayPhase;
using lighting::LightingMode;
using lighting::WeatherMode;
using lighting::day_phase_to_string;

struct DayView {
  // ---- from the clock (refreshed when the local date or minute changes) ----
  DateInfo date_info;  // today, always the real date
  int real_day_index = 0;

  // ---- effective values ----
  // The date the care actions and the plant view speak of (the developer timeline's later).
  std::string date_key;
  // The day the room shows: today's day index, or the developer day under the day override.
  int day_index = 0;
  // The day whose season, props and weather are drawn (developer day 0 sits on today).
  int visual_day_index = 0;
  bool developer_day = false;
  // The day of the month on the wall calendar: the real date's (1-31); 0 on a developer day,
  // whose page follows the normalized day.
  int calendar_page_day() const { return developer_day ? 0 : date_info.day; }
  int display_minutes = 0;  // 0-1439: the clock, or the developer time
  DayPhase phase = DayPhase::DAY;
  LightingMode lighting_mode = LightingMode::DAY;
  WeatherMode weather = WeatherMode::CLEAR;
  int tree_wind_strength = 0;
  // The developer's fast clouds (debug_fast_cloud), only in developer mode.
  bool fast_clouds = false;
  int tree_wind_direction = 0;  // the schedule's wind direction (YearStateSchedule::WIND_*)
  DayState day_state;  // the schedule's record of visual_day_index
  // The dust on the glass as drawn and as it counts for the light (the developer lock wins).
  int window_dust_level = 0;
  bool window_dust_locked = false;
  bool window_dust_blocks_growth = false;
  bool window_wiped_today = false;

  // The plant and statistics the care actions and the menu speak of: the live ones, or the
  // developer timeline's for the developer day. Never null once the view has been computed.
  const PlantState* plant = nullptr;
  // The plant the plant view draws: the effective one, but the live one while the developer
  // panel is hidden.
  const PlantState* drawn_plant = nullptr;
  StatisticsRecord stats;
  // The developer timeline is in use (the developer day with its simulated history).
  bool developer_history = false;
};

}  // namespace sv
