// Which plant view the room shows (sprout, adult picture, topiary, crumble or empty pot), the
// plant's death played once per plant and day, and the falling leaves of a drying plant. The
// choice itself is PlantViewChooser's; this module applies it to the plant's scene nodes.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "game/plant_view/plant_pixels.h"
#include "game/plant_view/plant_view_choice.h"
#include "game/room/room_module.h"

namespace sv {

class CanvasItem;
class LeafFallController;
class PlantDeathController;
class PlantSproutController;
class PlantTopiaryDisplay;
class Sprite;

class PlantViewModule : public RoomModule {
 public:
  static constexpr const char* FLOWER_PATH = "assets/room/sillvane/plant/flower_%02d.png";

  // Finds the plant's nodes under `Layers`, loads the fifteen adult pictures and listens for the
  // end of the crumble.
  void bind(Node& room, RoomContext& ctx) override;
  // A day application draws the live plant as it is now; it cancels a crumble unless that
  // crumble is this plant's own death today (the midnight crumble plays to its end).
  void apply_day(RoomContext& ctx) override;
  // A death found at midnight or on a resume is played after that frame's day application.
  void on_catch_up(RoomContext& ctx, const CatchUpOutcome& outcome) override;
  void flush(RoomContext& ctx) override;
  // Counts down a sprout's short death.
  void update(RoomContext& ctx, double delta) override;

  void show_pot();
  // The adult picture's green pixel count last shown, 0 when none is shown (logged only).
  int green_pixel_count() const { return green_pixel_count_; }

  // The crumble or a sprout's short death is playing.
  bool is_death_playing() const;

  // ---- developer tools ----
  // The topiary previews and the trial leaf fall; the renderers' figures for the status text.
  void developer_actions(const RoomContext& ctx, DeveloperActions& actions) override;
  void developer_status(const RoomContext& ctx, DeveloperStatus& status) const override;
  // Cancels a death or the leaves, or plays a developer day's death.
  void developer_refresh(RoomContext& ctx, const DeveloperRefresh& refresh) override;

  // How long a sprout's short death shows the sprout at dryness 5 before the pot is empty.
  static constexpr double SPROUT_DEATH_SECONDS = 0.4;
  static constexpr int SPROUT_DEATH_DRYNESS = 5;

 private:
  void cancel_death(RoomContext& ctx);
  // Plays the death of `before` (the plant before its fatal day) with `seed`: a sprout or bridge
  // plant gets the short death, any other is crumbled. The saved record is not touched on a
  // developer day.
  void play_death_of(RoomContext& ctx, const PlantState& before, int64_t seed);
  void start_sprout_death(RoomContext& ctx, const PlantState& before);
  void end_sprout_death();
  // A topiary shape in the pot, whatever the plant (false when the shape cannot be drawn).
  bool show_topiary_preview(RoomContext& ctx, const std::string& shape_id);
  // Sheds leaves at level 4 from the drawn plant, or clears them when it cannot shed.
  void start_leaf_fall_test(RoomContext& ctx);

  void refresh(RoomContext& ctx, bool death_found_now);
  void show_empty_pot();
  void show_sprout(RoomContext& ctx, const PlantViewChoice& choice);
  void show_adult(RoomContext& ctx, const PlantViewChoice& choice);
  void show_topiary(RoomContext& ctx, const PlantViewChoice& choice);
  void start_crumble(RoomContext& ctx, const PlantViewChoice& choice);
  void on_crumble_finished();
  void hide_static_views();
  void apply_leaves(const PlantViewChoice& choice, const std::vector<LeafSource>& sources);
  void stop_and_clear_leaves();
  TextureRef adult_picture(int stage) const;
  const PlantState& drawn_plant(const RoomContext& ctx) const;

  RoomContext* ctx_ = nullptr;
  Sprite* pot_ = nullptr;
  Sprite* plant_ = nullptr;
  PlantSproutController* sprout_ = nullptr;
  PlantTopiaryDisplay* topiary_ = nullptr;
  PlantDeathController* death_ = nullptr;
  LeafFallController* leaves_ = nullptr;
  std::array<TextureRef, PlantState::ADULT_TEXTURE_COUNT> adult_pictures_{};
  int green_pixel_count_ = 0;
  bool death_pending_ = false;
  // Seconds left of a sprout's short death; 0 when none plays.
  double sprout_death_left_ = 0.0;
  std::optional<int64_t> crumble_sprout_seed_;
};

}  // namespace sv
