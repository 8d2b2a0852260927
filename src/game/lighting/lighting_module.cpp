#include "game/lighting/lighting_module.h"

#include <algorithm>

#include "game/lighting/room_lighting_subjects.h"
#include "game/lighting/time_of_day_controller.h"
#include "game/window_view/window_dust_controller.h"

namespace sv::lighting {

void LightingModule::bind(Node& room, RoomContext&) {
  dust_ = room.get_node_as<WindowDustController>("Layers/WindowDust");
  Node* layers = room.get_node("Layers");
  if (!layers) return;
  controller_ = dynamic_cast<TimeOfDayController*>(layers->find_child("TimeOfDayController", false));
  if (!controller_) controller_ = layers->create_child<TimeOfDayController>("TimeOfDayController");
  controller_->setup(layers);
  register_room_lighting_subjects(*controller_, layers);
}

LightingModule::Look LightingModule::wanted(const RoomContext& ctx) {
  Look look;
  look.month_day_index = std::max(0, ctx.view.visual_day_index) % 30;
  look.weather = ctx.view.weather;
  look.mode = ctx.view.lighting_mode;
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
}

}  // namespace sv::lighting
