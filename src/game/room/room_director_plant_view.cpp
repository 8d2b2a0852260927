// Which plant picture the room shows. Until the sprout, topiary, death and leaf renderers exist,
// the adult picture of the current stage is the only drawn plant and a death ends at once.
#include "engine/core/strings.h"
#include "engine/render/sprite.h"
#include "engine/resources/resource_loader.h"
#include "game/room/room_director.h"

namespace sv {

// The day index changes nothing here. Any death animation is cleared before the plant is redrawn,
// and the debug texts come last so that they describe the result.
void RoomDirector::apply_plant_for_day(int day_index) {
  (void)day_index;  // the live plant is always shown as it is now
  _cancel_and_clear_death_animation();
  apply_plant_visuals();
  update_plant_debug_ui();
}

void RoomDirector::apply_plant_visuals() {
  debug_visual_topiary_id.clear();
  if (CanvasItem* pot = _layer("Layers/ClayPot")) pot->show();
  Sprite* plant = get_node_as<Sprite>("Layers/Plant");
  if (!plant) return;
  // All four conditions must hold for the adult picture: a living plant, a stage above 0, no
  // active topiary and enough growth days. If one fails, the sprite is hidden and the pot shown
  // above stands alone.
  const bool adult_view = !plant_state.is_dead && plant_state.plant_stage > 0 && !plant_state.topiary_active &&
                          plant_state.successful_growth_days >= PlantState::ADULT_GROWTH_START;
  if (!adult_view) {
    plant->hide();
    return;
  }
  // The stage is padded to two digits, so adult stage 3 gives flower_03.png.
  const std::string path = format("assets/room/sillvane/plant/flower_%02d.png", plant_state.get_adult_stage());
  // A missing file becomes a null texture, which hides the sprite below instead of leaving an
  // earlier stage's picture on show.
  TextureRef texture = resources().exists(path) ? resources().load_texture(path) : nullptr;
  plant->set_texture(texture);
  plant->set_visible(texture != nullptr);
}

void RoomDirector::_connect_plant_death_renderer() {}

void RoomDirector::_start_plant_death_animation(int day_index) {
  const std::string date_key = _get_effective_date_key();
  // A death counts as played only if the lifecycle, the date key and the completed flag all match,
  // so a new plant or a new date plays it again. A debug day override replays it each time.
  const bool already_played = !_is_debug_day_override_active() &&
                              plant_death_animation_lifecycle_id == plant_state.current_lifecycle_id &&
                              plant_death_animation_date_key == date_key && plant_death_animation_completed;
  if (already_played) {
    apply_plant_visuals();
    return;
  }
  if (Sprite* plant = get_node_as<Sprite>("Layers/Plant")) plant->hide();
  if (CanvasItem* pot = _layer("Layers/ClayPot")) pot->show();
  // The record is saved as not completed first, and the finish handler then saves it as completed.
  // A run that ends between the two saves still has the death to play. Under a debug override
  // neither save happens.
  if (!_is_debug_day_override_active()) {
    plant_death_animation_day_index = day_index;
    plant_death_animation_lifecycle_id = plant_state.current_lifecycle_id;
    plant_death_animation_date_key = date_key;
    plant_death_animation_completed = false;
    _save_game_state();
  }
  // Nothing to crumble yet: the animation finishes at once.
  _on_plant_death_animation_finished();
}

void RoomDirector::_on_plant_death_animation_finished() {
  if (Sprite* plant = get_node_as<Sprite>("Layers/Plant")) plant->hide();
  if (CanvasItem* pot = _layer("Layers/ClayPot")) pot->show();
  // A debug day only refreshes the displays and returns before the death record is touched.
  if (_is_debug_day_override_active()) {
    update_plant_debug_ui();
    _refresh_main_menu_snapshot();
    return;
  }
  plant_death_animation_day_index = current_day_index;
  plant_death_animation_completed = true;
  _save_game_state();
  update_plant_debug_ui();
  _refresh_main_menu_snapshot();
}

bool RoomDirector::_is_death_animation_playing() const { return false; }
void RoomDirector::_cancel_and_clear_death_animation() {}
void RoomDirector::_stop_and_clear_leaf_fall() {}

}  // namespace sv
