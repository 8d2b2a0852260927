#include "game/trees/trees_module.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "game/trees/tree_wind_controller.h"

namespace sv::trees {

void TreesModule::bind(Node& room, RoomContext&) {
  trees_ = room.get_node_as<Sprite>("Layers/Trees");
  wind_ = room.get_node_as<TreeWindController>("Layers/TreeWindController");
  original_ = trees_ ? trees_->get_texture() : nullptr;
  if (!original_) {
    log_warning("Trees source texture is missing.");
    return;
  }
  cache_.clear();
}

TreesModule::Shown TreesModule::wanted(const RoomContext& ctx) {
  Shown s;
  s.visual_day_index = std::clamp(ctx.view.visual_day_index, 0, 359);
  s.year_seed = ctx.year_seed;
  s.wind_strength = ctx.view.tree_wind_strength;
  s.wind_direction = ctx.view.tree_wind_direction;
  s.debug_draw = ctx.overrides.is_mode_active() && ctx.overrides.debug_draw_tree_analysis;
  return s;
}

void TreesModule::update(RoomContext& ctx, double) {
  // Only a change that no day application brought needs this; the day itself is applied first.
  if (shown_.visual_day_index >= 0 && !(wanted(ctx) == shown_)) apply(ctx);
}

void TreesModule::apply(RoomContext& ctx) {
  const Shown next = wanted(ctx);
  const bool same_month = shown_.visual_day_index >= 0 && shown_.year_seed == next.year_seed &&
                          shown_.visual_day_index / 30 == next.visual_day_index / 30;
  const TreeAnalysis& analysis = cache_.get(ctx.resources, next.visual_day_index / 30, next.year_seed);
  if (trees_ && !same_month) trees_->set_texture(analysis.texture ? analysis.texture : original_);
  if (wind_) {
    // Within one look the sway keeps its rhythm; a new day, wind or seed lays the accents out again.
    const bool same_wind = same_month && shown_.visual_day_index == next.visual_day_index &&
                           shown_.wind_strength == next.wind_strength && shown_.wind_direction == next.wind_direction;
    if (!same_wind) {
      wind_->configure(analysis, next.wind_strength, next.wind_direction, TreeWindController::layout_seed_for(next.year_seed),
                       TreeWindController::timing_seed_for(next.year_seed, next.visual_day_index, next.wind_strength));
    }
    wind_->set_debug_draw_tree_analysis(next.debug_draw);
  }
  shown_ = next;
}

}  // namespace sv::trees
