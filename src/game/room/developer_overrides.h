// The room's exported developer flags and the developer overrides. Developer mode needs a
// developer build and the debug_mode flag; outside it start-up switches the overrides off and
// update_day_view ignores them.
#pragma once

#include <string>

#include "engine/core/variant.h"

namespace sv {

struct DeveloperOverrides {
  // ---- exported flags (scene description or the command line's --set) ----
  bool debug_mode = false;
  bool debug_day_override_enabled = false;
  int debug_day_index = 0;
  bool debug_start_fresh_plant_on_run = true;
  bool debug_fast_cloud = false;
  bool debug_draw_tree_analysis = false;

  // ---- developer state ----
  // A developer fresh start: nothing of the plant, statistics or dust is stored during the run.
  bool debug_fresh_session = false;
  // The real day index onto which developer day 0 is drawn; set on first use.
  int debug_season_start_day_index = -1;
  bool debug_time_override_enabled = false;
  int debug_time_override_minutes = 0;
  int debug_lighting_override = -1;  // -1 none, else a LightingMode
  int debug_weather_override = -1;   // -1 none, else a WeatherMode
  int debug_tree_wind_override = -1;  // -1 none, else a tree wind strength
  bool debug_window_dust_locked = false;
  int debug_window_dust_level = 0;
  std::string debug_visual_topiary_id;

  bool is_mode_active() const;
  bool is_day_override_active() const { return is_mode_active() && debug_day_override_enabled; }

  // Outside developer mode no override may leak in from the scene or the command line.
  void switch_off();

  static bool is_flag(const std::string& name);
  // False for a value of the wrong type (the flag keeps its value).
  bool set_flag(const std::string& name, const Variant& value);
};

}  // namespace sv
