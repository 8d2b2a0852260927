#include "game/lighting/lighting_module.h"

#include <algorithm>

#include "engine/render/sprite.h"
#include "game/lighting/city_window_lights.h"
#include "game/lighting/pixel_lighting_layer.h"
#include "game/lighting/room_lighting_subjects.h"
#include "game/lighting/room_warm_light.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/window_view/window_dust_controller.h"

namespace sv::lighting {

void register_lighting_subject(RoomContext& ctx, CanvasItem* node, const char* role) {
  if (!node || !role) return;
  if (ctx.lighting) {
    ctx.lighting->register_subject(node, role);
    return;
  }
  node->set_meta(TimeOfDayController::META_ROLE, Variant(std::string(role)));
  if (!node->is_in_group(TimeOfDayController::GROUP)) node->add_to_group(TimeOfDayController::GROUP);
}

void LightingModule::bind(Node& room, RoomContext& ctx) {
  dust_ = room.get_node_as<WindowDustController>("Layers/WindowDust");
  Node* layers = room.get_node("Layers");
  if (!layers) return;
  controller_ = dynamic_cast<TimeOfDayController*>(layers->find_child("TimeOfDayController", false));
  if (!controller_) controller_ = layers->create_child<TimeOfDayController>("TimeOfDayController");
  controller_->setup(layers);
  register_room_lighting_subjects(*controller_, layers);
  ctx.lighting = controller_;
  // Created after the overlay layers: the lit windows share the sky veil's order and draw over it.
  city_lights_ = dynamic_cast<CityWindowLights*>(layers->find_child("CityWindowLights", false));
  if (!city_lights_) city_lights_ = layers->create_child<CityWindowLights>("CityWindowLights");
  auto image_of = [&room](const char* path) {
    auto* sprite = room.get_node_as<Sprite>(path);
    return sprite && sprite->get_texture() ? sprite->get_texture()->image() : Image();
  };
  city_lights_->set_pictures(image_of("Layers/Bildings"), image_of("Layers/Trees"));
  warm_light_ = dynamic_cast<RoomWarmLight*>(layers->find_child("RoomWarmLight", false));
  if (!warm_light_) warm_light_ = layers->create_child<RoomWarmLight>("RoomWarmLight");
}

LightingModule::Look LightingModule::wanted(const RoomContext& ctx) {
  Look look;
  look.month_day_index = std::max(0, ctx.view.visual_day_index) % 30;
  look.weather = ctx.view.weather;
  look.mode = ctx.view.lighting_mode;
  look.wind_direction = ctx.view.tree_wind_direction;
  // A night belongs to the evening it began on, so its windows stay the same past midnight.
  const bool small_hours = ctx.view.display_minutes < 5 * 60;
  const int night_day = ((std::max(0, ctx.view.visual_day_index) - (small_hours ? 1 : 0)) % 360 + 360) % 360;
  look.night_seed = (ctx.year_seed & 2147483647LL) + (night_day + 1) * CityWindowLights::NIGHT_SEED_MULTIPLIER;
  look.after_midnight = small_hours;
  return look;
}

void LightingModule::update(RoomContext& ctx, double) {
  if (!(wanted(ctx) == applied_)) apply(ctx);
}

void LightingModule::apply(RoomContext& ctx) {
  applied_ = wanted(ctx);
  if (controller_) {
    controller_->apply_lighting(applied_.month_day_index, static_cast<int>(applied_.weather),
                                static_cast<int>(applied_.mode));
  }
  if (dust_) dust_->set_lighting_context(applied_.mode, applied_.weather);
  if (controller_) {
    if (PixelLightingLayer* rain = controller_->get_layer(LayerKind::OUTSIDE_RAIN)) rain->set_wind_direction(applied_.wind_direction);
  }
  if (city_lights_) city_lights_->configure(applied_.mode, applied_.night_seed, applied_.after_midnight);
  if (warm_light_) warm_light_->configure(applied_.mode);
}

}  // namespace sv::lighting
