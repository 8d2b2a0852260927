#include "game/debug/developer_tools_module.h"

#include "engine/render/canvas_item.h"
#include "engine/scene/scene_tree.h"

namespace sv {

void DeveloperToolsModule::bind(Node& room, RoomContext& ctx) {
  panel_ = room.get_node_as<CanvasItem>("UIOverlay/DebugPanel");
  toggle_button_ = room.get_node_as<CanvasItem>("UIOverlay/TopRightControls/DebugToggleButton");
  day_label_ = room.get_node_as<CanvasItem>("Debug/DebugDayLabel");
  if (panel_) panel_->hide();
  if (day_label_) day_label_->hide();
  if (SceneTree* tree = room.tree()) {
    std::weak_ptr<void> alive = room.lifetime();
    tree->call_deferred([this, alive, &ctx] {
      if (!alive.expired()) refresh_top_right_controls(ctx);
    });
  }
}

void DeveloperToolsModule::refresh_top_right_controls(const RoomContext& ctx) {
  const bool developer = ctx.overrides.is_mode_active();
  if (toggle_button_) toggle_button_->set_visible(developer);
  if (!developer && panel_) panel_->hide();
}

void DeveloperToolsModule::start_fresh_timeline(RoomContext& ctx) {
  ctx.overrides.debug_day_override_enabled = true;
  ctx.overrides.debug_day_index = 0;
  ctx.death_animation.day_index = -1;
  ctx.death_animation.completed = false;
  ctx.death_animation.playing = false;
  update_day_view(ctx);
  ctx.changes.plant_view = true;
  ctx.changes.menu = true;
}

}  // namespace sv
