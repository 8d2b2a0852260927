/*
 * Looks up the dust node once at bind, then passes it the seed from the dust model but the level
 * from the day view.
 */
#include "game/window_view/window_dust_view_module.h"

#include "game/window_view/window_dust_controller.h"

namespace sv {

void WindowDustViewModule::bind(Node& room, RoomContext&) {
  dust_ = room.get_node_as<WindowDustController>("Layers/WindowDust");
}

void WindowDustViewModule::show(const RoomContext& ctx) {
  if (!dust_) return;
  dust_->set_visual_seed(ctx.window_dust.visual_seed);
  dust_->set_dust_level(ctx.view.window_dust_level);
}

}  // namespace sv
