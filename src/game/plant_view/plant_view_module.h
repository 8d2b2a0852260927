// Which plant picture the room shows, and the plant's death. Until the sprout, topiary, death and
// leaf renderers exist, the adult picture of the current stage is the only drawn plant and a
// death ends at once (it is still recorded, so that it is played once).
#pragma once

#include "game/room/room_module.h"

namespace sv {

class CanvasItem;
class Sprite;

class PlantViewModule : public RoomModule {
 public:
  // Finds `Layers/ClayPot` and `Layers/Plant`; the pot stands in every plant view.
  void bind(Node& room, RoomContext& ctx) override;
  // A day application cancels a running death and draws the plant as it is now.
  void apply_day(RoomContext& ctx) override;
  void on_care(RoomContext& ctx, const CareOutcome& outcome) override;
  // A death found at midnight or on a resume is played after that frame's day application.
  void on_catch_up(RoomContext& ctx, const CatchUpOutcome& outcome) override;
  void flush(RoomContext& ctx) override;

 private:
  void draw(RoomContext& ctx);
  void start_death_animation(RoomContext& ctx);
  void finish_death_animation(RoomContext& ctx);
  void show_empty_pot();

  CanvasItem* pot_ = nullptr;
  Sprite* plant_ = nullptr;
  bool death_pending_ = false;
};

}  // namespace sv
