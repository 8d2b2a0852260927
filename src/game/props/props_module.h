// The props that change by day under `Layers`: the calendar page in the month's colour, the
// stickers, the green book, the pen, the cup and the steam over the second cup.
#pragma once

#include "game/props/room_props.h"
#include "game/room/room_module.h"

namespace sv {

class PropsModule : public RoomModule {
 public:
  // Finds the prop layers and loads their pictures (after the layer size check has run).
  void bind(Node& room, RoomContext& ctx) override;
  void apply_day(RoomContext& ctx) override;
  // The steam's animation.
  void update(RoomContext& ctx, double delta) override;
  double time_to_next_update(const RoomContext&) const override { return props_.time_to_next_frame(); }

  RoomProps& props() { return props_; }

 private:
  RoomProps props_;
};

}  // namespace sv
