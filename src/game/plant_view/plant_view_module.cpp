#include "game/plant_view/plant_view_module.h"

#include "engine/core/strings.h"
#include "engine/render/sprite.h"
#include "engine/resources/resource_loader.h"

namespace sv {

void PlantViewModule::bind(Node& room, RoomContext&) {
  pot_ = room.get_node_as<CanvasItem>("Layers/ClayPot");
  plant_ = room.get_node_as<Sprite>("Layers/Plant");
  if (pot_) pot_->show();
}

void PlantViewModule::apply_day(RoomContext& ctx) {
  // The live plant is always shown as it is now, whatever the day.
  ctx.death_animation.playing = false;
  draw(ctx);
}

void PlantViewModule::on_care(RoomContext& ctx, const CareOutcome& outcome) {
  // A new sprout ends any death that is still being shown.
  if (outcome.done && outcome.action == CareAction::REPLANT) ctx.death_animation.playing = false;
}

void PlantViewModule::on_catch_up(RoomContext&, const CatchUpOutcome& outcome) {
  // A plant that died while the game was closed is shown as an empty pot, without its death.
  if (outcome.plant_died && outcome.moment != CatchUpMoment::START) death_pending_ = true;
}

void PlantViewModule::flush(RoomContext& ctx) {
  if (death_pending_) {
    death_pending_ = false;
    start_death_animation(ctx);
    return;
  }
  if (ctx.changes.plant_view) draw(ctx);
}

void PlantViewModule::draw(RoomContext& ctx) {
  ctx.overrides.debug_visual_topiary_id.clear();
  if (pot_) pot_->show();
  if (!plant_) return;
  const PlantState& plant = ctx.plant;
  const bool adult_view = !plant.is_dead && plant.plant_stage > 0 && !plant.topiary_active &&
                          plant.successful_growth_days >= PlantState::ADULT_GROWTH_START;
  if (!adult_view) {
    plant_->hide();
    return;
  }
  const std::string path = format("assets/room/sillvane/plant/flower_%02d.png", plant.get_adult_stage());
  TextureRef texture = ctx.resources.exists(path) ? ctx.resources.load_texture(path) : nullptr;
  plant_->set_texture(texture);
  plant_->set_visible(texture != nullptr);
}

void PlantViewModule::show_empty_pot() {
  if (plant_) plant_->hide();
  if (pot_) pot_->show();
}

void PlantViewModule::start_death_animation(RoomContext& ctx) {
  DeathAnimationRecord& death = ctx.death_animation;
  const bool developer_day = ctx.view.developer_day;
  const bool already_played = !developer_day && death.lifecycle_id == ctx.plant.current_lifecycle_id &&
                              death.date_key == ctx.view.date_key && death.completed;
  if (already_played) {
    draw(ctx);
    return;
  }
  show_empty_pot();
  if (!developer_day) {
    death.day_index = ctx.view.day_index;
    death.lifecycle_id = ctx.plant.current_lifecycle_id;
    death.date_key = ctx.view.date_key;
    death.completed = false;
    ctx.changes.save = true;
  }
  death.playing = true;
  // Nothing to crumble yet: the animation finishes at once.
  finish_death_animation(ctx);
}

void PlantViewModule::finish_death_animation(RoomContext& ctx) {
  DeathAnimationRecord& death = ctx.death_animation;
  death.playing = false;
  show_empty_pot();
  ctx.changes.menu = true;
  if (ctx.view.developer_day) return;
  death.day_index = ctx.view.day_index;
  death.completed = true;
  ctx.changes.save = true;
}

}  // namespace sv
