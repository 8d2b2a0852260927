/*
 * Keeps the room's three clouds moving with the day's wind and weather. A new day, a changed
 * weather, a developer refresh and a developer run moving on all restart them through reset, which
 * copies wind and weather from the day view. update then moves the clouds with that stored wind
 * and afterwards checks a developer run, if one is active. The view must therefore be current
 * before reset is called.
 */
#include "game/clouds/clouds_module.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/render/canvas_item.h"
#include "engine/scene/node.h"

namespace sv {

void CloudsModule::bind(Node& room, RoomContext&) {
  clouds_.setup(room.get_node_as<CanvasItem>("Layers/Cloud01"), room.get_node_as<CanvasItem>("Layers/Cloud02"),
                room.get_node_as<CanvasItem>("Layers/Cloud03"));
}

void CloudsModule::apply_day(RoomContext& ctx) { reset(ctx); }

void CloudsModule::update(RoomContext& ctx, double delta) {
  const DayView& view = ctx.view;
  // reset stores the new weather, so the comparison holds again on the next frame and one change
  // restarts the clouds once.
  if (view.weather != weather_) reset(ctx);
  clouds_.update(delta, wind_direction_, view.tree_wind_strength, view.fast_clouds);
  if (ctx.overrides.debug_day_run_active) check_developer_run(ctx);
}

void CloudsModule::developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) {
  if (refresh.clouds) reset(ctx);
}

// A run's day is complete once both small clouds have flown twice and the big one once.
void CloudsModule::check_developer_run(RoomContext& ctx) {
  DeveloperOverrides& dev = ctx.overrides;
  if (!dev.is_mode_active()) return;
  if (clouds_.small_flights_completed(1) < 2 || clouds_.small_flights_completed(2) < 2 ||
      clouds_.big_flights_completed() < 1 || clouds_.is_big_cloud_flying())
    return;
  const int days = DebugPlantTimeline::MAX_DAYS;
  log_info(format("Debug scenario complete for Day %d/%d", dev.debug_day_index + 1, days));
  if (dev.debug_all_days_run_active && dev.debug_day_index < days - 1) {
    // The day moves on directly: a developer day change would end the run.
    dev.debug_day_index += 1;
    dev.debug_preview_plant_state.reset();
    log_info(format("Switching to Day %d/%d", dev.debug_day_index + 1, days));
    // The view has to show the new day first, since reset below takes wind and weather from it.
    update_day_view(ctx);
    ctx.changes.plant_view = ctx.changes.menu = ctx.changes.dust_view = true;
    reset(ctx);
    return;
  }
  dev.debug_day_run_active = dev.debug_all_days_run_active = false;
  log_info("Debug cloud run stopped");
}

void CloudsModule::reset(const RoomContext& ctx) {
  const DayView& view = ctx.view;
  wind_direction_ = view.day_state.wind_direction;
  weather_ = view.weather;
  clouds_.reset_for_day(wind_direction_, view.tree_wind_strength, static_cast<int>(weather_), view.fast_clouds);
}

}  // namespace sv
