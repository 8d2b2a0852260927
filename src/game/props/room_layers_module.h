// The room's full-canvas picture layers under `Layers`: at start-up each of the twenty checked
// pictures must be there and exactly the canvas size. The props shown by day are PropsModule's.
#pragma once

#include "game/room/room_module.h"

namespace sv {

class RoomLayersModule : public RoomModule {
 public:
  // Logs a missing picture (and hides its layer) or a wrong size; start-up goes on either way.
  void bind(Node& room, RoomContext& ctx) override;
};

}  // namespace sv
