// Applying a day to the room: the schedule's day state, the props, the trees, the plant, the
// visitors and the lighting; the year schedule; the window dust renderer; the effective
// lighting, weather and wind.
#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/canvas_item.h"
#include "game/persistence/save_service.h"
#include "game/room/room_director.h"
#include "game/window/window_dust_controller.h"
#include "game/window/window_dust_state.h"

namespace sv {

void RoomDirector::apply_day_settings(int day_index) {
  ++day_application_count_;
  current_day_index = std::clamp(day_index, 0, MAX_GAME_DAYS - 1);
  current_day_number = current_day_index + 1;

  const int visual_day_index = _get_visual_day_index(current_day_index);
  current_day_state = year_schedule.get_day_state(visual_day_index);
  current_wind_direction = current_day_state.wind_direction;
  is_cloudy_today = current_day_state.cloudy;

  apply_stickers_for_day(visual_day_index);
  apply_calendar_for_day(visual_day_index);
  apply_trees_for_day(visual_day_index);
  apply_green_book_for_day(visual_day_index);
  apply_pen_for_day(visual_day_index);
  apply_cap_for_day(visual_day_index);
  apply_smoke_for_day(visual_day_index);

  apply_plant_for_day(current_day_index);
  _apply_window_visitors_for_date(_get_effective_date_key(), visual_day_index);
  _apply_lighting_for_current_phase();
  _update_debug_day_label();
  _update_day_30_popup_for_current_day();
}

// ---- year schedule ----------------------------------------------------------------------------

void RoomDirector::_regenerate_year_schedule_if_needed() {
  if (!save_service_) return;
  const int real_year = current_date_info.valid ? current_date_info.year : clock().local_now().year;
  const int64_t seed = save_service_->get_year_schedule_seed(real_year);
  if (year_schedule.is_generated() && seed == current_year_schedule_seed) return;
  current_year_schedule_seed = seed;
  year_schedule.generate(seed);
  // Month-tinted calendar pages and trees belong to the schedule's year.
  _clear_month_caches();
  log_info(format("Sillvane: year schedule generated for %d, seed=%lld", real_year, static_cast<long long>(seed)));
}

// ---- effective date, plant and modes ----------------------------------------------------------

PlantState& RoomDirector::_get_effective_plant_state() { return plant_state; }

std::string RoomDirector::_get_effective_date_key() { return DateService::get_today(clock()).date_key; }

int RoomDirector::_get_effective_lighting_mode() const {
  if (_is_debug_mode_active() && debug_lighting_override >= 0) return std::clamp(debug_lighting_override, 0, 4);
  switch (current_phase) {
    case DayPhase::MORNING: return MODE_MORNING;
    case DayPhase::SUNSET: return MODE_SUNSET;
    case DayPhase::EVENING: return MODE_EVENING;
    case DayPhase::NIGHT: return MODE_NIGHT;
    default: return MODE_DAY;
  }
}

int RoomDirector::_get_effective_weather_mode() const {
  if (_is_debug_mode_active() && debug_weather_override >= 0) return std::clamp(debug_weather_override, 0, 2);
  if (!is_cloudy_today) return WEATHER_CLEAR;
  // The weather of a cloudy day is fixed for the whole day by the save's seed.
  const int visual = _get_visual_day_index(current_day_index);
  // The seed's remainder first: a seed near the ends of the integer range must not overflow.
  int64_t roll = (year_seed % 100 + static_cast<int64_t>(visual + 1) * 37) % 100;
  if (roll < 0) roll += 100;
  return roll < 24 ? WEATHER_STORMY : WEATHER_CLOUDY;
}

int RoomDirector::_get_effective_tree_wind_strength() const {
  if (_is_debug_mode_active() && debug_tree_wind_override >= 0) return debug_tree_wind_override;
  return current_day_state.valid ? current_day_state.tree_wind_strength : 0;
}

// ---- window dust renderer ---------------------------------------------------------------------

WindowDustController* RoomDirector::get_window_dust_controller() const {
  return get_node_as<WindowDustController>("Layers/WindowDust");
}

int64_t RoomDirector::_get_window_dust_visual_seed() const {
  if (window_dust_state_) return window_dust_state_->visual_seed;
  return save_service_ ? save_service_->get_year_seed() : 1;
}

void RoomDirector::_apply_window_dust_visuals() {
  if (WindowDustController* dust = get_window_dust_controller()) {
    dust->set_visual_seed(_get_window_dust_visual_seed());
    dust->set_dust_level(_get_effective_window_dust_level());
    dust->set_lighting_context(_get_effective_lighting_mode(), _get_effective_weather_mode());
  }
  update_plant_debug_ui();
}

// ---- lighting ---------------------------------------------------------------------------------

void RoomDirector::_setup_time_of_day_controller() {}

void RoomDirector::_apply_lighting_for_current_phase() {
  // The lighting controller joins later; the dust follows every lighting application already.
  _apply_window_dust_visuals();
}

// ---- pictures and props (filled in with the props, trees and visitors) -------------------------

void RoomDirector::_load_room_pictures() {
  // The pot stands in every plant view.
  if (CanvasItem* pot = _layer("Layers/ClayPot")) pot->show();
}
void RoomDirector::_clear_month_caches() {}
void RoomDirector::apply_stickers_for_day(int) {}
void RoomDirector::apply_calendar_for_day(int) {}
void RoomDirector::apply_trees_for_day(int) {}
void RoomDirector::apply_green_book_for_day(int) {}
void RoomDirector::apply_pen_for_day(int) {}
void RoomDirector::apply_cap_for_day(int) {}
void RoomDirector::apply_smoke_for_day(int) {}
void RoomDirector::_update_smoke_animation(double) {}
void RoomDirector::_apply_window_visitors_for_date(const std::string&, int) {}
void RoomDirector::_refresh_bird_visibility() {}
void RoomDirector::_update_bird_animation(double) {}

// ---- clouds -----------------------------------------------------------------------------------

void RoomDirector::_setup_clouds() {}
void RoomDirector::_update_clouds(double) {}
void RoomDirector::_reset_day_cloud_scenario() {}

}  // namespace sv
