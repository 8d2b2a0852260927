// The room's exported developer flags and the developer overrides. Developer mode needs a
// developer build and the debug_mode flag; outside it start-up switches the overrides off and
// update_day_view ignores them.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/core/system_info.h"
#include "engine/core/variant.h"
#include "game/plant/debug_plant_timeline.h"

namespace sv {

// Developer bird and cat modes.
enum class VisitorDebugMode { AUTO, FORCE_ON, FORCE_OFF };

struct DeveloperOverrides {
  // Fixed for the run; a test may stand in for a release build.
  bool developer_build = is_developer_build();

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

  // ---- the developer timeline ----
  DebugPlantTimeline debug_timeline;
  bool debug_plant_history_enabled = false;
  // The shown state when a panel button has changed it; else the timeline's state of the day.
  std::optional<PlantState> debug_preview_plant_state;
  int pending_debug_day_index = -1;
  std::set<std::string> debug_played_death_events;

  // ---- visitors, panel, cloud runs ----
  VisitorDebugMode bird_debug_mode = VisitorDebugMode::AUTO;
  VisitorDebugMode cat_debug_mode = VisitorDebugMode::AUTO;
  std::optional<int> cat_debug_x_override;
  bool debug_panel_shown = false;
  bool debug_label_visible = false;
  bool debug_day_run_active = false;
  bool debug_all_days_run_active = false;

  // Kept by update_day_view: the plant state shown for the developer day.
  PlantState debug_shown_state;

  // A release build has no developer mode, whatever the flags say; as a constant there, every
  // developer branch (and the developer timeline behind it) drops out of the program.
  bool is_mode_active() const {
#ifdef SILLVANE_DEV_BUILD
    return developer_build && debug_mode;
#else
    return false;
#endif
  }
  bool is_history_active() const { return is_day_override_active() && debug_plant_history_enabled; }
  bool is_day_override_active() const { return is_mode_active() && debug_day_override_enabled; }

  // Outside developer mode no override may leak in from the scene or the command line.
  void switch_off();

  static bool is_flag(const std::string& name);
  // False for a value of the wrong type (the flag keeps its value).
  bool set_flag(const std::string& name, const Variant& value);
};

}  // namespace sv
