// The exported developer flags and the developer overrides. Developer mode needs a developer
// build and the debug_mode flag; outside it every override reads as off.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/core/system_info.h"
#include "engine/render/canvas_item.h"
#include "game/room/room_director.h"

namespace sv {

bool RoomDirector::set_property(const std::string& name, const Variant& value) {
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
    debug_day_index = static_cast<int>(std::clamp<int64_t>(value.as_int(), 0, MAX_GAME_DAYS - 1));
    return true;
  }
  return Node::set_property(name, value);
}

bool RoomDirector::_is_debug_mode_active() const { return is_developer_build() && debug_mode; }

bool RoomDirector::_is_debug_fresh_start() const { return debug_fresh_session; }

bool RoomDirector::_is_debug_day_override_active() const {
  return _is_debug_mode_active() && debug_day_override_enabled;
}

void RoomDirector::_switch_developer_overrides_off() {
  debug_day_override_enabled = false;
  debug_time_override_enabled = false;
  debug_visual_topiary_id.clear();
}

// A developer fresh start shows developer day 0 of a fresh simulated history; the saved plant
// is left alone.
void RoomDirector::_start_fresh_debug_timeline() {
  current_date_info = DateService::get_today(clock());
  debug_day_override_enabled = true;
  debug_day_index = 0;
  plant_death_animation_day_index = -1;
  plant_death_animation_completed = false;
  _cancel_and_clear_death_animation();
  _stop_and_clear_leaf_fall();
  apply_plant_for_day(0);
  _refresh_main_menu_snapshot();
}

// ---- the debug panel and its keys join later ----

void RoomDirector::_setup_plant_debug_ui() {}

void RoomDirector::hide_debug_panel() {
  if (auto* panel = get_node_as<CanvasItem>("UIOverlay/DebugPanel")) panel->hide();
  if (auto* label = get_node_as<CanvasItem>("Debug/DebugDayLabel")) label->hide();
}

void RoomDirector::_update_debug_day_label() {}
void RoomDirector::update_plant_debug_ui() {}
void RoomDirector::_check_debug_cloud_day_complete() {}
bool RoomDirector::_handle_debug_key(InputEvent&) { return false; }
void RoomDirector::_debug_care_action(const std::string&) {}

}  // namespace sv
