#include "game/clouds/clouds_module.h"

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
  if (view.weather != weather_) reset(ctx);
  clouds_.update(delta, wind_direction_, view.tree_wind_strength, view.fast_clouds);
}

void CloudsModule::reset(const RoomContext& ctx) {
  const DayView& view = ctx.view;
  wind_direction_ = view.day_state.wind_direction;
  weather_ = view.weather;
  clouds_.reset_for_day(wind_direction_, view.tree_wind_strength, static_cast<int>(weather_), view.fast_clouds);
}

}  // namespace sv
