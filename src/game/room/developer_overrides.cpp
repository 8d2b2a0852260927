/*
 * Sets the exported developer flags by name from a loosely typed value and clears the overrides
 * that must not outlive developer mode. is_flag and set_flag list the same six names, so a new
 * flag has to go into both.
 */
#include "game/room/developer_overrides.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/system_info.h"
#include "game/calendar/date_service.h"

namespace sv {

// Lighting, weather, wind and dust overrides keep their values here; update_day_view checks
// developer mode before it reads them.
void DeveloperOverrides::switch_off() {
  debug_day_override_enabled = false;
  debug_time_override_enabled = false;
  debug_visual_topiary_id.clear();
}

bool DeveloperOverrides::is_flag(const std::string& name) {
  return name == "debug_mode" || name == "debug_day_override_enabled" || name == "debug_day_index" ||
         name == "debug_start_fresh_plant_on_run" || name == "debug_fast_cloud" || name == "debug_draw_tree_analysis";
}

bool DeveloperOverrides::set_flag(const std::string& name, const Variant& value) {
  auto read_bool = [&](bool& field) {
    if (!value.is_bool()) return false;
    field = value.as_bool();
    return true;
  };
  if (name == "debug_mode") return read_bool(debug_mode);
  if (name == "debug_day_override_enabled") return read_bool(debug_day_override_enabled);
  if (name == "debug_start_fresh_plant_on_run") return read_bool(debug_start_fresh_plant_on_run);
  if (name == "debug_fast_cloud") return read_bool(debug_fast_cloud);
  if (name == "debug_draw_tree_analysis") return read_bool(debug_draw_tree_analysis);
  if (name == "debug_day_index") {
    if (!value.is_int()) return false;
    // Clamped in 64 bits before the cast, so 5000000000 gives the last day instead of a wrapped
    // int, and -3 gives 0.
    debug_day_index =
        static_cast<int>(std::clamp<int64_t>(value.as_int(), 0, DateService::NORMALIZED_YEAR_DAYS - 1));
    return true;
  }
  return false;
}

}  // namespace sv
