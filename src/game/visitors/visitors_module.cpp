#include "game/visitors/visitors_module.h"

#include "engine/render/canvas_item.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "game/visitors/cat_controller.h"

namespace sv {

void VisitorsModule::bind(Node& room, RoomContext& ctx) {
  auto* cat = room.get_node_as<CatController>("Layers/Cat");
  if (cat) cat->configure(room.get_node_as<Sprite>("Layers/Cat/CatSprite"), ctx.resources);
  visitors_.bind(cat);
  visitors_.bird().bind(room.get_node_as<CanvasItem>("Layers/Bird"), room.get_node_as<Sprite>("Layers/Bird/BirdSprite"));
  visitors_.bird().load_textures(ctx.resources);
}

void VisitorsModule::apply_day(RoomContext& ctx) {
  const DayView& view = ctx.view;
  refreshed_weather_ = view.weather;
  visitors_.apply_for_date(view.date_key, view.visual_day_index, ctx.year_seed, static_cast<int>(view.weather),
                           static_cast<int>(view.phase));
}

void VisitorsModule::apply_phase(RoomContext& ctx) { refresh(ctx); }

void VisitorsModule::update(RoomContext& ctx, double delta) {
  if (ctx.view.weather != refreshed_weather_) refresh(ctx);
  visitors_.update(delta);
}

// The bird follows the real day phase; a developer lighting override does not move it.
void VisitorsModule::refresh(const RoomContext& ctx) {
  refreshed_weather_ = ctx.view.weather;
  visitors_.refresh(static_cast<int>(ctx.view.weather), static_cast<int>(ctx.view.phase));
}

}  // namespace sv
